/*
 * Parses a whole decimal argument, leaving value untouched unless both the full text and the range
 * check out.
 */
#include "tools/support/ToolNumbers.h"

#include <charconv>

bool ParseToolInt(std::string_view text, int nMin, int nMax, int& value) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || v < nMin || v > nMax) return false;
    value = static_cast<int>(v);
    return true;
}
