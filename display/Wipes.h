#pragma once
// The stepped wipes of screen transitions, drawn with plain blits: gradient bands over eight
// intermediate pictures, and stripes, dots, slides, push and centre opening between two.
#include <vector>

#include "platform/core/Types.h"
#include "platform/gfx/DDraw.h"

// One blit of a wipe step: a rectangle of source `nSource` (an index into the pictures, or 1/2
// for the first and second source of a stripe wipe) onto a rectangle of the destination.
struct WipeBlit {
    RECT rcDest;
    int nSource = 0;
    RECT rcSource;
};

// The blits of one band-wipe step (type 14..20, step 0..19) on a W x H destination, in drawing
// order, already clipped to the destination and without empty ones.
std::vector<WipeBlit> BandWipeBlits(int nWidth, int nHeight, int nType, int nStep);
// The same for a stripe wipe (kind 0..6).
std::vector<WipeBlit> StripeBlits(int nWidth, int nHeight, int nKind, int nStep);

// Pictures: [0], [1] the old picture, [2] 25 % .. [4] 75 % of the way, [5]..[7] the new one.
void BandWipe(const SurfacePtr& pDest, const SurfacePtr* apPictures, int nType, int nStep);
void StripeTransition(const SurfacePtr& pDest, int nKind, int nStep, const SurfacePtr& pFirst,
                      const SurfacePtr& pSecond);
