#include "platform/core/ShownText.h"

#include "platform/core/Encoding.h"

namespace {

bool IsAsciiControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

unsigned char ByteAt(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }

// The length of the well-formed UTF-8 character at i, or 0 where none starts: overlong forms,
// surrogates, code points past U+10FFFF, stray continuation bytes and sequences cut short.
size_t Utf8CharLength(std::string_view s, size_t i) {
    const unsigned char lead = ByteAt(s, i);
    if (lead < 0x80) return 1;
    size_t length = 0;
    // The second byte's range rules out overlongs, surrogates and code points past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() - i < length) return 0;
    if (ByteAt(s, i + 1) < low || ByteAt(s, i + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if ((ByteAt(s, i + k) & 0xC0) != 0x80) return 0;
    return length;
}

// U+0080 to U+009F: the 8-bit controls, CSI among them.
bool IsC1Control(std::string_view s, size_t i, size_t length) {
    return length == 2 && ByteAt(s, i) == 0xC2 && ByteAt(s, i + 1) <= 0x9F;
}

bool IsControlAt(std::string_view s, size_t i, size_t length) {
    return (length == 1 && IsAsciiControl(ByteAt(s, i))) || IsC1Control(s, i, length);
}

void AppendShownBytes(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
}

}  // namespace

bool HasControlCharacter(std::string_view name) {
    for (size_t i = 0; i < name.size();) {
        const size_t length = Utf8CharLength(name, i);
        if (length && IsControlAt(name, i, length)) return true;
        i += length ? length : 1;
    }
    return false;
}

std::string ShownName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        const size_t length = Utf8CharLength(name, i);
        if (length && !IsControlAt(name, i, length)) {
            shown.append(name, i, length);
            i += length;
            continue;
        }
        // Each byte as the name holds it: a C1 control is its two UTF-8 bytes.
        const size_t n = length ? length : 1;
        AppendShownBytes(shown, name.substr(i, n));
        i += n;
    }
    return shown;
}

std::string ShownEngineText(std::string_view cp932) {
    // The bytes that do not convert are written out at once: left raw, two such runs side by side
    // could make a well-formed UTF-8 character that stands for neither.
    return ShownName(Cp932ToUtf8(cp932, AppendShownBytes));
}
