#pragma once
// The cross-fade arithmetic on locked pictures. Both forms give a + (b - a) * level / 256 per
// channel; they differ in the rounding of that quotient at 24 and 32 bits: the plain form
// truncates toward zero, the fast form takes the floor (so where b < a it can be one lower).
// At 16 bits both take the floor. Both cover the area all three pictures share and write only
// inside it; pictures of another depth than the destination leave it untouched. 16-bit
// channels follow the destination view's masks.
#include "display/PixelView.h"

void CrossFadePixelsPlain(const PixelView& dst, const PixelView& a, const PixelView& b, int nLevel);
void CrossFadePixelsFast(const PixelView& dst, const PixelView& a, const PixelView& b, int nLevel);
