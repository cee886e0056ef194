#pragma once
// An expression of a script line made ready once, so that a line run many times (the condition of
// a loop) is only evaluated: the substitution's scan, the operator rewriting, the tokens and their
// postfix order are kept, with a slot in place of each variable's value. Values of the store are
// never negative and substitute as plain numerals, so the tokens do not depend on them.
#include <vector>

#include "platform/core/CString.h"
#include "script/Expression.h"

struct CPreparedExpression {
    struct Slot {
        int nToken;     // index into m_postfix
        int nPosition;  // fixed variable's table position
        bool bNegate;   // the number had a leading minus
    };

    CString m_strText;  // the text it was made from
    // False where only the full substitution gives the value (array elements, references that
    // fail, a random draw, a value written against other numerals, or too long a text).
    bool m_bUsable = false;
    std::vector<ExprToken> m_postfix;
    std::vector<Slot> m_slots;
};
