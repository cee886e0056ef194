#pragma once
// The clock and the stops of a timed screen effect: its passes run while its time lasts, each
// shows a finished picture directly and lets one message through. The steps end early when the
// view begins to close (the effect then returns at once), when a present is refused and when a
// message let through rebuilt the display: the effect's own pictures are then of the old display,
// so it goes straight to its closing steps, which draw from the rebuilt surfaces.
#include <memory>

#include "platform/core/Types.h"
#include "platform/gfx/DDraw.h"

class CVornithView;

class CEffectLoop {
public:
    // A duration of 0 runs for 100 ms.
    CEffectLoop(CVornithView& v, UINT nMilliseconds);

    // Before a timed pass: reads the clock; false once the time is up or the steps ended. The
    // time is compared as elapsed time, so a wrapping tick counter neither ends nor stalls it.
    bool Next();
    // Before one of the steps drawn after the time: false once the steps ended.
    bool NextStep();
    // The part of the time gone at the last reading, 0 to below 1.
    double Progress() const { return static_cast<double>(m_dwNow - m_dwStart) / m_dwSpan; }

    // Shows the whole 640x480 picture, then lets one message through (or, unpumped, lets a
    // millisecond pass).
    void Show(const SurfacePtr& pPicture);
    void ShowUnpumped(const SurfacePtr& pPicture);
    // A pass that draws nothing: one message through.
    void Pump();

    // The view is closing: GS_CLOSING is set, and the effect returns -1 without its closing steps.
    bool ShutDown() const { return m_bShutDown; }
    // A message let through rebuilt the display since the effect began.
    bool DisplayRebuilt() const;

private:
    bool StillGoing();
    void AfterMessage();

    CVornithView& m_v;
    DWORD m_dwStart;
    DWORD m_dwSpan;
    DWORD m_dwNow;
    // The view's composition surface when the effect began: every display creation makes a new one.
    std::weak_ptr<CDDSurface> m_pDisplayAtStart;
    bool m_bEnded = false;
    bool m_bShutDown = false;
};

// The runners' skip test: Ctrl held (whatever the script's skip permission) while auto_effect is
// not 1.
bool EffectSkipped(CVornithView& v);
// The duration of frames of a sixtieth of a second, 0 while the player skips effects.
UINT TransitionSpan(CVornithView& v, float fFrames);
