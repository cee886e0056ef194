// The first-person view: panorama, ground and, for four depths, road, openings and front walls
// chosen from the cells around the walker, then the near frame.
#include "display/PixelEffects.h"
#include "display/Surfaces.h"
#include "townmap/MapGeometry.h"
#include "townmap/MapMessages.h"
#include "townmap/MapWalk.h"

namespace {

bool IsWall(int nKind) { return nKind % 4 == 1; }

// The whole piece stretched into the rectangle; a missing piece draws nothing.
void BlitPiece(const SurfacePtr& pTarget, CGpsImage& piece, const RECT& rc) {
    SurfacePtr surface = piece.GetSurface();
    if (surface) pTarget->Blt(&rc, surface, nullptr, DDBLT_WAIT, nullptr);
}

// Lays the piece through the mask over the target's rectangle, by way of a temporary surface
// of the given size holding what is there.
void DrawMaskedPiece(const SurfacePtr& pTarget, CGpsImage& piece, CGpsImage& mask, const RECT& rc, SIZE size) {
    SurfacePtr surface = piece.GetSurface(), maskSurface = mask.GetSurface();
    if (!surface || !maskSurface || size.cx <= 0 || size.cy <= 0) return;
    SurfacePtr temp;
    if (CreateOffscreenSurface(&temp, size.cx, size.cy) != DD_OK) return;
    if (temp->Blt(nullptr, pTarget, &rc, DDBLT_WAIT, nullptr) != DD_OK) return;
    MaskedColorDraw(temp, surface, maskSurface);
    pTarget->Blt(&rc, temp, nullptr, DDBLT_WAIT, nullptr);
}

}  // namespace

void CMapWalk::DrawPanorama(const SurfacePtr& pTarget) {
    if (!pTarget) return;
    CGpsImage& panorama = m_pieces[GetDrawSet()][MPS_PANORAMA];
    if (SurfacePtr strip = panorama.GetSurface()) {
        const PanoramaSpans spans = ComputePanoramaSpans(m_nHeading & 3, panorama.GetSize().cy);
        for (int i = 0; i < spans.nCount; ++i)
            pTarget->Blt(&spans.rcDest[i], strip, &spans.rcSource[i], DDBLT_WAIT, nullptr);
    }
    // The frame is read again for every draw and let go at once.
    CGpsImage frame;
    frame.Load(kPanoramaFrameName);
    if (SurfacePtr surface = frame.GetSurface()) {
        surface->SetColorKey(DDCKEY_SRCBLT, &g_ckGreen);
        pTarget->Blt(nullptr, surface, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
        surface->SetColorKey(DDCKEY_SRCBLT, nullptr);
    }
    frame.Free();
}

void CMapWalk::DrawView() {
    const SurfacePtr& work = m_pWorkSurface;
    if (!work) return;
    FillSurface(work, kMapMagenta);
    DrawPanorama(work);

    CGpsImage(&set)[kMapPiecesPerSet] = m_pieces[GetDrawSet()];
    const LONG groundHeight = set[MPS_GROUND].GetSize().cy;
    BlitPiece(work, set[MPS_GROUND + (m_nWalkFrame & 3)], RECT{0, kMapViewHeight - groundHeight, kMapViewWidth, kMapViewHeight});

    SIZE road[kMapDepths];
    int side[kMapDepths];
    for (int d = 0; d < kMapDepths; ++d) {
        road[d] = set[MPS_ROAD + d].GetSize();
        side[d] = set[MPS_LEFT_OPEN + d].GetSize().cy;
    }
    const MapDepthRects rects = ComputeDepthRects(road, side);

    int open0 = 0;
    for (int d = 0; d < kMapDepths; ++d) {
        const MapDepthCells cells = GetDepthCells(d);
        if (!IsWall(GetCell(cells.nCentre, 0)))
            DrawMaskedPiece(work, set[MPS_ROAD + d], m_apMasks[d], rects.rcCentre[d], road[d]);
        const int open = (IsWall(GetCell(cells.nLeft, 0)) ? 0 : 1) + (IsWall(GetCell(cells.nRight, 0)) ? 0 : 2);
        if (d == 0) open0 = open;
        if (open == 0) continue;
        if (!IsWall(GetCell(cells.nAhead, 0))) {
            if (open & 1) BlitPiece(work, set[MPS_LEFT_OPEN + d], rects.rcLeft[d]);
            if (open & 2) BlitPiece(work, set[MPS_RIGHT_OPEN + d], rects.rcRight[d]);
            continue;
        }
        if (open == 3) {
            BlitPiece(work, set[MPS_LEFT_WALL + d], rects.rcLeft[d]);
            BlitPiece(work, set[MPS_RIGHT_WALL + d], rects.rcRight[d]);
        } else {
            DrawMaskedPiece(work, set[MPS_FRONT_WALL + d], m_apMasks[d], rects.rcCentre[d], road[d]);
            if (open & 1) BlitPiece(work, set[MPS_LEFT_WALL + d], rects.rcLeft[d]);
            else BlitPiece(work, set[MPS_RIGHT_WALL + d], rects.rcRight[d]);
        }
        break;
    }

    if (IsWall(GetCell(2, 0))) {
        CGpsImage& mask = m_apMasks[kMapNearFrameMask];
        DrawMaskedPiece(work, set[MPS_NEAR_FRAME + open0], mask, BottomCentredRect(mask.GetSize()), mask.GetSize());
    }
}
