#pragma once
// The integer evaluator of script expressions. It sees a text of numbers, operators, parentheses
// and spaces only: the variable store has already replaced every variable by its value.
// Arithmetic is 32-bit two's complement; operators of equal priority apply left to right and
// every pair of parentheses raises the priority of what it holds by 10.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/CString.h"

// Left uninitialised by default: token lists are large and filled before they are read.
struct ExprToken {
    char m_chOp;       // operator character; 0 for a number
    INT32 m_nPriority; // 0 for a number; after ToPostfix the operator's effective priority
    INT32 m_nValue;    // the number's value; 0 for an operator
};

struct ExprOperator {
    char m_ch;
    INT32 m_nPriority;
};

// Two-character operators are rewritten to one character first: "<=" '[', ">=" ']', "==" '=',
// "!=" '!', "=?" '?'. The table ends with a priority-0 entry.
inline constexpr ExprOperator g_aExprOperators[] = {
    {'(', 10}, {')', -10}, {'*', 6}, {'/', 6}, {'%', 6}, {'+', 5}, {'-', 5}, {'<', 4}, {'[', 4},
    {'>', 4},  {']', 4},   {'=', 4}, {'!', 4}, {'&', 2}, {'|', 2}, {'?', 2}, {'\0', 0},
};

// Capacities of one evaluation; an expression that needs more evaluates to 0.
inline constexpr int kMaxExprTokens = 256;
inline constexpr int kMaxExprStack = 80;

// Results of Calculate and EvalPostfix.
enum : int {
    EXPR_OK = 0,
    EXPR_DIVIDE_BY_ZERO = -1,
    EXPR_TOO_LONG = -2,  // more tokens or pending entries than the capacities allow
};

using ExprTokenList = std::array<ExprToken, kMaxExprTokens>;

class CExpression {
public:
    CExpression() = default;
    explicit CExpression(const char* text) : m_strText(text) {}
    virtual ~CExpression() = default;

    // The value of m_strText. A text starting with "?N" is a random draw from 0 to N-1 (the
    // generator is seeded with the current second on every draw); N <= 0 gives 0.
    INT32 Evaluate();

    // Rewrites, tokenizes, converts and evaluates text into result. A division by zero shows
    // the error box and gives EXPR_DIVIDE_BY_ZERO with result 0; an expression over the
    // capacities gives EXPR_TOO_LONG with result 0, silently, like other malformed texts.
    int Calculate(const char* text, INT32& result);

    static void RewriteOperators(CString& text);
    // The token count, or EXPR_TOO_LONG.
    static int Tokenize(std::string_view text, ExprTokenList& tokens);
    // Tokenize with the number tokens made by makeNumber(collected characters, sign) instead of
    // MakeNumber.
    template <typename MakeNumberFn>
    static int TokenizeWith(std::string_view text, ExprTokenList& tokens, MakeNumberFn makeNumber);
    // collected: the characters gathered for one number (read up to the first non-numeral).
    static ExprToken MakeNumber(std::string_view collected, int sign);
    // The table entry of ch; the closing priority-0 entry when ch is no operator.
    static const ExprOperator& LookupOperator(char ch);
    // Reorders tokens[0..count) into postfix order; the new count, or EXPR_TOO_LONG.
    static int ToPostfix(ExprTokenList& tokens, int count);
    // EXPR_OK, EXPR_DIVIDE_BY_ZERO or EXPR_TOO_LONG. An operator short of operands takes 0 for
    // each missing one.
    static int EvalPostfix(const ExprTokenList& tokens, int count, INT32& result);
    static int EvalPostfix(const ExprToken* tokens, int count, INT32& result);
    // EvalPostfix and what Calculate does with its result: the box of a division by zero, and 0
    // for any failure.
    static int EvalPostfixReporting(const ExprToken* tokens, int count, INT32& result);

    CString m_strText;
};

template <typename MakeNumberFn>
int CExpression::TokenizeWith(std::string_view text, ExprTokenList& tokens, MakeNumberFn makeNumber) {
    int count = 0;
    bool overflow = false;
    auto emit = [&](ExprToken t) {
        if (count == kMaxExprTokens) {
            overflow = true;
            return;
        }
        tokens[static_cast<size_t>(count++)] = t;
    };
    std::string number;
    int sign = 1;
    for (size_t i = 0; i < text.size() && !overflow; ++i) {
        char c = text[i];
        if ((c == '-' || c == '+') && number.empty()) {
            bool afterParen = count > 0 && tokens[static_cast<size_t>(count - 1)].m_chOp == '(';
            if (i == 0 || afterParen) {
                if (c == '-') sign = -1;
                continue;
            }
        }
        const ExprOperator& op = LookupOperator(c);
        if (op.m_nPriority != 0) {
            if (!number.empty()) {
                emit(makeNumber(std::string_view(number), sign));
                number.clear();
                sign = 1;
            } else if (sign == -1) {
                emit(ExprToken{0, 0, -1});
                emit(ExprToken{'*', LookupOperator('*').m_nPriority, 0});
                sign = 1;
            }
            emit(ExprToken{c, op.m_nPriority, 0});
        } else if (c != ' ') {
            number += c;
        }
    }
    if (!number.empty()) emit(makeNumber(std::string_view(number), sign));
    return overflow ? EXPR_TOO_LONG : count;
}
