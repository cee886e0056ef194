/*
 * Evaluates an integer expression in stages: two-character operators shrink to one character, the
 * text becomes tokens, the tokens are reordered into postfix, and a value stack computes the
 * result. The order matters, since the tokenizer looks at single characters and the evaluator
 * knows neither priorities nor parentheses, which are used up by the reordering. A negative count
 * from a stage ends the calculation and is handed on as the result code. A text that starts with
 * "?" skips the stages and draws a random number.
 */
#include "script/Expression.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <utility>

#include "platform/msg/MessageBox.h"
#include "script/ExpressionNumber.h"

namespace {

// "0で除算されました"
constexpr const char kMsgDivideByZero[] =
    "0\x82\xc5\x8f\x9c\x8e\x5a\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd";

// Rewritten in this order, each pass over the result of the one before.
constexpr std::pair<const char*, char> kTwoCharOperators[] = {
    {"<=", '['}, {">=", ']'}, {"==", '='}, {"!=", '!'}, {"=?", '?'},
};

constexpr INT32 kIntMin = std::numeric_limits<INT32>::min();

// Operator table positions by character, so that a lookup costs one load.
constexpr std::array<BYTE, 256> kOperatorIndex = [] {
    std::array<BYTE, 256> index{};
    constexpr BYTE last = static_cast<BYTE>(std::size(g_aExprOperators) - 1);
    // Characters that are no operator land on the closing priority-0 entry, which is how the
    // tokenizer recognises them. The loop leaves that entry out.
    index.fill(last);
    for (BYTE i = 0; i < last; ++i) index[static_cast<BYTE>(g_aExprOperators[i].m_ch)] = i;
    return index;
}();

// Arithmetic goes through unsigned because signed overflow is undefined: 2147483647 + 1 wraps to
// -2147483648.
INT32 Wrap(std::uint32_t v) { return static_cast<INT32>(v); }
std::uint32_t U(INT32 v) { return static_cast<std::uint32_t>(v); }

bool IsOperator(const ExprToken& t) { return t.m_chOp != 0; }

// a op b; false on a division by zero.
bool Apply(char op, INT32 a, INT32 b, INT32& out) {
    switch (op) {
    case '*': out = Wrap(U(a) * U(b)); return true;
    case '+': out = Wrap(U(a) + U(b)); return true;
    case '-': out = Wrap(U(a) - U(b)); return true;
    case '/':
        if (b == 0) return false;
        // The smallest value divided by -1 does not fit in 32 bits and would be undefined
        // behaviour, so this case yields 0.
        out = (a == kIntMin && b == -1) ? 0 : a / b;
        return true;
    case '%':
        if (b == 0) return false;
        // A remainder by -1 is 0 for every a; computing it for the smallest value would be
        // undefined.
        out = b == -1 ? 0 : a % b;
        return true;
    case '<': out = a < b; return true;
    case '[': out = a <= b; return true;
    case '>': out = a > b; return true;
    case ']': out = a >= b; return true;
    case '=': out = a == b; return true;
    case '!': out = a != b; return true;
    case '&': out = a & b; return true;
    case '|': out = a | b; return true;
    case '?': out = a; return true;
    default: out = 0; return true;
    }
}

}  // namespace

INT32 CExpression::Evaluate() {
    if (m_strText.GetAt(0) == '?') {
        INT32 n = ParseDecimal(std::string_view(m_strText.str()).substr(1));
        // Seeding on each draw means that draws with the same N within one second give the same
        // number.
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        // The draw is at most 32767, so a larger N does not widen the range beyond that.
        int draw = std::rand() % 32768;
        // The remainder takes the dividend's sign: ?-5 draws 0 to 4 like ?5; ?0 has no range.
        return n == 0 ? 0 : draw % n;
    }
    INT32 result = 0;
    Calculate(m_strText, result);
    return result;
}

int CExpression::Calculate(const char* text, INT32& result) {
    result = 0;
    // The rewriting shortens its text in place, so it works on a copy.
    CString rewritten(text);
    RewriteOperators(rewritten);
    ExprTokenList tokens;
    int count = Tokenize(rewritten.str(), tokens);
    if (count < 0) return count;
    count = ToPostfix(tokens, count);
    if (count < 0) return count;
    return EvalPostfixReporting(tokens.data(), count, result);
}

