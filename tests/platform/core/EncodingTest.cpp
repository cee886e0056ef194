#include <gtest/gtest.h>

#include "platform/core/Encoding.h"

namespace {

TEST(Encoding, JapaneseTextRoundTrips) {
    // "ＭＳ ゴシック" and a line of kana, kanji and half-width kana.
    const std::string sjisFont = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
    const std::string utf8Font = "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";
    EXPECT_EQ(Cp932ToUtf8(sjisFont), utf8Font);
    EXPECT_EQ(Utf8ToCp932(utf8Font), sjisFont);

    const std::string mixed = "\x90\xdd\x92\xe8 \xb1\xb2 \x83\x5c\x81\x60 abc";  // 設定 ｱｲ ソ～ abc
    EXPECT_EQ(Utf8ToCp932(Cp932ToUtf8(mixed)), mixed);
}

TEST(Encoding, BackslashStaysBackslash) {
    // CP932, not Shift_JIS: 0x5C is the backslash, and the trail byte of "so" is no backslash.
    EXPECT_EQ(Cp932ToUtf8("a\\b"), "a\\b");
    EXPECT_EQ(Cp932ToUtf8("\x83\x5C\\"), "\xE3\x82\xBD\\");
}

TEST(Encoding, BadBytesAreReplacedAndConversionGoesOn) {
    struct Case { std::string in; std::string out; };
    const Case toUtf8[] = {
        {"a\x85\x40z", "a\xEF\xBF\xBDz"},            // an unassigned pair counts as one character
        {"a\x81 z", "a\xEF\xBF\xBD z"},              // a lead byte before a space keeps the space
        {"\x82\xA0\x81", "\xE3\x81\x82\xEF\xBF\xBD"},  // a lead byte cut off at the end
    };
    for (const auto& c : toUtf8) EXPECT_EQ(Cp932ToUtf8(c.in), c.out);
    const Case toCp932[] = {
        {"a\xF0\x9F\x98\x80z", "a?z"},  // an emoji has no CP932 form
        {"a\xC3z", "a?z"},              // a broken UTF-8 sequence keeps the next letter
        {"\xE3\x81\x82\xE3\x81", "\x82\xA0?"},
    };
    for (const auto& c : toCp932) EXPECT_EQ(Utf8ToCp932(c.in), c.out);
}

}  // namespace
