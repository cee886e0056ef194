/*
 * Blends two surfaces into a third by level: the ends are blits, and levels between lock all three
 * and run a pixel kernel. The entry points differ just in the kernel they pass.
 */
#include <algorithm>

#include "display/CrossFadePixels.h"
#include "display/PixelEffects.h"
#include "display/PixelFormat.h"
#include "display/SurfaceLock.h"

namespace {

using Kernel = void (*)(const PixelView&, const PixelView&, const PixelView&, int);

// The ends of a fade are plain copies of the part both surfaces share, so that a taller source
// (a background holding two pictures) still gives its top.
void CopyShared(const SurfacePtr& pDest, const SurfacePtr& pSource) {
    const RECT rc{0, 0, std::min(pDest->Width(), pSource->Width()), std::min(pDest->Height(), pSource->Height())};
    if (rc.right > 0 && rc.bottom > 0) pDest->BltFast(0, 0, pSource, &rc, DDBLTFAST_WAIT);
}

void Fade(const SurfacePtr& pDest, const SurfacePtr& pA, const SurfacePtr& pB, int nLevel, Kernel kernel) {
    if (!pDest || !pA || !pB) return;
    if (nLevel <= 0) {
        CopyShared(pDest, pA);
        return;
    }
    // The kernels divide by 256, so at 255 a channel going from 0 to 255 would stop at 254; the
    // copy gives pB exactly.
    if (nLevel >= 255) {
        CopyShared(pDest, pB);
        return;
    }
    SurfaceLock d(pDest), a(pA, DDLOCK_READONLY), b(pB, DDLOCK_READONLY);
    if (!d.Locked() || !a.Locked() || !b.Locked()) return;
    kernel(d.View(), a.View(), b.View(), nLevel);
}

}  // namespace

void CrossFade(const SurfacePtr& pDest, const SurfacePtr& pA, const SurfacePtr& pB, int nLevel) {
    Fade(pDest, pA, pB, nLevel, g_bMMX ? CrossFadePixelsFast : CrossFadePixelsPlain);
}

void CrossFadeSurfaces(const SurfacePtr& pDest, const SurfacePtr& pA, const SurfacePtr& pB, int nLevel) {
    Fade(pDest, pA, pB, nLevel, CrossFadePixelsPlain);
}

// Differs from the plain kernel at 32 bits by mixing the fourth byte instead of clearing it. At 16
// bits both share the same row code.
void CrossFadeSurfacesMMX(const SurfacePtr& pDest, const SurfacePtr& pA, const SurfacePtr& pB, int nLevel) {
    Fade(pDest, pA, pB, nLevel, CrossFadePixelsFast);
}
