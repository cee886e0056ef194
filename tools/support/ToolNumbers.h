#pragma once
// Numbers given on the tools' command lines: a whole decimal number inside its range, or refused.
#include <string_view>

// False for anything but the whole text as a decimal integer from nMin to nMax (no spaces, no
// trailing text, nothing that wraps).
bool ParseToolInt(std::string_view text, int nMin, int nMax, int& value);
