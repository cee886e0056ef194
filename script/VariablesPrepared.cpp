// Expressions made ready once per script line: the substitution's scan with a slot in place of
// each value, then the evaluator's own rewriting, tokens and postfix order over that template.
#include <algorithm>
#include <cstdint>
#include <string>

#include "script/ExpressionNumber.h"
#include "script/PreparedExpression.h"
#include "script/SubstituteScan.h"
#include "script/Variables.h"

namespace {

// Stands in the template for one value; no operator, numeral, space, sigil or lead byte.
constexpr char kSlot = '\x01';

using substitute_scan::CharLength;
using substitute_scan::IsNumeralChar;
using substitute_scan::kFlagPrefix;

// Marks a number token as slot n (its value is filled in when evaluated); a number's priority is
// otherwise 0 and never read.
ExprToken SlotToken(int n) { return ExprToken{0, n + 1, 0}; }

}  // namespace

std::shared_ptr<const CPreparedExpression> CValiableList::Prepare(const CString& text) const {
    auto prepared = std::make_shared<CPreparedExpression>();
    prepared->m_strText = text;
    const std::string& s = text.str();
    if (!s.empty() && s[0] == '?') return prepared;  // a random draw
    if (s.find(kSlot) != std::string::npos) return prepared;

    // The first pass of the substitution, with slots for the values; an array element and a
    // reference that fails are left to the full path.
    std::vector<int> positions;
    std::string out;
    bool prefixed = false;
    const bool scanned = substitute_scan::Scan(
        s, out, prefixed,
        [&](int letter, std::string& o) {
            positions.push_back(kRegisterBase + letter);
            o += kSlot;
            return true;
        },
        [&](std::string_view name, std::string& o) {
            const int position = FindVal(name);
            positions.push_back(position);
            o += kSlot;
            return position >= 0;
        },
        [](std::string_view, std::string_view, std::string&) { return false; });
    if (!scanned) return prepared;

    // The second pass: prefixed numbers name small counters, unless the whole text is one
    // parenthesised expression that starts with one.
    std::string tpl;
    std::vector<int> slotPositions;
    size_t nextValue = 0;
    if (prefixed) {
        const bool literal = substitute_scan::KeepsNumbersLiteral(out);
        for (size_t i = 0; i < out.size();) {
            const size_t len = CharLength(out, i);
            if (len == 1 && out[i] == kFlagPrefix) {
                size_t j = i + 1;
                while (j < out.size() && IsNumeralChar(out[j])) ++j;
                // A value right after the numerals would lengthen them.
                if (j < out.size() && out[j] == kSlot) return prepared;
                if (literal) {
                    tpl.append(out, i + 1, j - i - 1);
                } else {
                    const INT32 number = ParseDecimal(std::string_view(out).substr(i + 1, j - i - 1));
                    if (number >= kCounterCount) return prepared;  // a failed read
                    slotPositions.push_back(kCounterBase + number);
                    tpl += kSlot;
                }
                i = j;
            } else {
                if (len == 1 && out[i] == kSlot) slotPositions.push_back(positions[nextValue++]);
                tpl.append(out, i, len);
                i += len;
            }
        }
    } else {
        tpl = std::move(out);
        slotPositions = std::move(positions);
    }

    // The evaluator's steps over the template; a slot must be a number token on its own.
    CString rewritten(tpl);
    CExpression::RewriteOperators(rewritten);
    ExprTokenList tokens;
    int nextSlot = 0;
    bool mixed = false;
    std::vector<bool> negate;
    int count = CExpression::TokenizeWith(rewritten.str(), tokens, [&](std::string_view collected, int sign) {
        if (collected.find(kSlot) == std::string_view::npos) return CExpression::MakeNumber(collected, sign);
        if (collected.size() != 1) mixed = true;
        negate.push_back(sign < 0);
        return SlotToken(nextSlot++);
    });
    if (mixed || count < 0 || nextSlot != static_cast<int>(slotPositions.size())) return prepared;
    count = CExpression::ToPostfix(tokens, count);
    if (count < 0) return prepared;
    prepared->m_postfix.assign(tokens.begin(), tokens.begin() + count);
    for (int t = 0; t < count; ++t) {
        const ExprToken& token = prepared->m_postfix[static_cast<size_t>(t)];
        if (token.m_chOp != 0 || token.m_nPriority == 0) continue;
        const size_t n = static_cast<size_t>(token.m_nPriority - 1);
        prepared->m_slots.push_back(CPreparedExpression::Slot{t, slotPositions[n], negate[n]});
    }
    prepared->m_bUsable = true;
    return prepared;
}

INT32 CValiableList::EvaluatePrepared(const CString& text, std::shared_ptr<const CPreparedExpression>& cache) {
    if (!cache || cache->m_strText != text) cache = Prepare(text);
    const CPreparedExpression& p = *cache;
    if (!p.m_bUsable || ParametersOccurIn(text)) return Evaluate(text);
    ExprToken tokens[kMaxExprTokens];
    const int count = static_cast<int>(p.m_postfix.size());
    std::copy(p.m_postfix.begin(), p.m_postfix.end(), tokens);
    for (const CPreparedExpression::Slot& slot : p.m_slots) {
        const INT32 value = m_aVal[static_cast<size_t>(slot.nPosition)].m_pValues[0];
        tokens[slot.nToken].m_nValue = slot.bNegate ? static_cast<INT32>(0u - static_cast<std::uint32_t>(value)) : value;
    }
    INT32 result = 0;
    CExpression::EvalPostfixReporting(tokens, count, result);
    return result;
}

bool CValiableList::ParametersOccurIn(const CString& text) const {
    if (m_lstArgFrames.empty()) return false;
    for (const CString& name : m_lstArgFrames.back().m_astrName)
        if (!name.IsEmpty() && text.str().find(name.str()) != std::string::npos) return true;
    return false;
}
