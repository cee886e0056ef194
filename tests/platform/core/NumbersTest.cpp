/*
 * Checks ParseAtoi on signs, white space, stray characters and null, and on numbers too large for
 * int, which give the nearest limit.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/core/Numbers.h"

namespace {

TEST(ParseAtoi, ReadsLikeTheRuntime) {
    struct Case { const char* text; int value; };
    // Reading stops at the first character that does not fit: "12.9" gives 12.
    const Case cases[] = {
        {"42", 42},          {"  \t-17abc", -17}, {"+8", 8},           {"", 0},
        {"abc", 0},          {"- 5", 0},          {"007", 7},          {"12.9", 12},
        {"2147483647", INT_MAX},   {"2147483648", INT_MAX},   {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},  {"-2147483649", INT_MIN},  {"-99999999999999999999", INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseAtoi(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ParseAtoi(nullptr), 0);
}

}  // namespace
