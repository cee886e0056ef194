#pragma once
// The first pass of the variable store's substitution, shared by the substitution itself and by
// the prepared form of an expression (which puts a slot where the substitution puts a value).
//
// Besides variable references, the scan marks a number written directly after "(", ")", "&",
// "|" or a #, @ or $ reference with a flag prefix: such a number names a small counter ("1&5" is
// 1 AND @5, "1& 5" is 1 AND 5). A number after a register letter keeps no prefix.
#include <string>
#include <string_view>

#include "platform/core/CString.h"

namespace substitute_scan {

constexpr char kFlagPrefix = '@';

inline bool IsNumeralChar(char c) { return c >= '0' && c <= '9'; }
inline bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Bytes taken by the character at i (a Shift-JIS pair counts as one character).
inline size_t CharLength(const std::string& s, size_t i) {
    return IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Scans s into out. A register standing alone (no capital before or after it) calls
// onRegister(letter index, out); a sigil reference calls onFixed(name, out), or for an array
// element onElement(name, index text, out) (an unclosed index runs to the end of the text). A
// callback that returns false ends the scan, and so the result is false. prefixed tells whether
// a flag prefix was written.
template <typename OnRegister, typename OnFixed, typename OnElement>
bool Scan(const std::string& s, std::string& out, bool& prefixed, OnRegister onRegister, OnFixed onFixed,
          OnElement onElement) {
    enum { kAfterRegister, kAfterSeparator, kAfterOther } state = kAfterRegister;
    const size_t n = s.size();
    prefixed = false;
    for (size_t i = 0; i < n;) {
        const char c = s[i];
        if (CharLength(s, i) == 2) {
            out.append(s, i, 2);
            i += 2;
            state = kAfterOther;
        } else if (IsUpper(c) && (i == 0 || !IsUpper(s[i - 1])) && (i + 1 == n || !IsUpper(s[i + 1]))) {
            if (!onRegister(c - 'A', out)) return false;
            ++i;
            state = kAfterRegister;
        } else if (c == '#' || c == '@' || c == '$') {
            size_t j = i + 1;
            while (j < n && IsNumeralChar(s[j])) ++j;
            const std::string_view name(s.data() + i, j - i);
            if (j < n && s[j] == '[') {
                size_t k = j + 1;
                for (int nest = 1; k < n; ++k) {
                    if (s[k] == '[') ++nest;
                    else if (s[k] == ']' && --nest == 0) break;
                }
                if (!onElement(name, std::string_view(s).substr(j + 1, k - (j + 1)), out)) return false;
                i = k < n ? k + 1 : n;
            } else {
                if (!onFixed(name, out)) return false;
                i = j;
            }
            state = kAfterSeparator;
        } else if (IsNumeralChar(c)) {
            if (state == kAfterSeparator) {
                out += kFlagPrefix;
                prefixed = true;
            }
            out += c;
            ++i;
            state = kAfterOther;
        } else {
            out += c;
            ++i;
            state = (c == '(' || c == ')' || c == '&' || c == '|') ? kAfterSeparator : kAfterOther;
        }
    }
    return true;
}

// Whether the whole first-pass output is one parenthesised text that starts with a prefixed
// number: then every prefixed number stays a literal ("(5&6)" is 5 AND 6).
inline bool KeepsNumbersLiteral(const std::string& out) {
    return out.size() >= 2 && out[0] == '(' && out[1] == kFlagPrefix && out.back() == ')';
}

}  // namespace substitute_scan
