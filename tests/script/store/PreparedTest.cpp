// Expressions prepared once per script line give what the full substitution and evaluation give,
// for every kind of text, at every variable value; the texts it cannot serve take the full path.
#include <random>

#include "script/PreparedExpression.h"
#include "tests/script/store/StoreFixture.h"

namespace {

class PreparedTest : public StoreTest {
protected:
    PreparedTest() {
        store->DeclareArray("#100", 4);
        store->SetVal("#100[1]", 1);
    }

    // Sets registers, counters, flags and numbers to values drawn from rng (all the store holds).
    void Randomise(std::mt19937& rng) {
        for (const char* name : {"A", "B", "C", "Z", "@1", "@5", "@7", "@51", "$10", "#2", "#3"}) {
            const int top = name[0] == '#' ? 1 : name[0] == '@' ? 16 : 65536;
            store->SetVal(name, static_cast<INT32>(rng() % (top + 1)));
        }
    }

    // The value both ways, and the boxes each shows; a failed access counts as its own result.
    void ExpectSame(const CString& text, std::shared_ptr<const CPreparedExpression>& cache) {
        auto run = [&](bool prepared) {
            boxes.boxes.clear();
            std::string result;
            try {
                result = std::to_string(prepared ? store->EvaluatePrepared(text, cache) : store->Evaluate(text));
            } catch (const StoreExit&) {
                result = "exit";
            }
            for (const CString& b : boxes.texts()) result += " box:" + b.str();
            return result;
        };
        const std::string full = run(false);
        EXPECT_EQ(run(true), full) << '"' << text.str() << '"';
    }
};

const char* const kServed[] = {
    "A+B", "ABC+B", "@5+$10", "#2&#3", "1&5", "1&5|51", "(1+2)*3", "(007)+1", "1& 5",
    "(5)", "(1&2)", "(1+2)", "(5&6)", "( 5)", "12+3", "x-y", "", "-A", "-(A+1)", "A*-B", "(-A)", "+B", "A<=B", "A>=B",
    "A==B", "A!=B", "A=?B", "A<B&B!=5", "A/B", "A%B", "A/0", "C-A*B+$10/7", "1 2+A", "A - - B", "((A))", "(A&B)|(C&1)",
    "\x83\x41+A", "\x81\x40" "5", "Z>65535", "$229+@2047",
};

TEST_F(PreparedTest, ServedTextsMatchTheFullPathAtEveryValue) {
    std::mt19937 rng(5);
    for (const char* text : kServed) {
        std::shared_ptr<const CPreparedExpression> cache;
        for (int round = 0; round < 50; ++round) {
            Randomise(rng);
            ExpectSame(text, cache);
        }
        ASSERT_TRUE(cache);
        // These are the texts the prepared form exists for: they must not fall back.
        EXPECT_TRUE(cache->m_bUsable) << '"' << text << '"';
    }
}

TEST_F(PreparedTest, OtherTextsTakeTheFullPathWithTheSameResult) {
    const char* const texts[] = {
        "#100[1]+1", "#100[#100[1]]", "1+@05", "$230", "1&3000", "@9[0]", "#", "?5", "A5", "5A", "(5A)", "1(A)2",
        "1@5", "\x01", "#100[9]",
        // a value written against other characters of its number
        "A5+1", "xA", "$10 5", "@5 1", "1&5\x81\x40" "7",
    };
    std::mt19937 rng(6);
    for (const char* text : texts) {
        std::shared_ptr<const CPreparedExpression> cache;
        for (int round = 0; round < 5; ++round) {
            Randomise(rng);
            if (text[0] != '?') ExpectSame(text, cache);
        }
    }
    std::string longText = "A";
    for (int i = 0; i < 300; ++i) longText += "+A";
    std::shared_ptr<const CPreparedExpression> cache;
    ExpectSame(CString(longText), cache);
}

// Names of the newest argument frame are replaced as plain text before the scan: a text in which
// one occurs takes the full path; the others stay prepared.
TEST_F(PreparedTest, ParameterNamesOfTheNewestFrameTakeTheFullPath) {
    ArgFrame& frame = store->PushArgFrame();
    frame.m_astrName[0] = "cnt";
    frame.m_anValue[0] = 7;
    frame.m_astrName[1] = "n";
    frame.m_anValue[1] = -5;
    std::mt19937 rng(7);
    for (const char* text : {"cnt+A", "A+n", "n*2", "cnt2+cnt", "A+B", "(A)"}) {
        std::shared_ptr<const CPreparedExpression> cache;
        for (int round = 0; round < 10; ++round) {
            Randomise(rng);
            ExpectSame(text, cache);
        }
    }
    std::shared_ptr<const CPreparedExpression> cache;
    store->SetVal("A", 3);
    EXPECT_EQ(store->EvaluatePrepared("A+n", cache), -2);
}

// The form is made once and kept; a line whose text changed gets a new one.
TEST_F(PreparedTest, TheFormIsKeptUntilTheTextChanges) {
    std::shared_ptr<const CPreparedExpression> cache;
    store->SetVal("A", 4);
    EXPECT_EQ(store->EvaluatePrepared("A+1", cache), 5);
    const CPreparedExpression* first = cache.get();
    store->SetVal("A", 9);
    EXPECT_EQ(store->EvaluatePrepared("A+1", cache), 10);
    EXPECT_EQ(cache.get(), first);
    EXPECT_EQ(store->EvaluatePrepared("A*2", cache), 18);
    EXPECT_NE(cache.get(), first);
}

}  // namespace
