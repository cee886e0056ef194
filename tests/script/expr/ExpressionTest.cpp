#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <string>

#include "platform/core/Encoding.h"
#include "script/Expression.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {

INT32 Eval(const std::string& text) {
    CExpression e(text.c_str());
    return e.Evaluate();
}

struct Case {
    const char* text;
    INT32 expected;
};

class ExpressionValues : public ::testing::TestWithParam<Case> {};

TEST_P(ExpressionValues, Evaluates) {
    tessel::test::MessageBoxRecorder boxes;
    EXPECT_EQ(Eval(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
    EXPECT_TRUE(boxes.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Precedence, ExpressionValues, ::testing::Values(
    Case{"1+2*3", 7}, Case{"(1+2)*3", 9}, Case{"7-2-1", 4}, Case{"1|2&3", 3}, Case{"6&3|4", 6},
    Case{"2*(3+4)*5", 70}, Case{"((1+2)*(3+4))", 21}, Case{"1+2<4", 1}, Case{"1<2=1", 1},
    Case{"4=4&2", 0},              // "&" binds looser than "=": (4=4)&2
    Case{"(1+2", 3},               // a missing ")" is no error
    Case{"1+2)*3", 9}));           // a stray ")" lowers the level for what follows

INSTANTIATE_TEST_SUITE_P(Arithmetic, ExpressionValues, ::testing::Values(
    Case{"7/2", 3}, Case{"-7/2", -3}, Case{"-7%2", -1}, Case{"7%(-2)", 1},
    Case{"2147483647+1", INT_MIN}, Case{"2147483647*2", -2}, Case{"65536*65536", 0},
    Case{"0-2147483647-2", INT_MAX},
    Case{"(0-2147483647-1)/(-1)", 0}, Case{"(0-2147483647-1)%(-1)", 0}, Case{"9%(-1)", 0},
    Case{"99999999999", INT_MAX}));  // an over-long literal saturates

INSTANTIATE_TEST_SUITE_P(Comparisons, ExpressionValues, ::testing::Values(
    Case{"3<=3", 1}, Case{"4<=3", 0}, Case{"3>=4", 0}, Case{"4>=4", 1}, Case{"3<4", 1},
    Case{"3>4", 0}, Case{"3!=3", 0}, Case{"3!=4", 1}, Case{"5=5", 1}, Case{"5==5", 1},
    Case{"5=?9", 5}, Case{"1+1=?9", 2}));

INSTANTIATE_TEST_SUITE_P(SignsAndSpaces, ExpressionValues, ::testing::Values(
    Case{"-(3+4)", -7}, Case{"2*(-3)", -6}, Case{"- 5", -5}, Case{"+5", 5}, Case{"-5+3", -2},
    Case{"(+2)*( -3)", -6}, Case{"-(-3)", 3}, Case{"1 2+3", 15}, Case{"1 0 0/4", 25},
    Case{"", 0}, Case{"   ", 0}, Case{"AB", 0}, Case{"12x3+1", 13}));

TEST(Expression, TwoCharacterOperatorsAreRewrittenPassByPass) {
    struct Rewrite {
        const char* text;
        const char* expected;
    } cases[] = {
        {"1<=2>=3==4!=5=?6", "1[2]3=4!5?6"}, {"==?", "?"}, {"!==", "!"}, {"<==", "[="},
        {"===", "=="}, {"a<>b", "a<>b"}, {"", ""},
    };
    for (const Rewrite& c : cases) {
        CString text(c.text);
        CExpression::RewriteOperators(text);
        EXPECT_EQ(text, CString(c.expected)) << c.text;
    }
}

// Malformed texts: any value will do, but no message box and no access outside the stacks.
TEST(Expression, MalformedTextsGiveAValueQuietly) {
    tessel::test::MessageBoxRecorder boxes;
    for (const char* text : {"3*-2", "7%-2", "*", "1+", "()", ")))(((", "1 (2)", "(((", "+", "-", "-(", "=?", "?5*3",
                             "1<=<=2", "\x82\xa0+1"})
        Eval(text);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(Eval("1 (2)"), 1);  // adjacent numbers: the first one is the result
}

std::string Repeat(const std::string& piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}

TEST(Expression, CapacitiesAreCheckedAtTheirLimits) {
    tessel::test::MessageBoxRecorder boxes;
    // 2n-1 tokens: 255 fit, 257 do not.
    EXPECT_EQ(Eval("1" + Repeat("+1", 127)), 128);
    EXPECT_EQ(Eval("1" + Repeat("+1", 128)), 0);
    // Each "1+(" leaves one more operator and one more value pending: 80 values fit, 81 do not.
    EXPECT_EQ(Eval(Repeat("1+(", 79) + "1"), 80);
    EXPECT_EQ(Eval(Repeat("1+(", 80) + "1"), 0);
    EXPECT_EQ(Eval(Repeat("1+(", 85) + "1"), 0);  // 81 operators pending in the conversion
    // Numbers with no operator between them stay on the value stack.
    EXPECT_EQ(Eval("(7)" + Repeat("(1)", 79)), 7);
    EXPECT_EQ(Eval("(7)" + Repeat("(1)", 80)), 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(Expression, DivisionByZeroShowsTheErrorAndGivesZero) {
    for (const char* text : {"8/0", "8%0", "1+8/0*5", "5/(3-3)"}) {
        tessel::test::MessageBoxRecorder boxes;
        EXPECT_EQ(Eval(text), 0) << text;
        ASSERT_EQ(boxes.boxes.size(), 1u) << text;
        EXPECT_EQ(boxes.boxes[0].text, CString(Utf8ToCp932("0で除算されました")));
        EXPECT_EQ(boxes.boxes[0].type & MB_ICONMASK, MB_ICONERROR);
    }
}

TEST(Expression, CalculateReportsDivisionByZero) {
    tessel::test::MessageBoxRecorder boxes;
    CExpression e;
    INT32 result = 42;
    EXPECT_EQ(e.Calculate("4/0", result), EXPR_DIVIDE_BY_ZERO);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(e.Calculate("4/2", result), EXPR_OK);
    EXPECT_EQ(result, 2);
}

TEST(Expression, RandomDrawStaysInRange) {
    for (int i = 0; i < 50; ++i) {
        INT32 v = Eval("?6");
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 6);
    }
    for (const char* empty : {"?0", "?", "?x", "?1"}) EXPECT_EQ(Eval(empty), 0) << empty;
}

// The remainder takes the sign of the draw: a negative N draws from 0 to |N| - 1, as N does.
TEST(Expression, RandomDrawWithNegativeRangeMatchesPositive) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::time_t before = std::time(nullptr);
        INT32 whole = Eval("?32768"), negative = Eval("?-32768"), five = Eval("?5"), minusFive = Eval("?-5");
        if (std::time(nullptr) != before) continue;
        EXPECT_EQ(negative, whole);
        EXPECT_EQ(minusFive, five);
        // Whole draws of 0 are one in 32,768: the draw itself shows through.
        if (whole != 0) return;
    }
    GTEST_SKIP() << "clock kept crossing second boundaries, or the draws were 0";
}

TEST(Expression, DrawsWithinOneSecondAgree) {
    // Retry when the pair straddles a second boundary.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::time_t before = std::time(nullptr);
        INT32 a = Eval("?1000"), b = Eval("?1000");
        if (std::time(nullptr) == before) {
            EXPECT_EQ(a, b);
            return;
        }
    }
    GTEST_SKIP() << "clock kept crossing second boundaries";
}

}  // namespace
