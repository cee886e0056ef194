#include <algorithm>

#include "display/CrossFadePixels.h"
#include "display/PixelEffects.h"
#include "display/PixelFormat.h"
#include "display/SurfaceLock.h"
#include "display/Surfaces.h"

namespace {

using Kernel = void (*)(const PixelView&, const PixelView&, const PixelView&, int);

void Fade(const SurfacePtr& pDest, const SurfacePtr& pA, const SurfacePtr& pB, int nLevel, Kernel kernel) {
    if (!pDest || !pA || !pB) return;
    if (nLevel <= 0) {
        CopySurface(pDest, pA);
        return;
    }
    if (nLevel >= 255) {
        CopySurface(pDest, pB);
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

void CrossFadeSurfacesMMX(const SurfacePtr& pDest, const SurfacePtr& pA, const SurfacePtr& pB, int nLevel) {
    Fade(pDest, pA, pB, nLevel, CrossFadePixelsFast);
}
