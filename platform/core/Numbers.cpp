/*
 * Accumulates digits in a long long and stops at the limit, so no length of input overflows.
 */
#include "platform/core/Numbers.h"

#include <climits>

int ParseAtoi(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long value = 0;
    // The negative range reaches one further: "2147483648" gives 2147483647, "-2147483648" stays
    // exact.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value >= limit) {
            value = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}
