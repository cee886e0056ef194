#pragma once
// Decimal reading shared by the evaluator and the variable store: leading blanks, an optional
// sign, then numerals up to the first other character (no numerals give 0). Values beyond the
// 32-bit range saturate instead of wrapping.
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/core/Types.h"

inline INT32 ParseDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<INT32>::max()} + 1;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit) value = kLimit;
    }
    if (negative) return static_cast<INT32>(-value);
    return static_cast<INT32>(value >= kLimit ? kLimit - 1 : value);
}
