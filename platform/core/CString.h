#pragma once
// The engine's byte string. Text inside the engine is Shift-JIS (code page 932) bytes; nothing
// here converts. Case mapping changes ASCII letters only and never touches the trail byte of a
// double-byte character.
#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Types.h"

// Lead byte of a Shift-JIS double-byte character: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsDBCSLeadByte(BYTE b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    CString(const char* s, int n) : m_s(s ? std::string(s, n > 0 ? static_cast<size_t>(n) : 0) : std::string()) {}
    CString(std::string s) : m_s(std::move(s)) {}
    CString(std::string_view s) : m_s(s) {}
    CString(char ch, int repeat = 1) : m_s(repeat > 0 ? static_cast<size_t>(repeat) : 0, ch) {}

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }

    operator const char*() const { return m_s.c_str(); }
    const char* c_str() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }
    std::string& str() { return m_s; }
    const BYTE* bytes() const { return reinterpret_cast<const BYTE*>(m_s.data()); }

    // An index outside the string reads as NUL and is ignored by SetAt.
    char GetAt(int i) const { return i >= 0 && static_cast<size_t>(i) < m_s.size() ? m_s[static_cast<size_t>(i)] : '\0'; }
    void SetAt(int i, char ch) { if (i >= 0 && static_cast<size_t>(i) < m_s.size()) m_s[static_cast<size_t>(i)] = ch; }
    char operator[](int i) const { return GetAt(i); }

    // strcmp-like results on the bytes as unsigned.
    int Compare(const char* s) const;
    // ASCII-only case-insensitive compare (double-byte characters compared exactly).
    int CompareNoCase(const char* s) const;

    // Searches step over double-byte characters, so a trail byte (0x5C in "\x83\x5C", say) is
    // never taken for the ASCII character it equals. Index of the first match at or after start,
    // -1 when there is none.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    // Clamped like the framework's: out-of-range counts give what exists.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    CString& MakeLower();
    CString& MakeUpper();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim() { TrimRight(); return TrimLeft(); }
    // Replacements match whole characters only, like the searches.
    int Replace(const char* from, const char* to);
    int Replace(char from, char to);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);
    void Truncate(int length);

    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args);
    static CString Formatted(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
    CString& operator+=(char ch) { m_s += ch; return *this; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_s); }
    friend CString operator+(const CString& a, char b) { return CString(a.m_s + b); }

    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_s != b.m_s; }
    friend bool operator!=(const CString& a, const char* b) { return a.m_s != (b ? b : ""); }
    friend bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }

private:
    std::string m_s;
};

// The DBCS-aware lower-casing used for archive, script and image names.
std::string MakeLowerDBCS(std::string_view s);
