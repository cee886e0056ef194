#pragma once
// The cross-fade arithmetic on locked pictures. Both forms give a + floor((b - a) * level / 256)
// per channel, but for the plain form at 24 bits, which truncates the quotient toward zero (so
// where b < a it can be one higher). At 32 bits the plain form writes only the colour bits (the
// fourth byte becomes 0), the fast form mixes all four bytes. Both cover the area all three
// pictures share and write only inside it; pictures of another depth than the destination leave
// it untouched. 16- and 32-bit channels of the plain form follow the destination view's masks.
#include "display/PixelView.h"

void CrossFadePixelsPlain(const PixelView& dst, const PixelView& a, const PixelView& b, int nLevel);
void CrossFadePixelsFast(const PixelView& dst, const PixelView& a, const PixelView& b, int nLevel);
