// The heads-up display over the view: arrow pad, guide picture, animations, pop-up, walker,
// gauge and direction arrow.
#include "display/Surfaces.h"
#include "townmap/MapGeometry.h"
#include "townmap/MapWalk.h"

namespace {

// A missing picture counts as 0 x 0, which leads to an empty source rectangle that KeyedBlt skips,
// so callers need no null check of their own.
SIZE SizeOf(const SurfacePtr& pSurface) { return pSurface ? SIZE{pSurface->Width(), pSurface->Height()} : SIZE{}; }

void KeyedBlt(const SurfacePtr& pTarget, const RECT& rcDest, const SurfacePtr& pSource, const RECT& rcSource) {
    if (!pTarget || !pSource || IsRectEmpty(&rcDest) || IsRectEmpty(&rcSource)) return;
    // The source's colour key is left out of the copy, so the view shows through around each
    // piece.
    pTarget->Blt(&rcDest, pSource, &rcSource, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
}

}  // namespace

void CMapWalk::DrawArrowPad(const SurfacePtr& pTarget) {
    const SIZE pad = SizeOf(m_pArrowPad);
    KeyedBlt(pTarget, ArrowPadRect(ScreenSize(), pad), m_pArrowPad, RECT{0, 0, pad.cx, pad.cy});
}

void CMapWalk::DrawWalker(const SurfacePtr& pTarget, int nColumn) {
    const SIZE sheet = SizeOf(m_pWalkerSheet);
    // The column is the walking step, 0 when standing, while m_nSpriteRow picks the row of the
    // sheet.
    KeyedBlt(pTarget, WalkerDestRect(ScreenSize(), sheet), m_pWalkerSheet, WalkerSourceRect(sheet, nColumn, m_nSpriteRow));
}

void CMapWalk::DrawPopup(const SurfacePtr& pTarget) {
    if (m_nPopup == -1) return;
    const SIZE balloon = SizeOf(m_pBalloonSurface);
    KeyedBlt(pTarget, PopupDestRect(balloon), m_pBalloonSurface, PopupSourceRect(balloon, m_nPopup));
}

void CMapWalk::DrawGuide(const SurfacePtr& pTarget, int nWithAnim) {
    if (!m_pGuideSurface || m_nGuideEntry == -1) return;
    const RECT source = GuideSourceRect(m_nGuideEntry);
    pTarget->Blt(&kGuideDestRect, m_pGuideSurface, &source, DDBLT_WAIT, nullptr);
    // DrawMoveAnimation raises m_nAnimNesting while it runs, so a redraw triggered by a message it
    // pumps shows the guide picture without this animation.
    if (m_nAnimNesting == 0 && nWithAnim == 1 && m_pHudAnimA && m_pHudAnimA->IsPlaying()) m_pHudAnimA->Draw(pTarget, 0, 0);
}

BOOL CMapWalk::DrawHud(int nType, int nWithAnim, int, int, int) {
    // Turns and walks draw and present their own frames, and their result is passed on: FALSE
    // means a shutdown began during the animation.
    if (nType == MHT_TURN || nType == MHT_WALK) return DrawMoveAnimation(nType);
    if (nType != MHT_REDRAW) return TRUE;
    DrawView();
    SurfacePtr picture;
    // The display items go onto a copy, so the work surface keeps the bare view that the next move
    // animation fades from.
    DuplicateSurface(&picture, m_pWorkSurface);
    if (!picture) return TRUE;
    // Later items cover earlier ones where they overlap, so the direction arrow ends on top.
    DrawArrowPad(picture);
    DrawGuide(picture, nWithAnim);
    if (m_pHudAnimB && m_pHudAnimB->IsPlaying()) m_pHudAnimB->Draw(picture, 0, 0);
    DrawPopup(picture);
    DrawWalker(picture, 0);
    DrawBar(picture);
    DrawArrow(picture);
    Present(picture);
    return TRUE;
}

void CMapWalk::DrawBar(const SurfacePtr& pTarget) {
    if (!m_bBarVisible) return;
    const SIZE frame = SizeOf(m_pBarFrame);
    KeyedBlt(pTarget, RECT{kBarFramePos.x, kBarFramePos.y, kBarFramePos.x + frame.cx, kBarFramePos.y + frame.cy},
             m_pBarFrame, RECT{0, 0, frame.cx, frame.cy});
    const SIZE gauge = SizeOf(m_pBarGauge);
    // Drawn after the frame so that it lies over it. Both rectangles get their width from the same
    // value, so the gauge is cut off, not squeezed; at 0 the width is 0 and nothing is drawn.
    KeyedBlt(pTarget, BarDestRect(gauge, m_nBarValue), m_pBarGauge, BarSourceRect(gauge, m_nBarValue));
}

void CMapWalk::DrawArrow(const SurfacePtr& pTarget) {
    // The target is a compass direction, so the frame has to be worked out anew from the facing on
    // each draw.
    const int frame = ArrowFrame(m_nArrowTarget, Facing());
    if (frame < 0) return;
    const SIZE arrow = SizeOf(m_pArrowImage);
    KeyedBlt(pTarget, ArrowDestRect(arrow), m_pArrowImage, ArrowSourceRect(arrow, frame));
}

void CMapWalk::Present(const SurfacePtr& pPicture) {
    if (pPicture) Host().PresentPicture(pPicture);
}
