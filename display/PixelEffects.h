#pragma once
// The engine's software effects on locked surfaces: cross-fade, grey, mosaic, masked draw and
// click-map highlight. All work inside every surface they touch.
#include "platform/core/Types.h"
#include "platform/gfx/DDraw.h"

class CDibImage;

// dest := a mixed with b by level / 256; level <= 0 copies a, level >= 255 copies b. The mix is
// floored, but for the plain form at 24 bits, which truncates it toward zero; the fast form is
// chosen by g_bMMX.
void CrossFade(const SurfacePtr& pDest, const SurfacePtr& pA, const SurfacePtr& pB, int nLevel);
void CrossFadeSurfaces(const SurfacePtr& pDest, const SurfacePtr& pA, const SurfacePtr& pB, int nLevel);
void CrossFadeSurfacesMMX(const SurfacePtr& pDest, const SurfacePtr& pA, const SurfacePtr& pB, int nLevel);

// Turns the surface grey in place: the truncated mean of the three channels.
void GraySurface(const SurfacePtr& pSurface);

// Copies the source (when given) over the destination, then pixelates the destination in blocks
// whose size follows the level (0..100; 100 leaves the copy as it is).
void MosaicSurface(const SurfacePtr& pDest, const SurfacePtr& pSource, int nLevel);
// The block side for a level: 20 at 0..9 down to 2 at 90..99, 1 (no change) otherwise.
int MosaicBlockSize(int nLevel);

// Lays the source over the destination through the mask's red channel (0 keeps the destination,
// full takes the source, between mixes them).
void MaskedColorDraw(const SurfacePtr& pDest, const SurfacePtr& pSource, const SurfacePtr& pMask);

// What MaskBlend lays over a target: a picture, its mask and the size to use.
struct MaskBlendLayer {
    SurfacePtr pImage;
    SurfacePtr pMask;
    int nWidth = 0;
    int nHeight = 0;
};
// A floating-point masked draw: the layer image becomes the target's (0, 0)-(width, height)
// mixed with the image by the mask's red, and is then blitted there with its source key.
void MaskBlend(const SurfacePtr& pTarget, const MaskBlendLayer& layer);

// The area index 0..63 of a click-map pixel (red in bits 0-7, green 8-15, blue 16-23).
int ColorToAreaIndex(DWORD dwPixel);
// The click-map colour of area n.
COLORREF AreaColor(int nArea);
// Copies the 2x2 cells whose click-map pixel is area n's colour from the source, nRowOffset
// rows lower, into the destination.
void HighlightArea(const SurfacePtr& pDest, const SurfacePtr& pSource, const CDibImage& clickMap, int nArea,
                   int nRowOffset);
