// Turning a script expression into plain arithmetic for CExpression.
//
// Besides variable references, the scan marks a number written directly after "(", ")", "&",
// "|" or a variable reference with a flag prefix: such a number names a small counter ("1&5" is
// 1 AND @5, "1& 5" is 1 AND 5). A whole text in parentheses that starts with a prefixed number
// keeps every number literal instead: "(5&6)" is 5 AND 6.
#include <algorithm>
#include <charconv>
#include <string>

#include "script/ExpressionNumber.h"
#include "script/Variables.h"

namespace {

constexpr char kFlagPrefix = '@';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Bytes taken by the character at i (a Shift-JIS pair counts as one character).
size_t CharLength(const std::string& s, size_t i) {
    return IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

void AppendDecimal(std::string& out, INT32 value) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

// Scan states: what the last written piece was.
enum ScanState { kAfterRegister = 0, kAfterSeparator = 1, kAfterOther = 2 };

}  // namespace

void CValiableList::Substitute(CString& text) { SubstituteAt(text, 0); }

void CValiableList::ReplaceParameters(CString& text) const {
    if (m_lstArgFrames.empty()) return;
    const ArgFrame& frame = m_lstArgFrames.back();
    // Longest names first, so that "cnt" does not break up "cnt2".
    std::array<int, kArgFrameSlots> order{};
    int n = 0;
    for (int k = 0; k < kArgFrameSlots; ++k)
        if (!frame.m_astrName[static_cast<size_t>(k)].IsEmpty()) order[static_cast<size_t>(n++)] = k;
    std::stable_sort(order.begin(), order.begin() + n, [&](int a, int b) {
        return frame.m_astrName[static_cast<size_t>(a)].GetLength() > frame.m_astrName[static_cast<size_t>(b)].GetLength();
    });
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(order[static_cast<size_t>(i)]);
        std::string value;
        AppendDecimal(value, frame.m_anValue[k]);
        text.Replace(frame.m_astrName[k], value.c_str());
    }
}

INT32 CValiableList::ReadFixed(std::string_view name) {
    const int pos = FindVal(name);
    if (pos < 0) {
        Fail(Access::read);
        return 0;
    }
    return m_aVal[static_cast<size_t>(pos)].m_pValues[0];
}

INT32 CValiableList::ReadArrayElement(std::string_view arrayName, CString indexText, int depth) {
    const int a = FindArray(arrayName);
    if (a < 0) {
        Fail(Access::read);
        return 0;
    }
    SubstituteAt(indexText, depth + 1);
    INT32 value = 0;
    if (m_apArray[static_cast<size_t>(a)]->Get(value, ParseDecimal(indexText.str())) != 0) Fail(Access::read);
    return value;
}

void CValiableList::SubstituteAt(CString& text, int depth) {
    if (depth > kMaxIndexNesting) {
        Fail(Access::read);
        text.Empty();
        return;
    }
    ReplaceParameters(text);

    const std::string& s = text.str();
    const size_t n = s.size();
    std::string out;
    out.reserve(n + 8);
    ScanState state = kAfterRegister;
    bool prefixed = false;
    for (size_t i = 0; i < n;) {
        const char c = s[i];
        if (CharLength(s, i) == 2) {
            out.append(s, i, 2);
            i += 2;
            state = kAfterOther;
        } else if (IsUpper(c) && (i == 0 || !IsUpper(s[i - 1])) && (i + 1 == n || !IsUpper(s[i + 1]))) {
            AppendDecimal(out, m_aVal[static_cast<size_t>(kRegisterBase + (c - 'A'))].m_pValues[0]);
            ++i;
            state = kAfterRegister;
        } else if (c == '#' || c == '@' || c == '$') {
            size_t j = i + 1;
            while (j < n && IsDigit(s[j])) ++j;
            const std::string_view name(s.data() + i, j - i);
            INT32 value = 0;
            if (j < n && s[j] == '[') {
                size_t k = j + 1;
                for (int nest = 1; k < n; ++k) {
                    if (s[k] == '[') ++nest;
                    else if (s[k] == ']' && --nest == 0) break;
                }
                // An unclosed index runs to the end of the text.
                value = ReadArrayElement(name, CString(std::string_view(s).substr(j + 1, k - (j + 1))), depth);
                i = k < n ? k + 1 : n;
            } else {
                value = ReadFixed(name);
                i = j;
            }
            AppendDecimal(out, value);
            state = kAfterSeparator;
        } else if (IsDigit(c)) {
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

    if (!prefixed) {
        text = CString(std::move(out));
        return;
    }
    const bool literal = out.size() >= 2 && out[0] == '(' && out[1] == kFlagPrefix && out.back() == ')';
    std::string result;
    result.reserve(out.size() + 8);
    for (size_t i = 0; i < out.size();) {
        const size_t len = CharLength(out, i);
        if (len == 1 && out[i] == kFlagPrefix) {
            size_t j = i + 1;
            while (j < out.size() && IsDigit(out[j])) ++j;
            if (literal) {
                result.append(out, i + 1, j - i - 1);
            } else {
                // Leading zeros do not count: @007 is @7.
                const INT32 number = ParseDecimal(std::string_view(out).substr(i + 1, j - i - 1));
                INT32 value = 0;
                if (number >= kCounterCount) Fail(Access::read);
                else value = m_aVal[static_cast<size_t>(kCounterBase + number)].m_pValues[0];
                AppendDecimal(result, value);
            }
            i = j;
        } else {
            result.append(out, i, len);
            i += len;
        }
    }
    text = CString(std::move(result));
}
