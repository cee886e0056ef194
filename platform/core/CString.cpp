/*
 * Implements the searching, cutting, editing and formatting of a byte string whose text may mix
 * one-byte and two-byte characters. Searches, replacements and case mapping walk forward through
 * nextChar, which relies on charLength, so they must begin on a character boundary to stay in
 * step. Cutting, inserting and deleting count plain bytes and clamp their arguments instead of
 * failing. Both formatting entry points hand their arguments to FormatV.
 */
#include "platform/core/CString.h"

#include <cstdio>
#include <cstring>

namespace {

// strcmp promises only the sign of its result, so it is brought to -1, 0 or 1. The comparison ends
// at the first NUL, unlike operator==, which compares the whole strings.
int compareBytes(const std::string& a, const char* b) {
    int r = std::strcmp(a.c_str(), b ? b : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Length in bytes of the character at i: 2 for a lead byte with a byte after it, else 1.
size_t charLength(std::string_view s, size_t i) {
    // A lead byte that ends the string counts as one byte, so a walk never steps past the end.
    return IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

size_t nextChar(std::string_view s, size_t i) { return i + charLength(s, i); }

template <typename Map>
void mapAscii(std::string& s, Map map) {
    // The trail byte of a double-byte character may look like an ASCII letter; it is left alone.
    for (size_t i = 0; i < s.size(); i = nextChar(s, i))
        if (charLength(s, i) == 1) s[i] = map(s[i]);
}

}  // namespace

int CString::Compare(const char* s) const { return compareBytes(m_s, s); }

// Order follows the lower-cased bytes: "_" (0x5F) sorts before "A", taken as 0x61, while Compare
// puts "A" (0x41) first.
int CString::CompareNoCase(const char* s) const {
    // The same as comparing both lower-cased, without making the copies (archive lookups compare
    // every directory name).
    const auto* a = reinterpret_cast<const unsigned char*>(m_s.c_str());
    const auto* b = reinterpret_cast<const unsigned char*>(s ? s : "");
    bool trailA = false, trailB = false;
    for (size_t i = 0;; ++i) {
        unsigned char x = a[i], y = b[i];
        if (!trailA) x = static_cast<unsigned char>(asciiLower(static_cast<char>(x)));
        if (!trailB) y = static_cast<unsigned char>(asciiLower(static_cast<char>(y)));
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
        // Set after the comparison, for the next byte. A trail byte cannot open another pair even
        // when it lies in the lead range. Thus "\x83\x41" and "\x83\x61" differ, though 0x41 and
        // 0x61 alone would match. Reading i + 1 stays within the terminator, since a NUL on either
        // side has already returned.
        trailA = !trailA && IsDBCSLeadByte(a[i]) && a[i + 1] != 0;
        trailB = !trailB && IsDBCSLeadByte(b[i]) && b[i + 1] != 0;
    }
}

int CString::Find(char ch, int start) const {
    if (start < 0) start = 0;
    // A start in the middle of a pair would make its trail byte look like a character of its own.
    for (size_t i = static_cast<size_t>(start); i < m_s.size(); i = nextChar(m_s, i))
        if (m_s[i] == ch && charLength(m_s, i) == 1) return static_cast<int>(i);
    return -1;
}

int CString::Find(const char* sub, int start) const {
    if (!sub) return -1;
    if (start < 0) start = 0;
    // A start equal to the length is let through, so an empty sub is found there: at 3 in a string
    // of 3 bytes.
    if (static_cast<size_t>(start) > m_s.size()) return -1;
    std::string_view needle(sub);
    for (size_t i = static_cast<size_t>(start); i + needle.size() <= m_s.size(); i = nextChar(m_s, i))
        if (m_s.compare(i, needle.size(), needle) == 0) return static_cast<int>(i);
    return -1;
}

int CString::ReverseFind(char ch) const {
    int found = -1;
    // Scanned from the front, since a byte seen from the back does not tell whether it is a trail
    // byte.
    for (size_t i = 0; i < m_s.size(); i = nextChar(m_s, i))
        if (m_s[i] == ch && charLength(m_s, i) == 1) found = static_cast<int>(i);
    return found;
}

int CString::FindOneOf(const char* set) const {
    if (!set) return -1;
    std::string_view chars(set);
    for (size_t i = 0; i < m_s.size(); i = nextChar(m_s, i)) {
        std::string_view c(m_s.data() + i, charLength(m_s, i));
        for (size_t j = 0; j < chars.size(); j = nextChar(chars, j))
            if (chars.substr(j, charLength(chars, j)) == c) return static_cast<int>(i);
    }
    return -1;
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// Positions and counts are bytes, so a cut can split a double-byte character.
CString CString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    if (count < 0) count = 0;
    if (first >= GetLength()) return CString();
    // Subtracting first avoids overflow in first + count. With 5 bytes, first 3 and count 10, the
    // count becomes 2.
    if (count > GetLength() - first) count = GetLength() - first;
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const {
    if (count <= 0) return CString();
    return CString(m_s.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
    if (count <= 0) return CString();
    if (count >= GetLength()) return *this;
    return CString(m_s.substr(m_s.size() - static_cast<size_t>(count)));
}

CString& CString::MakeLower() { mapAscii(m_s, asciiLower); return *this; }
CString& CString::MakeUpper() { mapAscii(m_s, asciiUpper); return *this; }

CString& CString::TrimLeft() {
    size_t i = 0;
    while (i < m_s.size() && (m_s[i] == ' ' || m_s[i] == '\t' || m_s[i] == '\r' || m_s[i] == '\n')) ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimRight() {
    // Trail bytes start at 0x40, above all four blanks, so going backwards byte by byte cannot cut
    // a pair.
    size_t n = m_s.size();
    while (n > 0 && (m_s[n - 1] == ' ' || m_s[n - 1] == '\t' || m_s[n - 1] == '\r' || m_s[n - 1] == '\n')) --n;
    m_s.resize(n);
    return *this;
}

// Inserted text is not searched again: "a" to "aa" turns "aba" into "aabaa" and returns 2. An
// empty from would match without advancing, hence the early return.
int CString::Replace(const char* from, const char* to) {
    if (!from || !*from) return 0;
    std::string_view f(from), t(to ? to : "");
    std::string out;
    int count = 0;
    size_t i = 0;
    while (i < m_s.size()) {
        if (m_s.compare(i, f.size(), f) == 0) {
            out += t;
            i += f.size();
            ++count;
        } else {
            // Copying the whole character keeps the next comparison on a boundary.
            size_t n = nextChar(m_s, i);
            out.append(m_s, i, n - i);
            i = n;
        }
    }
    if (count) m_s = std::move(out);
    return count;
}

int CString::Replace(char from, char to) {
    int count = 0;
    for (size_t i = 0; i < m_s.size(); i = nextChar(m_s, i))
        if (m_s[i] == from && charLength(m_s, i) == 1) { m_s[i] = to; ++count; }
    return count;
}

int CString::Insert(int index, const char* s) {
    if (index < 0) index = 0;
    if (index > GetLength()) index = GetLength();
    if (s) m_s.insert(static_cast<size_t>(index), s);
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (index < 0) index = 0;
    if (count > 0 && index < GetLength()) m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

void CString::Truncate(int length) {
    if (length >= 0 && length < GetLength()) m_s.resize(static_cast<size_t>(length));
}

// The first pass uses a copy because vsnprintf consumes its list, and a long result needs args
// again. A result of 255 bytes fits small with its NUL; 256 bytes take the second pass. The string
// changes only after formatting, so an argument may point into its own text. A null format or a
// formatting error leaves it empty.
void CString::FormatV(const char* fmt, va_list args) {
    if (!fmt) { m_s.clear(); return; }
    va_list copy;
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) { m_s.clear(); return; }
    if (static_cast<size_t>(n) < sizeof small) { m_s.assign(small, static_cast<size_t>(n)); return; }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), fmt, args);
    big.resize(static_cast<size_t>(n));
    m_s = std::move(big);
}

void CString::Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

CString CString::Formatted(const char* fmt, ...) {
    CString s;
    va_list args;
    va_start(args, fmt);
    s.FormatV(fmt, args);
    va_end(args);
    return s;
}

std::string MakeLowerDBCS(std::string_view s) {
    std::string out(s);
    mapAscii(out, asciiLower);
    return out;
}
