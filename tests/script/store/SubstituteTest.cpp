#include "tests/script/store/StoreFixture.h"

namespace {

class SubstituteTest : public StoreTest {
protected:
    SubstituteTest() {
        store->SetVal("A", 3);
        store->SetVal("B", 4);
        store->SetVal("@1", 2);
        store->SetVal("@5", 1);
        store->SetVal("@7", 4);
        store->SetVal("@51", 3);
        store->SetVal("$10", 300);
        store->SetVal("#2", 1);
        store->DeclareArray("#100", 4);
        store->DeclareArray("$7", 4);
        store->SetVal("#100[1]", 2);
        store->SetVal("#100[2]", 1);
        store->SetVal("$7[3]", 77);
    }
};

TEST_F(SubstituteTest, RewritesReferencesIntoPlainArithmetic) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        // registers stand alone; runs of capitals are copied
        {"A+B", "3+4"}, {"AB", "AB"}, {"A5", "35"}, {"xA", "x3"}, {"ABC+B", "ABC+4"},
        // sigils
        {"@5+$10", "1+300"}, {"#2&#3", "1&0"}, {"$10 5", "300 5"},
        // numbers after "(", ")", "&", "|" or a reference name small counters...
        {"1&5", "1&1"}, {"1&5|51", "1&1|3"}, {"(1+2)*3", "(2+2)*3"},
        {"@5 1", "1 1"}, {"#100[1]5", "21"}, {"(007)+1", "(4)+1"},
        // ...unless a space comes first, or the whole text is in parentheses
        {"1& 5", "1& 5"}, {"(5)", "(5)"}, {"(1&2)", "(1&2)"}, {"(1+2)", "(1+2)"}, {"(5&6)", "(5&6)"},
        {"( 5)", "( 5)"},
        // array elements, nested and unclosed indexes
        {"#100[1]+1", "2+1"}, {"#100[#100[2]]", "2"}, {"$7[#100[1]+1]*2", "0*2"},
        {"$7[(3)]", "0"}, {"#100[2", "1"}, {"$7[A]", "77"},
        // nothing to do
        {"", ""}, {"12+3", "12+3"}, {"x-y", "x-y"},
        // double-byte characters are copied whole: the trail byte of "ア" is "A", that of the
        // full-width space "@", and neither is a reference, in either pass
        {"\x83\x41+A", "\x83\x41+3"}, {"\x81\x40" "5", "\x81\x40" "5"}, {"1&5\x81\x40" "7", "1&1\x81\x40" "7"},
    };
    for (const Case& c : cases) EXPECT_EQ(Substituted(c.text), CString(c.expected)) << '"' << c.text << '"';
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SubstituteTest, EvaluateSubstitutesThenCalculates) {
    struct Case {
        const char* text;
        INT32 expected;
    } cases[] = {
        {"(1+2)*3", 12}, {"(1+2)", 3}, {"AB", 0}, {"A+B*2", 11}, {"1&5", 1}, {"1& 5", 1},
        {"$10>=300", 1}, {"#100[1]==2", 1}, {"A<=B&B!=5", 1}, {"?1", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(store->Evaluate(c.text), c.expected) << '"' << c.text << '"';
}

TEST_F(SubstituteTest, BadReferencesInExpressionsAreFailedReads) {
    for (const char* text : {"#", "1+@05", "$230", "1&3000", "@9[0]", "#100[9]", "#100[-2]"}) {
        boxes.boxes.clear();
        EXPECT_THROW(store->Evaluate(text), StoreExit) << text;
        EXPECT_EQ(boxes.boxes.size(), 1u) << text;
    }
}

TEST_F(SubstituteTest, DeeplyNestedIndexesFailInsteadOfExhaustingTheStack) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "#100[";
    EXPECT_THROW(store->Evaluate(text.c_str()), StoreExit);
    text.clear();
    for (int i = 0; i < 20; ++i) text += "#100[";
    text += "1";
    // Unclosed indexes nest to the end: the innermost #100[1] is 2, then #100[2] is 1, and so on.
    EXPECT_EQ(store->Evaluate(text.c_str()), 1);
}

TEST_F(SubstituteTest, NewestArgumentFrameNamesAreReplacedLongestFirst) {
    ArgFrame& frame = store->PushArgFrame();
    frame.m_astrName[0] = "cnt";
    frame.m_anValue[0] = 7;
    frame.m_astrName[1] = "cnt2";
    frame.m_anValue[1] = 9;
    EXPECT_EQ(Substituted("cnt2+cnt"), CString("9+7"));

    ArgFrame& newer = store->PushArgFrame();
    newer.m_astrName[2] = "n";
    newer.m_anValue[2] = -5;
    EXPECT_EQ(Substituted("cnt+n"), CString("c-5t+-5"));  // plain text replacement, no word bounds
    EXPECT_EQ(store->Evaluate("n*2"), -10);
}

TEST_F(SubstituteTest, ArgumentFramesStayBoundedAndTheNewestWins) {
    for (int i = 0; i < 1000; ++i) {
        ArgFrame& f = store->PushArgFrame();
        f.m_astrName[0] = "p";
        f.m_anValue[0] = i;
    }
    EXPECT_LE(store->m_lstArgFrames.size(), static_cast<size_t>(kMaxArgFrames));
    EXPECT_EQ(store->Evaluate("p"), 999);
}

}  // namespace
