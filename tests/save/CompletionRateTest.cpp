/*
 * Checks how the lines of a picture list are compared with the pictures seen, and how the two
 * numbers become a percentage and its text. The first test passes lists as raw bytes and looks at
 * lines found and lines held. The second starts from ready counts, so it does not depend on the
 * first.
 */
#include <gtest/gtest.h>

#include "save/CompletionRate.h"

namespace tessel::test {
namespace {

PictureCount Count(const std::string& pnl, const std::vector<CString>& seen) {
    return CountSeenPictures(reinterpret_cast<const BYTE*>(pnl.data()), pnl.size(), seen);
}

TEST(CompletionRate, LinesOfThePictureList) {
    struct Case {
        const char* name;
        std::string pnl;
        long long found, lines;
    } cases[] = {
        {"line feeds", "bg01\nbg02\nbg03\n", 2, 3},
        {"carriage returns and line feeds", "bg01\r\nbg02\r\nbg03\r\n", 2, 3},
        {"a last line without its feed", "bg01\nbg02\nbg03", 2, 3},
        {"empty lines are pictures", "bg01\n\n\nbg03\n", 1, 4},
        {"letter case aside", "BG01\nBg02\n", 2, 2},
        {"empty", "", 0, 0},
        {"one line feed", "\n", 0, 1},
        {"a carriage return of its own stays", "bg01\r\r\n", 0, 1},
    };
    for (const Case& c : cases) {
        // The same two names are seen in all cases, so "bg03" and empty lines add to the lines but
        // not to those found.
        const PictureCount n = Count(c.pnl, {"bg01", "bg02"});
        EXPECT_EQ(n.nFound, c.found) << c.name;
        EXPECT_EQ(n.nLines, c.lines) << c.name;
    }
    // Without images seen no line is counted.
    EXPECT_EQ(Count("bg01\nbg02\n", {}).nLines, 0);
    // A double-byte name matches with its trail bytes untouched.
    EXPECT_EQ(Count("\x83X\x82" "A\n", {"\x83x\x82" "a"}).nFound, 0);
    // The single-byte letters match in either case, while the double-byte character is the same on
    // both sides.
    EXPECT_EQ(Count("AB\x83X\n", {"ab\x83X"}).nFound, 1);
}

// The percentage in integers: where the Part's floating-point form truncates 28.999... to 28,
// this gives 29.
TEST(CompletionRate, WholePercentageWithItsEnds) {
    struct Case {
        long long found, lines;
        int rate;
        const char* text;
    } cases[] = {
        {1, 300, 1, "  1"},    {299, 300, 99, " 99"}, {300, 300, 100, "100"}, {150, 300, 50, " 50"},
        {0, 300, 0, "  0"},    {0, 0, 0, "  0"},      {29, 100, 29, " 29"},   {57, 100, 57, " 57"},
        {1, 100000, 1, "  1"}, {99999, 100000, 99, " 99"},
    };
    // The ends are kept for the exact cases: 1 of 100000 already gives 1, and 99999 of 100000
    // still gives 99. An empty list gives 0 without a division by zero.
    for (const Case& c : cases) {
        const int rate = CompletionRate(PictureCount{c.found, c.lines});
        EXPECT_EQ(rate, c.rate) << c.found << "/" << c.lines;
        EXPECT_EQ(FormatCompletionRate(rate), CString(c.text) + "\x81\x93");
    }
}

}  // namespace
}  // namespace tessel::test
