/*
 * Draws one step of a stepped transition by first computing a list of blits and then carrying them
 * out. Stripe types are handed to StripeBlits, while tiles and the shake are worked out here. The
 * tile type reads the shared g_pTileOrder, so a BuildTileOrder call must come before its first
 * step and not between steps.
 */
#include "display/WipeStep.h"

#include <cstdlib>
#include <ctime>

#include "display/Surfaces.h"

int g_pTileOrder[kTileCount];

namespace {

constexpr int kTileWidth = 40, kTileHeight = 30, kTilesAcross = 16;
// At 30 tiles per step the 256 tiles are placed after nine steps: step 8 places the last 16, and
// later steps add nothing.
constexpr int kTilesPerStep = 30;

// The stripe kind each stepped type draws with.
int StripeKind(int nType) {
    switch (nType) {
        case 5: return 0;
        case 6: return 3;
        case 7: return 4;
        case 8: return 5;
        case 9: return 1;
        case 10: return 6;
        case 13: return 2;
        default: return -1;
    }
}

}  // namespace

void BuildTileOrderSeeded(unsigned nSeed) {
    std::vector<int> left(kTileCount);
    for (int i = 0; i < kTileCount; ++i) left[static_cast<size_t>(i)] = i;
    // This reseeds the C library's shared generator, so other callers of rand() continue from this
    // seed.
    std::srand(nSeed);
    for (int i = 0; i < kTileCount; ++i) {
        const size_t pick = static_cast<size_t>(std::rand()) % left.size();
        g_pTileOrder[i] = left[pick];
        // Removing the drawn tile keeps the order free of duplicates, so the run covers the whole
        // grid.
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

void BuildTileOrder() { BuildTileOrderSeeded(static_cast<unsigned>(std::time(nullptr))); }

int ShakeOffset(int nStep) {
    static constexpr int kOffsets[] = {15, -15, 10, -10, 7, -7, 4, -4, 2, -2, 1, -1, 0};
    if (nStep < 0 || nStep >= static_cast<int>(std::size(kOffsets))) return 0;
    return kOffsets[nStep];
}

SurfacePtr ShakePicture(const SurfacePtr& pPicture) {
    SurfacePtr tall;
    if (!pPicture || CreateOffscreenSurface(&tall, pPicture->Width(), pPicture->Height() + 2 * kShakeMargin) != DD_OK)
        return nullptr;
    FillSurface(tall, RGB(0, 0, 0));
    tall->BltFast(0, kShakeMargin, pPicture, nullptr, DDBLTFAST_WAIT);
    return tall;
}

std::vector<WipeBlit> WipeStepBlits(int W, int H, int nType, int nStep, BOOL bReverse, bool* pFillBlack) {
    // The comparison is with exactly 1: another non-zero bReverse does not ask for the black fill.
    if (pFillBlack) *pFillBlack = nType == 10 && bReverse == 1;
    if (const int kind = StripeKind(nType); kind >= 0) return StripeBlits(W, H, kind, nStep);
    std::vector<WipeBlit> out;
    const RECT bounds{0, 0, W, H};
    if (nType == 12) {
        for (int i = 0; i < kTilesPerStep; ++i) {
            const long long index = static_cast<long long>(nStep) * kTilesPerStep + i;
            if (index < 0 || index >= kTileCount) continue;
            const int t = g_pTileOrder[index];
            // Tile numbers run row by row: tile 17 is column 1, row 1, the rectangle (40, 30)-(80,
            // 60).
            const RECT tile{(t % kTilesAcross) * kTileWidth, (t / kTilesAcross) * kTileHeight,
                            (t % kTilesAcross) * kTileWidth + kTileWidth, (t / kTilesAcross) * kTileHeight + kTileHeight};
            RECT clipped;
            if (IntersectRect(&clipped, &tile, &bounds)) out.push_back(WipeBlit{clipped, 1, clipped});
        }
    } else if (nType == 21) {
        // Offsets stay within +15 and -15, so top runs from 0 to 30 and the window stays inside
        // the picture with its margins.
        const int top = kShakeMargin + ShakeOffset(nStep);
        out.push_back(WipeBlit{bounds, 2, RECT{0, top, W, top + H}});
    }
    return out;
}

void DrawWipeStep(const SurfacePtr& pTarget, const SurfacePtr& pOld, const SurfacePtr& pNew, int nType, int nStep,
                  BOOL bReverse) {
    if (!pTarget) return;
    bool fillBlack = false;
    const std::vector<WipeBlit> blits =
        WipeStepBlits(pTarget->Width(), pTarget->Height(), nType, nStep, bReverse, &fillBlack);
    if (fillBlack) FillSurface(pTarget, RGB(0, 0, 0));
    // Entry 0 is a null filler so that source numbers 1 and 2 index the array directly.
    const SurfacePtr sources[3] = {nullptr, pNew, pOld};
    for (const WipeBlit& b : blits) {
        const SurfacePtr& src = sources[b.nSource];
        if (!src) continue;
        // A rectangle outside the source (a shake of a picture without its margins) draws nothing.
        pTarget->Blt(&b.rcDest, src, &b.rcSource, DDBLT_WAIT, nullptr);
    }
}
