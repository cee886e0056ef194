// The turn and walk animations: the old view cross-fades into the new one over 333 ms (100 ms
// while skipping) with the HUD drawn over every frame, letting one window message through a
// frame.
#include "display/PixelEffects.h"
#include "display/Surfaces.h"
#include "townmap/MapGeometry.h"
#include "townmap/MapWalk.h"

namespace {

constexpr int kMoveDuration = 333;
constexpr int kSkippedDuration = 100;
constexpr DWORD kStepSettle = 55;

// The part of the first frame of player A inside the picture, as kept before a turn.
RECT ClippedToView(RECT rc) {
    if (rc.left < 0) rc.left = 0;
    if (rc.top < 0) rc.top = 0;
    if (rc.right > kMapViewWidth) rc.right = kMapViewWidth;
    if (rc.bottom > kMapViewHeight) rc.bottom = kMapViewHeight;
    return rc;
}

// Counts the animation in for as long as it runs.
class AnimationScope {
public:
    AnimationScope(int& nNesting, BOOL& bBusy) : m_nNesting(nNesting), m_bBusy(bBusy) { ++m_nNesting; }
    ~AnimationScope() {
        m_bBusy = FALSE;
        --m_nNesting;
    }
    AnimationScope(const AnimationScope&) = delete;
    AnimationScope& operator=(const AnimationScope&) = delete;

private:
    int& m_nNesting;
    BOOL& m_bBusy;
};

}  // namespace

BOOL CMapWalk::DrawMoveAnimation(int nType) {
    if (!m_pWorkSurface || !m_pOldView || !m_pNewView) return TRUE;
    AnimationScope scope(m_nAnimNesting, m_bBusy);
    ++m_nAnimStarts;
    CMapWalkHost& host = Host();
    SurfacePtr frame;
    if (CreateOffscreenSurface(&frame, kMapViewWidth, kMapViewHeight) != DD_OK) return TRUE;
    CopySurface(m_pOldView, m_pWorkSurface);
    FillSurface(m_pNewView, kMapMagenta);
    DrawView();
    if (nType == MHT_TURN) CopySurface(m_pNewView, m_pWorkSurface);
    const SurfacePtr newView = nType == MHT_TURN ? m_pNewView : m_pWorkSurface;

    int duration = ScaleDuration(kMoveDuration);
    if (duration == 0) duration = kSkippedDuration;
    m_bBusy = TRUE;

    // While a guide entry is shown, the area of player A's first frame stays as it was before
    // the turn.
    SurfacePtr steady;
    RECT steadyRect{};
    if (nType == MHT_TURN && m_nGuideEntry != -1 && m_pHudAnimA && m_pOldView) {
        steadyRect = ClippedToView(m_pHudAnimA->GetFirstFrameRect());
        if (!IsRectEmpty(&steadyRect) &&
            CreateOffscreenSurface(&steady, steadyRect.right - steadyRect.left, steadyRect.bottom - steadyRect.top) == DD_OK)
            steady->Blt(nullptr, m_pOldView, &steadyRect, DDBLT_WAIT, nullptr);
    }

    const DWORD start = host.GetTime();
    for (;;) {
        if (host.IsShuttingDown()) return FALSE;
        const DWORD elapsed = host.GetTime() - start;
        if (elapsed >= static_cast<DWORD>(duration) || m_nAnimNesting > 1) break;
        const int level = FadeLevel(elapsed, static_cast<DWORD>(duration));
        CrossFade(frame, m_pOldView, newView, level);
        const int startsBefore = m_nAnimStarts;
        host.PumpMessage();
        if (host.IsShuttingDown()) return FALSE;
        // Another animation ran inside this frame and has shown the newest view: this one ends
        // without showing its stale frame.
        if (m_nAnimStarts != startsBefore) break;
        DrawArrowPad(frame);
        if (nType == MHT_TURN) {
            DrawWalker(frame, 0);
            if (steady) frame->Blt(&steadyRect, steady, nullptr, DDBLT_WAIT, nullptr);
        } else {
            DrawWalker(frame, WalkerStepColumn(level, m_nFoot));
        }
        DrawBar(frame);
        Present(frame);
    }

    // The fade never reaches full level inside the loop: the last frame is the new view, as the
    // work surface holds it (also after an animation that ran inside this one).
    if (nType == MHT_WALK) host.Wait(kStepSettle);
    CopySurface(frame, m_pWorkSurface);
    DrawArrowPad(frame);
    DrawWalker(frame, 0);
    DrawBar(frame);
    Present(frame);
    if (nType == MHT_WALK) m_nFoot ^= 1;
    return TRUE;
}
