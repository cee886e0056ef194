// Turning a script expression into plain arithmetic for CExpression: parameters, then the scan
// of SubstituteScan.h with the values put in, then the flag-prefixed numbers read as counters.
#include <algorithm>
#include <charconv>
#include <string>

#include "script/ExpressionNumber.h"
#include "script/SubstituteScan.h"
#include "script/Variables.h"

namespace {

using substitute_scan::CharLength;
using substitute_scan::IsNumeralChar;
using substitute_scan::kFlagPrefix;

void AppendDecimal(std::string& out, INT32 value) {
    // The longest INT32, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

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
    // The sort is stable, so names of equal length keep slot order and, if two slots share a name,
    // the lower slot is replaced first.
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
        // Fail can return when the exit function has been replaced, so the read still needs a
        // value to give.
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
    // indexText is this call's own copy, so substituting in it leaves the outer text alone. The
    // result is not evaluated as arithmetic; only its leading decimal is the index.
    SubstituteAt(indexText, depth + 1);
    INT32 value = 0;
    if (m_apArray[static_cast<size_t>(a)]->Get(value, ParseDecimal(indexText.str())) != 0) Fail(Access::read);
    return value;
}

void CValiableList::SubstituteAt(CString& text, int depth) {
    // The outermost text has depth 0, so 32 nested indexes pass and the 33rd fails. Emptying the
    // text drops its references unread if Fail returns.
    if (depth > kMaxIndexNesting) {
        Fail(Access::read);
        text.Empty();
        return;
    }
    ReplaceParameters(text);

    const std::string& s = text.str();
    std::string out;
    out.reserve(s.size() + 8);
    bool prefixed = false;
    substitute_scan::Scan(
        s, out, prefixed,
        [this](int letter, std::string& o) {
            // Registers need no name lookup: C has offset 2 and sits at 10470 + 2 = 10472.
            AppendDecimal(o, m_aVal[static_cast<size_t>(kRegisterBase + letter)].m_pValues[0]);
            return true;
        },
        [this](std::string_view name, std::string& o) {
            AppendDecimal(o, ReadFixed(name));
            return true;
        },
        [this, depth](std::string_view name, std::string_view index, std::string& o) {
            AppendDecimal(o, ReadArrayElement(name, CString(index), depth));
            return true;
        });

    if (!prefixed) {
        text = CString(std::move(out));
        return;
    }
    // Decided once on the whole scanned text, before any prefix is removed. For a prefixed 12, the
    // literal case keeps 12 and the other reads position 8192 + 12 = 8204.
    const bool literal = substitute_scan::KeepsNumbersLiteral(out);
    std::string result;
    result.reserve(out.size() + 8);
    for (size_t i = 0; i < out.size();) {
        // Steps by whole characters, so a byte inside a longer one is not taken for the prefix.
        const size_t len = CharLength(out, i);
        if (len == 1 && out[i] == kFlagPrefix) {
            size_t j = i + 1;
            while (j < out.size() && IsNumeralChar(out[j])) ++j;
            if (literal) {
                result.append(out, i + 1, j - i - 1);
            } else {
                // Leading zeros do not count: @007 is @7.
                const INT32 number = ParseDecimal(std::string_view(out).substr(i + 1, j - i - 1));
                INT32 value = 0;
                // Position 8192 + 2048 = 10240 already belongs to the $ family, so without this
                // test 2048 would read $0.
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
