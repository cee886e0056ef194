/*
 * Checks how the variable store turns names into places and what it does with values and names it
 * cannot take. A name leads either to a slot of the fixed table or, with an index in brackets, to
 * an element of a declared array, and a write is clamped to the range of its target. A name that
 * leads nowhere takes the failure path: a message box, the hook, then the exit function, which the
 * fixture turns into a StoreExit.
 */
#include <climits>

#include "platform/core/Encoding.h"
#include "tests/script/store/StoreFixture.h"

namespace {

// The top of each range is a power of two and belongs to it: 2 for #, 16 for @, 65536 for $ and
// the registers. So 17 written to @2047 is stored as 16, and anything negative as 0.
TEST_F(StoreTest, StoredValuesAreClampedToTheWidthRangeInclusive) {
    struct Case {
        const char* name;
        INT32 value, stored;
    } cases[] = {
        {"#0", 5, 2},          {"#8191", 1, 1},     {"#1", -1, 0},       {"@3", -7, 0},
        {"@3", 16, 16},        {"@2047", 17, 16},   {"$229", 70000, 65536}, {"$0", 65535, 65535},
        {"Z", 65537, 65536},   {"A", INT_MIN, 0},   {"R", INT_MAX, 65536},
    };
    for (const Case& c : cases) {
        store->SetVal(c.name, c.value);
        EXPECT_EQ(store->GetVal(c.name), c.stored) << c.name << " := " << c.value;
    }
}

// The table runs # from 0, @ from 8192, $ from 10240 and the registers from 10470. A bare number
// means an @ counter, so "5" is 8192 + 5 = 8197. Numbers must be written exactly: a leading zero,
// a sign, a space or a trailing character gives -1.
TEST_F(StoreTest, NamesResolveToTableSlotsExactly) {
    struct Case {
        const char* name;
        int position;
    } cases[] = {
        {"#0", 0},        {"#8191", 8191},  {"@0", 8192},   {"@2047", 10239}, {"$0", 10240},
        {"$229", 10469},  {"A", 10470},     {"Z", 10495},   {"5", 8197},      {"2047", 10239},
        {"#8192", -1},    {"@2048", -1},    {"$230", -1},   {"2048", -1},     {"@05", -1},
        {"@+5", -1},      {"@5x", -1},      {"05", -1},     {"#", -1},        {"@", -1},
        {"@00", -1},      {"#-1", -1},      {"AB", -1},     {"a", -1},        {"", -1},
        {"%1", -1},       {"@99999", -1},   {" @5", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(store->FindVal(c.name), c.position) << '"' << c.name << '"';
    EXPECT_EQ(store->FindVal(CString("$5")), 10245);
    store->SetVal("@5", 9);
    EXPECT_EQ(store->GetVal(CString("5")), 9);
    EXPECT_EQ(store->m_aVal[8197].m_szName, std::string("@5"));
}

TEST_F(StoreTest, FailedReadShowsTheErrorThenRunsTheHookThenExitsWithThree) {
    ASSERT_EQ(store->DeclareArray("#100", 5), DECLARE_OK);
    // #100[5] is one past the end. The negative index is -2 because -1 is accepted as element 0.
    for (const char* name : {"$230", "#8192", "#", "@05", "AB", "nosuch[0]", "#100[5]", "#100[-2]", "x]"}) {
        events.clear();
        boxes.boxes.clear();
        try {
            store->GetVal(name);
            // Reached only if the read comes back instead of leaving through the exit function.
            ADD_FAILURE() << name << " returned";
        } catch (const StoreExit& e) {
            EXPECT_EQ(e.code, 3) << name;
        }
        ASSERT_EQ(boxes.boxes.size(), 1u) << name;
        EXPECT_EQ(boxes.boxes[0].text, CString(Utf8ToCp932("エラー\nCValiableList::GetVal()")));
        EXPECT_EQ(boxes.boxes[0].type & MB_ICONMASK, MB_ICONERROR);
        EXPECT_EQ(events, (std::vector<std::string>{"hook", "exit"})) << name;
    }
}

TEST_F(StoreTest, FailedWriteShowsItsOwnErrorAndChangesNothing) {
    ASSERT_EQ(store->DeclareArray("#100", 5), DECLARE_OK);
    for (const char* name : {"$230", "#100[5]", "#100[-2]", "nosuch[1]"}) {
        boxes.boxes.clear();
        EXPECT_THROW(store->SetVal(name, 1), StoreExit) << name;
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, CString(Utf8ToCp932("変数への代入でエラー")));
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(store->m_apArray[0]->m_pValues[i], 0);
}

// Uses no fixture, because its exit function throws; here the store keeps its default one, and the
// exit takes place in the child process of the death test.
TEST(StoreExitTest, FailedAccessEndsTheProcessWithCodeThree) {
    tessel::test::MessageBoxRecorder boxes;
    EXPECT_EXIT(
        {
            CValiableList store;
            store.GetVal("$230");
        },
        ::testing::ExitedWithCode(3), "");
}

TEST_F(StoreTest, ReturningExitFunctionLeavesReadsAtZero) {
    store->SetExitFunction([](int) {});
    EXPECT_EQ(store->GetVal("$230"), 0);
    // Flags end at #8191, so #9999 fails, reads as 0 and the sum goes on as 1 + 0.
    EXPECT_EQ(store->Evaluate("1+#9999"), 1);
}

TEST_F(StoreTest, ArraysDeclareOnceWithWidthByFirstCharacter) {
    EXPECT_EQ(store->DeclareArray("#100", 3), DECLARE_OK);
    store->SetVal("#100[1]", 9);
    // The second declaration is turned down whole: the count stays 3, not 8, and the element
    // written before it keeps its value.
    EXPECT_EQ(store->DeclareArray("#100", 8), DECLARE_EXISTS);
    EXPECT_EQ(store->m_nArrays, 1);
    EXPECT_EQ(store->m_apArray[0]->m_nCount, 3);
    EXPECT_EQ(store->GetVal("#100[1]"), 2);  // width 1

    EXPECT_EQ(store->DeclareArray("@cnt", 2), DECLARE_OK);
    EXPECT_EQ(store->DeclareArray("points", 2), DECLARE_OK);
    store->SetVal("@cnt[0]", 99);
    store->SetVal("points[1]", 99999);
    EXPECT_EQ(store->GetVal("@cnt[0]"), 16);
    EXPECT_EQ(store->GetVal("points[1]"), 65536);

    // The array #100 is separate from the flag of the same text.
    EXPECT_EQ(store->GetVal("#100"), 0);
}

TEST_F(StoreTest, DeclareArrayRefusesWhatTheTableCannotHold) {
    EXPECT_EQ(store->DeclareArray("abcdefgh", 1), DECLARE_REFUSED);
    EXPECT_EQ(store->DeclareArray("", 1), DECLARE_REFUSED);
    EXPECT_EQ(store->DeclareArray("#1", 0), DECLARE_REFUSED);
    EXPECT_EQ(store->DeclareArray("#1", -4), DECLARE_REFUSED);
    EXPECT_EQ(store->DeclareArray("#1", kMaxArrayCount + 1), DECLARE_REFUSED);
    EXPECT_EQ(store->m_nArrays, 0);
    EXPECT_EQ(store->DeclareArray("abcdefg", 1), DECLARE_OK);
    // abcdefg already holds one place, so starting from 1 fills the table exactly.
    for (int i = 1; i < kMaxArrays; ++i)
        EXPECT_EQ(store->DeclareArray(("#" + std::to_string(i)).c_str(), 1), DECLARE_OK);
    EXPECT_EQ(store->DeclareArray("#99", 1), DECLARE_REFUSED);
    // A name already declared is reported as such even when the table is full.
    EXPECT_EQ(store->DeclareArray("#1", 1), DECLARE_EXISTS);
    EXPECT_EQ(store->m_nArrays, kMaxArrays);
}

TEST_F(StoreTest, ArrayIndexesFollowTheirText) {
    ASSERT_EQ(store->DeclareArray("#100", 4), DECLARE_OK);
    ASSERT_EQ(store->DeclareArray("@7", 4), DECLARE_OK);
    store->SetVal("#100[0]", 1);
    store->SetVal("#100[3]", 2);
    EXPECT_EQ(store->GetVal("#100[-1]"), 1);  // -1 means element 0
    // With #5 at 2, the index "#5+1" becomes "2+1" and reading stops at the plus sign: element 2,
    // which holds 1, not element 3, which holds 2.
    store->SetVal("#5", 2);
    store->SetVal("@7[2]", 3);
    store->SetVal("#100[2]", 1);
    EXPECT_EQ(store->GetVal("#100[#5+1]"), 1);   // the index is read up to its first non-numeral
    EXPECT_EQ(store->GetVal("#100[@7[2]]"), 2);  // nested
    EXPECT_EQ(store->GetVal("#100[ 3]"), 2);
    EXPECT_EQ(store->GetVal("#100[x]"), 1);      // no numerals: element 0
}

}  // namespace
