#include "platform/core/Encoding.h"

#include <cerrno>
#include <iconv.h>

namespace {

// One conversion, replacing what does not convert and going on after it.
std::string convert(const char* to, const char* from, std::string_view in, std::string_view replacement,
                    size_t badInputStep) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::string out;
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buf[1024];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL (a truncated sequence): substitute and step over the bad bytes.
            out.append(replacement);
            size_t step = badInputStep < srcLeft ? badInputStep : srcLeft;
            // A bad double-byte pair is skipped whole when its first byte is a lead byte.
            if (step == 1 && srcLeft >= 2) {
                unsigned char b = static_cast<unsigned char>(*src);
                if (std::string_view(from) == "CP932" && ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))) step = 2;
            }
            if (std::string_view(from) == "UTF-8") {
                // Skip one whole UTF-8 sequence.
                unsigned char b = static_cast<unsigned char>(*src);
                step = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
                if (step > srcLeft) step = srcLeft;
            }
            src += step;
            srcLeft -= step;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    bool ascii = true;
    for (char c : cp932) if (static_cast<unsigned char>(c) >= 0x80) { ascii = false; break; }
    if (ascii) return std::string(cp932);
    return convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD", 1);
}

std::string Utf8ToCp932(std::string_view utf8) {
    bool ascii = true;
    for (char c : utf8) if (static_cast<unsigned char>(c) >= 0x80) { ascii = false; break; }
    if (ascii) return std::string(utf8);
    return convert("CP932", "UTF-8", utf8, "?", 1);
}
