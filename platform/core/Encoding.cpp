#include "platform/core/Encoding.h"

#include <cerrno>
#include <iconv.h>

#include "platform/core/CString.h"

namespace {

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Bytes to drop at a Shift-JIS sequence that did not convert: the pair when its second byte can
// be a trail byte, else the first byte alone, so that an ASCII byte after a stray lead byte survives.
size_t badCp932Step(std::string_view rest) {
    auto lead = static_cast<BYTE>(rest[0]);
    if (rest.size() >= 2 && IsDBCSLeadByte(lead)) {
        auto trail = static_cast<BYTE>(rest[1]);
        if (trail >= 0x40 && trail <= 0xFC && trail != 0x7F) return 2;
    }
    return 1;
}

// Bytes to drop at a UTF-8 sequence that did not convert: the lead byte and the continuation
// bytes that follow it, at most a whole sequence.
size_t badUtf8Step(std::string_view rest) {
    auto lead = static_cast<unsigned char>(rest[0]);
    size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t n = 1;
    while (n < want && n < rest.size() && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) ++n;
    return n;
}

void AppendReplacementCharacter(std::string& out, std::string_view) { out += "\xEF\xBF\xBD"; }
void AppendQuestionMark(std::string& out, std::string_view) { out += '?'; }

class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts everything; what does not convert is replaced and conversion goes on.
    std::string run(std::string_view in, BadBytesWriter replace, size_t (*badStep)(std::string_view)) {
        std::string out;
        out.reserve(in.size() * 3 / 2 + 16);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buf[1024];
        while (srcLeft > 0) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            int err = errno;
            out.append(buf, static_cast<size_t>(dst - buf));
            if (r != static_cast<size_t>(-1) || err == E2BIG) continue;
            // EILSEQ, or EINVAL for a sequence cut short by the end of the input.
            size_t step = badStep(std::string_view(src, srcLeft));
            replace(out, std::string_view(src, step));
            src += step;
            srcLeft -= step;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t m_cd;
};

// A native byte kept in an engine string: 0xFF (neither a lead nor a trail byte of Shift-JIS) and
// the byte's two nibbles as the half-width characters 0xA1 + nibble. Only bytes of 0x80 and above
// are kept so, so that no escape can stand for a separator, a dot or a letter.
constexpr BYTE kEscape = 0xFF;
constexpr BYTE kNibbleBase = 0xA1;

int EscapedByteAt(std::string_view s, size_t i) {
    if (i + 2 >= s.size() || static_cast<BYTE>(s[i]) != kEscape) return -1;
    const int hi = static_cast<BYTE>(s[i + 1]) - kNibbleBase, lo = static_cast<BYTE>(s[i + 2]) - kNibbleBase;
    if (hi < 8 || hi > 15 || lo < 0 || lo > 15) return -1;
    return hi << 4 | lo;
}

void AppendEscaped(std::string& out, BYTE b) {
    out += static_cast<char>(kEscape);
    out += static_cast<char>(kNibbleBase + (b >> 4));
    out += static_cast<char>(kNibbleBase + (b & 0xF));
}

// The length of the UTF-8 sequence at the start of s, or 1 for a byte that starts none.
size_t Utf8SequenceLength(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    const size_t want = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 1;
    if (want > s.size()) return 1;
    for (size_t n = 1; n < want; ++n)
        if ((static_cast<unsigned char>(s[n]) & 0xC0) != 0x80) return 1;
    return want;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) { return Cp932ToUtf8(cp932, AppendReplacementCharacter); }

std::string Cp932ToUtf8(std::string_view cp932, BadBytesWriter replace) {
    if (isAscii(cp932)) return std::string(cp932);
    Converter c("UTF-8", "CP932");
    if (!c.ok()) return std::string(cp932);
    if (cp932.find(static_cast<char>(kEscape)) == std::string_view::npos) return c.run(cp932, replace, badCp932Step);
    // Native bytes kept as escapes come back as they were; the text between them is converted.
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i < cp932.size(); ++i) {
        const int b = EscapedByteAt(cp932, i);
        if (b < 0) continue;
        out += c.run(cp932.substr(start, i - start), replace, badCp932Step);
        out += static_cast<char>(b);
        i += 2;
        start = i + 1;
    }
    out += c.run(cp932.substr(start), replace, badCp932Step);
    return out;
}

std::string NativeToEngine(std::string_view native) {
    if (isAscii(native)) return std::string(native);
    Converter to("CP932", "UTF-8"), back("UTF-8", "CP932");
    if (!to.ok() || !back.ok()) return std::string(native);
    std::string whole = to.run(native, AppendQuestionMark, badUtf8Step);
    if (back.run(whole, AppendReplacementCharacter, badCp932Step) == native) return whole;
    // Character by character: what has a Shift-JIS form that converts back to it is converted.
    std::string out;
    for (size_t i = 0; i < native.size();) {
        const std::string_view seq = native.substr(i, Utf8SequenceLength(native.substr(i)));
        i += seq.size();
        if (seq.size() == 1 && static_cast<unsigned char>(seq[0]) < 0x80) {
            out += seq;
            continue;
        }
        const std::string sjis = seq.size() > 1 ? to.run(seq, AppendQuestionMark, badUtf8Step) : std::string();
        if (!sjis.empty() && sjis.find('?') == std::string::npos && back.run(sjis, AppendReplacementCharacter, badCp932Step) == seq) {
            out += sjis;
        } else {
            for (char b : seq) AppendEscaped(out, static_cast<BYTE>(b));
        }
    }
    return out;
}

std::string Utf8ToCp932(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);
    Converter c("CP932", "UTF-8");
    if (!c.ok()) return std::string(utf8);
    return c.run(utf8, AppendQuestionMark, badUtf8Step);
}
