/*
 * Runs the clock and the stops of a timed screen effect for the loop that draws it. The caller
 * asks Next or NextStep before a pass and ends the pass with a Show or Pump call. Two flags carry
 * the stops between these calls: a shutdown is noticed when the next pass is asked for, a refused
 * present or a rebuilt display once a pass has been shown or pumped.
 */
#include "display/view/EffectLoop.h"

#include "display/Transitions.h"
#include "display/view/Display.h"
#include "host/VornithView.h"
#include "platform/msg/Clock.h"
#include "platform/msg/Window.h"
#include "script/view/Queries.h"

namespace {

constexpr RECT kScreen{0, 0, 640, 480};
constexpr UINT kShortestSpan = 100;

}  // namespace

CEffectLoop::CEffectLoop(CVornithView& v, UINT nMilliseconds)
    : m_v(v),
      m_dwStart(GetTickCount()),
      m_dwSpan(nMilliseconds == 0 ? kShortestSpan : nMilliseconds),
      m_dwNow(m_dwStart),
      m_pDisplayAtStart(v.m_display.m_pComposeSurface) {}

bool CEffectLoop::StillGoing() {
    if (m_bShutDown) return false;
    if (EffectStopsForShutdown()) {
        m_bShutDown = true;
        return false;
    }
    return !m_bEnded;
}

bool CEffectLoop::Next() {
    if (!StillGoing()) return false;
    m_dwNow = GetTickCount();
    return m_dwNow - m_dwStart < m_dwSpan;
}

bool CEffectLoop::NextStep() { return StillGoing(); }

bool CEffectLoop::DisplayRebuilt() const {
    const SurfacePtr compose = m_v.m_display.m_pComposeSurface;
    // The weak pointer does not keep the starting surface alive: once that is released it locks to
    // null, which differs from the new surface. A missing composition surface counts as rebuilt
    // too.
    return !compose || m_pDisplayAtStart.lock() != compose;
}

void CEffectLoop::AfterMessage() {
    if (DisplayRebuilt()) m_bEnded = true;
}

void CEffectLoop::Show(const SurfacePtr& pPicture) {
    if (PresentBackBuffer(m_v, pPicture, kScreen) != 0) m_bEnded = true;
    PumpOneMessage();
    AfterMessage();
}

void CEffectLoop::ShowUnpumped(const SurfacePtr& pPicture) {
    if (PresentBackBuffer(m_v, pPicture, kScreen) != 0) m_bEnded = true;
    PaceUnpumpedStep();
}

void CEffectLoop::Pump() {
    PumpOneMessage();
    AfterMessage();
}

bool EffectSkipped(CVornithView& v) { return IsSkipKeyHeld(v) && v.m_host.m_nAutoEffect != 1; }

UINT TransitionSpan(CVornithView& v, float fFrames) { return SkipScaled(v, FramesToMilliseconds(fFrames)); }