int CExpression::EvalPostfixReporting(const ExprToken* tokens, int count, INT32& result) {
    const int rc = EvalPostfix(tokens, count, result);
    if (rc == EXPR_DIVIDE_BY_ZERO) AfxMessageBox(kMsgDivideByZero, MB_OK | MB_ICONERROR);
    if (rc != EXPR_OK) result = 0;
    return rc;
}

void CExpression::RewriteOperators(CString& text) {
    // Byte-wise replacement is safe here: no Shift-JIS trail byte is below 0x40.
    std::string& s = text.str();
    for (const auto& [from, to] : kTwoCharOperators) {
        size_t at = s.find(from);
        if (at == std::string::npos) continue;
        // Reads at i and writes at out, which never passes i. For "1<=2" the pair at 1 becomes
        // '[', the 2 moves from 3 to 2, and the text is cut to "1[2".
        size_t out = at;
        for (size_t i = at; i < s.size();) {
            if (i + 1 < s.size() && s[i] == from[0] && s[i + 1] == from[1]) {
                s[out++] = to;
                i += 2;
            } else {
                s[out++] = s[i++];
            }
        }
        s.resize(out);
    }
}

const ExprOperator& CExpression::LookupOperator(char ch) {
    return g_aExprOperators[kOperatorIndex[static_cast<BYTE>(ch)]];
}

ExprToken CExpression::MakeNumber(std::string_view collected, int sign) {
    INT32 v = ParseDecimal(collected);
    return ExprToken{0, 0, sign < 0 ? Wrap(0u - U(v)) : v};
}

int CExpression::Tokenize(std::string_view text, ExprTokenList& tokens) {
    return TokenizeWith(text, tokens, MakeNumber);
}

int CExpression::ToPostfix(ExprTokenList& tokens, int count) {
    // In place: the output never overtakes the input, since every token written has been read.
    std::array<ExprToken, kMaxExprStack> stack;
    int n = 0, sp = 0;
    INT32 level = 0;
    for (int i = 0; i < count; ++i) {
        ExprToken t = tokens[static_cast<size_t>(i)];
        if (!IsOperator(t)) {
            tokens[static_cast<size_t>(n++)] = t;
        } else if (t.m_chOp == '(') {
            // Parentheses produce no output token; they only shift the level. An unbalanced one is
            // therefore no error here.
            level += 10;
        } else if (t.m_chOp == ')') {
            level -= 10;
        } else {
            // In (1+2)*3 the plus gets 5 + 10 = 15 and the star 6, so the plus leaves the stack
            // first: 1 2 + 3 *.
            t.m_nPriority += level;
            // Popping on equal priority gives left to right order: 8-3-2 becomes 8 3 - 2 -, which
            // is 3. With a strict comparison it would be 8-(3-2) = 7.
            while (sp > 0 && stack[static_cast<size_t>(sp - 1)].m_nPriority >= t.m_nPriority)
                tokens[static_cast<size_t>(n++)] = stack[static_cast<size_t>(--sp)];
            if (sp == kMaxExprStack) return EXPR_TOO_LONG;
            stack[static_cast<size_t>(sp++)] = t;
        }
    }
    while (sp > 0) tokens[static_cast<size_t>(n++)] = stack[static_cast<size_t>(--sp)];
    return n;
}

int CExpression::EvalPostfix(const ExprTokenList& tokens, int count, INT32& result) {
    return EvalPostfix(tokens.data(), count, result);
}

int CExpression::EvalPostfix(const ExprToken* tokens, int count, INT32& result) {
    std::array<INT32, kMaxExprStack> stack;
    int sp = 0;
    result = 0;
    for (int i = 0; i < count; ++i) {
        const ExprToken& t = tokens[static_cast<size_t>(i)];
        if (!IsOperator(t)) {
            if (sp == kMaxExprStack) return EXPR_TOO_LONG;
            stack[static_cast<size_t>(sp++)] = t.m_nValue;
            continue;
        }
        // The right operand was pushed last and comes off first; swapping these two lines would
        // turn 8-3 into 3-8.
        INT32 b = sp > 0 ? stack[static_cast<size_t>(--sp)] : 0;
        INT32 a = sp > 0 ? stack[static_cast<size_t>(--sp)] : 0;
        INT32 v = 0;
        if (!Apply(t.m_chOp, a, b, v)) return EXPR_DIVIDE_BY_ZERO;
        // Needs no capacity test: a full stack has just given up two entries.
        stack[static_cast<size_t>(sp++)] = v;
    }
    if (sp > 0) result = stack[0];
    return EXPR_OK;
}
