// Regions of the pixels of a DIB that are not the key colour.
#include "display/DibImage.h"
#include "display/RgnDataBuilder.h"

namespace {

constexpr int kRegionStep = 256;

// Adds one rectangle per run of pixels whose key match equals `keyRuns`, row by row.
void CollectRuns(const CDibImage& img, COLORREF crKey, bool keyRuns, CRgnDataBuilder& out) {
    for (int y = 0; y < img.GetHeight(); ++y) {
        int x = 0;
        while (x < img.GetWidth()) {
            while (x < img.GetWidth() && img.IsKeyPixel(x, y, crKey) != keyRuns) ++x;
            const int start = x;
            while (x < img.GetWidth() && img.IsKeyPixel(x, y, crKey) == keyRuns) ++x;
            if (x > start) out.AddRect(start, y, x, y + 1);
        }
    }
}

}  // namespace

HRGN CDibImage::CreateRgnFromRuns(COLORREF crKey) const {
    CRgnDataBuilder builder(kRegionStep);
    if (!IsEmpty()) CollectRuns(*this, crKey, false, builder);
    return builder.CreateRegion();
}

HRGN CDibImage::CreateRgnByExclusion(COLORREF crKey) const {
    HRGN all = CreateRectRgn(0, 0, IsEmpty() ? 0 : GetWidth(), IsEmpty() ? 0 : GetHeight());
    CRgnDataBuilder builder(kRegionStep);
    if (!IsEmpty()) CollectRuns(*this, crKey, true, builder);
    HRGN keyed = builder.CreateRegion();
    if (all && keyed) CombineRgn(all, all, keyed, RGN_DIFF);
    if (keyed) DeleteObject(keyed);
    return all;
}
