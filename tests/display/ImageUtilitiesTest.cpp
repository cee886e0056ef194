/*
 * Checks the number, name and string helpers on fixed values, and text measuring on a memory
 * device context.
 */
#include <gtest/gtest.h>

#include "display/ImageUtilities.h"

TEST(ImageUtilities, NumbersAndNames) {
    EXPECT_EQ(IntToString(-12), "-12");
    EXPECT_EQ(ToFullWidthNumerals(0), "\x82\x4f");
    // The minus sign is dropped. Each digit is the byte 82 followed by 4F plus the digit, in hex.
    EXPECT_EQ(ToFullWidthNumerals(-12), "\x82\x50\x82\x51");
    EXPECT_EQ(ToFullWidthNumerals(907), "\x82\x58\x82\x4f\x82\x56");
    EXPECT_EQ(VarKindFromName("@a"), 4);
    EXPECT_EQ(VarKindFromName("#f"), 1);
    EXPECT_EQ(VarKindFromName("$s"), 16);
    EXPECT_EQ(VarKindFromName("A"), 16);
    EXPECT_EQ(VarKindFromName(""), 16);
    EXPECT_EQ(TrimString(" \tab c\r\n"), "ab c");
    int a = 1, b = 2;
    SwapInts(&a, &b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST(ImageUtilities, MeasureTextGrowsWithTheText) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(dc);
    const SIZE one = MeasureText(dc, "A"), two = MeasureText(dc, "AA"), lines = MeasureText(dc, "A\r\nA");
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(one.cy, 0);
    EXPECT_EQ(two.cx, 2 * one.cx);
    // CR LF counts as one line break, giving two lines.
    EXPECT_EQ(lines.cy, 2 * one.cy);
    DeleteDC(dc);
}
