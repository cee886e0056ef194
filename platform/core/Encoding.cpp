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

class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts everything; what does not convert becomes replacement and conversion goes on.
    std::string run(std::string_view in, std::string_view replacement, size_t (*badStep)(std::string_view)) {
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
            out.append(replacement);
            size_t step = badStep(std::string_view(src, srcLeft));
            src += step;
            srcLeft -= step;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t m_cd;
};

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    if (isAscii(cp932)) return std::string(cp932);
    Converter c("UTF-8", "CP932");
    if (!c.ok()) return std::string(cp932);
    return c.run(cp932, "\xEF\xBF\xBD", badCp932Step);
}

std::string Utf8ToCp932(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);
    Converter c("CP932", "UTF-8");
    if (!c.ok()) return std::string(utf8);
    return c.run(utf8, "?", badUtf8Step);
}
