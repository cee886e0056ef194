/*
 * Checks CString on Shift-JIS text, where the second byte of a character can equal an ASCII letter
 * or a backslash. Case mapping, searching and replacing must therefore step over whole characters,
 * while positions and lengths still count bytes. The remaining tests fix what happens at the
 * edges: slices clamp, searches that miss give -1, and indexes outside the string read as NUL.
 */
#include <gtest/gtest.h>

#include "platform/core/CString.h"

namespace {

// "\x83\x41" (katakana a) has the trail byte 'A'; "\x83\x5C" (katakana so) has the trail byte
// "\"; "\x82\x60" is the full-width letter A.
const char kKanaA[] = "\x83\x41";
const char kKanaSo[] = "\x83\x5C";

TEST(CString, LeadBytesAreTheTwoShiftJisRanges) {
    struct Case { int b; bool lead; };
    // The values straddle both ends of the ranges 0x81 to 0x9F and 0xE0 to 0xFC. Between them,
    // 0xA1 to 0xDF are half-width kana of a single byte.
    const Case cases[] = {{0x00, false}, {0x41, false}, {0x7F, false}, {0x80, false}, {0x81, true},
                          {0x9F, true},  {0xA0, false}, {0xA1, false}, {0xDF, false}, {0xE0, true},
                          {0xFC, true},  {0xFD, false}, {0xFF, false}};
    for (const auto& c : cases) EXPECT_EQ(IsDBCSLeadByte(static_cast<BYTE>(c.b)), c.lead) << std::hex << c.b;
}

TEST(CString, CaseMappingSkipsTrailBytes) {
    struct Case { const char* in; const char* lower; const char* upper; };
    // Some literals are split because a hex escape swallows every hex digit after it: without the
    // break, the letter a would become part of \x61.
    const Case cases[] = {
        {"AB\x83\x41Z.GPS", "ab\x83\x41z.gps", "AB\x83\x41Z.GPS"},
        {"\x83\x61" "a", "\x83\x61" "a", "\x83\x61" "A"},          // trail 'a' stays lower-case
        {"\x82\x60Xy", "\x82\x60xy", "\x82\x60XY"},                 // full-width letters untouched
        {"\xB1" "A", "\xB1" "a", "\xB1" "A"},                       // half-width kana is one byte
        {"X\x83", "x\x83", "X\x83"},                                // a lone lead byte at the end
    };
    for (const auto& c : cases) {
        CString lower(c.in), upper(c.in);
        lower.MakeLower();
        upper.MakeUpper();
        EXPECT_EQ(lower, c.lower) << c.in;
        EXPECT_EQ(upper, c.upper) << c.in;
        EXPECT_EQ(MakeLowerDBCS(c.in), c.lower);
    }
}

TEST(CString, CompareNoCase) {
    struct Case { const char* a; const char* b; int sign; };
    // The second row would compare equal if trail bytes were folded like letters.
    const Case cases[] = {
        {"AutoRun.ACD", "autorun.acd", 0},
        {"\x83\x41", "\x83\x61", -1},  // trail bytes compare exactly: 'A' < 'a'
        {"abc", "ABD", -1},
        {"b", "A", 1},
        {"\x83\x41", "a", 1},          // bytes compare as unsigned
        {"", "", 0},
    };
    for (const auto& c : cases) {
        int r = CString(c.a).CompareNoCase(c.b);
        // Reduces the result to -1, 0 or 1, since only its sign is being tested.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    // With signed chars 0x81 would be negative and sort before 'A'.
    EXPECT_GT(CString("\x81\x40").Compare("A"), 0);
}

TEST(CString, SlicesClampToTheString) {
    CString s("abcdef");
    struct Case { CString got; const char* want; };
    // A negative start becomes 0 without shortening the count, so Mid(-3, 2) still yields two
    // characters. Mid(1, 0x7FFFFFFF) would overflow an int if start and count were simply added.
    const Case cases[] = {
        {s.Mid(2), "cdef"},     {s.Mid(2, 3), "cde"},  {s.Mid(4, 100), "ef"}, {s.Mid(-3, 2), "ab"},
        {s.Mid(6), ""},         {s.Mid(99, 2), ""},    {s.Mid(1, -1), ""},    {s.Mid(1, 0x7FFFFFFF), "bcdef"},
        {s.Left(2), "ab"},      {s.Left(0), ""},       {s.Left(-1), ""},      {s.Left(99), "abcdef"},
        {s.Right(2), "ef"},     {s.Right(0), ""},      {s.Right(-5), ""},     {s.Right(99), "abcdef"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(CString, SearchesNeverMatchTrailBytes) {
    // By byte offset: backslashes at 4 and 7, "so" at 5 and 6, the katakana a at 8 and 9, and the
    // real 'A' at 10.
    CString path = CString("data\\") + kKanaSo + "\\" + kKanaA + "A.gps";  // data\so\aA.gps
    EXPECT_EQ(path.Find('\\'), 4);
    EXPECT_EQ(path.Find('\\', 5), 7);  // not 6, the trail byte of "so"
    EXPECT_EQ(path.ReverseFind('\\'), 7);
    EXPECT_EQ(path.Find('A'), 10);     // not 9, the trail byte of "a"
    EXPECT_EQ(path.Find("\\"), 4);
    EXPECT_EQ(path.Find("A.g"), 10);
    // The earliest match in the text wins, not the first character of the set. Below, a two-byte
    // character in the set matches only as a whole.
    EXPECT_EQ(path.FindOneOf("A\\"), 4);
    EXPECT_EQ(CString(kKanaSo).FindOneOf("\\"), -1);
    EXPECT_EQ(path.FindOneOf(kKanaA), 8);
    EXPECT_EQ(CString(kKanaSo).Find('\\'), -1);
    EXPECT_EQ(CString(kKanaSo).ReverseFind('\\'), -1);

    CString replaced = path;
    EXPECT_EQ(replaced.Replace('\\', '/'), 2);
    EXPECT_EQ(replaced, CString("data/") + kKanaSo + "/" + kKanaA + "A.gps");
    CString text = CString(kKanaA) + "A" + kKanaA;
    // The inserted text contains 'A' again, yet the count is 1: the scan goes on behind the
    // replacement.
    EXPECT_EQ(text.Replace("A", "[A]"), 1);
    EXPECT_EQ(text, CString(kKanaA) + "[A]" + kKanaA);
}

TEST(CString, SearchStartAndMisses) {
    CString s("abcabc");
    // 'b' stands at 1 and 4. A negative start searches from 0, and a start beyond the end finds
    // nothing.
    EXPECT_EQ(s.Find('b', 2), 4);
    EXPECT_EQ(s.Find('b', -7), 1);
    EXPECT_EQ(s.Find('b', 99), -1);
    // The only "ca" begins at 2, before the start position.
    EXPECT_EQ(s.Find("ca", 3), -1);
    EXPECT_EQ(s.Find("abcabcd"), -1);
    EXPECT_EQ(s.Find(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(s.ReverseFind('a'), 3);
    EXPECT_EQ(s.ReverseFind('z'), -1);
}

TEST(CString, FormatAndConcatenation) {
    CString s;
    s.Format("%s%d.sav", "save/", 12);
    EXPECT_EQ(s, "save/12.sav");
    // The precision .2 pads 5 to two digits, and %04X pads to four upper-case hex digits.
    s.Format("%.2d:%04X", 5, 0xBEEF);
    EXPECT_EQ(s, "05:BEEF");
    std::string big(1000, 'x');
    s.Format("<%s>", big.c_str());  // longer than the first try's buffer
    EXPECT_EQ(s.GetLength(), 1002);
    EXPECT_EQ(CString::Formatted("%d%%", 50), "50%");

    CString a("ab");
    a += CString("cd");
    a += 'e';
    a += "f";
    EXPECT_EQ(a, "abcdef");
    EXPECT_EQ("x" + a + 'y', "xabcdefy");
    EXPECT_TRUE("abcdef" == a);
    EXPECT_TRUE("abc" != a);
}

TEST(CString, IndexOutsideReadsNul) {
    CString s("ab");
    EXPECT_EQ(s.GetAt(1), 'b');
    EXPECT_EQ(s.GetAt(2), '\0');
    EXPECT_EQ(s[-1], '\0');
    // A write outside the string is ignored; it neither grows nor pads the text.
    s.SetAt(5, 'x');
    EXPECT_EQ(s, "ab");
}

}  // namespace
