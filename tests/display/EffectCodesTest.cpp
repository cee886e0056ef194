/*
 * Checks the mapping between effect numbers 0 to 47 and their three-letter codes, in both
 * directions. Unknown numbers give an empty name and unknown texts give -1.
 */
#include <gtest/gtest.h>

#include <memory>

#include "display/EffectCodes.h"

namespace {

TEST(EffectCodes, NamesAndNumbersMapBothWays) {
    const struct {
        int n;
        const char* code;
    } table[] = {{0, "vma"}, {17, "vmr"}, {18, "vmv"}, {19, "vmw"}, {20, "vmx"}, {21, "vmz"}, {22, "vqq"},
                 {23, "vqr"}, {24, "vqt"}, {25, "vvv"}, {26, "vwa"}, {46, "vwu"}, {47, "vmw"}};
    for (const auto& e : table) EXPECT_STREQ(EffectCodeName(e.n), e.code) << e.n;
    for (int n : {-1, 48, 1000}) EXPECT_TRUE(EffectCodeName(n).IsEmpty()) << n;
    for (int n = 0; n < 48; ++n) {
        const int back = EffectCodeIndex(EffectCodeName(n));
        // Numbers 19 and 47 share the code "vmw", and the lookup returns the lower one.
        EXPECT_EQ(back, n == 47 ? 19 : n) << n;
    }
    EXPECT_EQ(EffectCodeIndex("vmz"), 21);
    EXPECT_EQ(EffectCodeIndex("xmz"), 21);  // the first character is not looked at
    EXPECT_EQ(EffectCodeIndex("vmzzz"), 21);
    EXPECT_EQ(EffectCodeIndex("vmy"), -1);
}

// Texts of every length below three, each in a buffer of exactly its size.
TEST(EffectCodes, ShortTextsAreNotReadPastTheirEnd) {
    for (const char* text : {"", "v", "vm"}) {
        const size_t n = std::char_traits<char>::length(text) + 1;
        // With no spare bytes after the terminator, a memory checker can catch a read of the
        // second or third character beyond a short text.
        auto exact = std::make_unique<char[]>(n);
        std::char_traits<char>::copy(exact.get(), text, n);
        EXPECT_EQ(EffectCodeIndex(exact.get()), -1) << text;
    }
    EXPECT_EQ(EffectCodeIndex(nullptr), -1);
}

}  // namespace
