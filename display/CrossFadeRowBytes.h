#pragma once
// One row of bytes cross-faded at level l (0..256): every byte becomes a + floor((b - a) * l / 256),
// as (a * (256 - l) + b * l) >> 8. With bClearFourth every fourth byte (X of a 32-bit pixel, the
// row starting at a pixel) becomes 0 instead. d may be a or b.
#include "platform/core/Types.h"

void CrossFadeRowBytes(BYTE* d, const BYTE* a, const BYTE* b, int n, unsigned l, bool bClearFourth);

// The instruction sets the row has a form for, so that tests can run each one the processor has.
enum class RowIsa { scalar, ssse3, avx2 };
bool RowIsaSupported(RowIsa isa);
void CrossFadeRowBytesWith(RowIsa isa, BYTE* d, const BYTE* a, const BYTE* b, int n, unsigned l, bool bClearFourth);
