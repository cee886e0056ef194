/*
 * Converts a pause's decimal text to timer milliseconds; text without a leading number gives 0.
 */
#include "text/TextPiece.h"

#include <climits>
#include <cstdlib>

UINT TimedWaitMilliseconds(const CString& strPieceText) {
    const long long value = std::strtoll(strPieceText.c_str(), nullptr, 10);
    if (value <= 0) return 0;
    // Tested before multiplying, since 268435456 x 16 is 2^32 and would become 0 as a UINT.
    constexpr long long kMaxValue = static_cast<long long>(UINT_MAX) / 16;
    return value > kMaxValue ? UINT_MAX : static_cast<UINT>(value * 16);
}
