// The wipe runner: stripes, dots, slide, push, the centre band, tiles and the shake, step by
// step between the old and the new picture. The steps follow the clock but advance at most one
// per pass, and the ones the time left out are drawn after it, so every step shows.
#include <algorithm>
#include <cmath>
#include <utility>

#include "display/Surfaces.h"
#include "display/Transitions.h"
#include "display/WipeStep.h"
#include "display/view/Display.h"
#include "display/view/EffectLoop.h"
#include "display/view/ScreenTransitions.h"
#include "host/VornithView.h"
#include "script/ScriptLine.h"

int RunWipeEffect(CVornithView& v, const CScriptLine& line, int nType, float fFrames) {
    CScene& scene = *v.m_scene.m_pDrawScene;
    const BOOL reverse = IsFadeInOpcode(line.m_nOpcode);
    SurfacePtr drawing, before, after;
    DuplicateSurface(&drawing, scene.m_pComposeSurface);
    // The shake reads its picture with black margins, so that every offset has rows to show.
    if (nType == TR_SHAKE)
        before = ShakePicture(scene.m_pComposeSurface);
    else
        DuplicateSurface(&before, scene.m_pComposeSurface);
    scene.Compose(0, -1);
    DuplicateSurface(&after, scene.m_pComposeSurface);
    // Clear closes the old picture's centre band onto black: the band shrinks.
    const bool closing = nType == TR_CENTER_OPEN && reverse;
    if (closing) std::swap(before, after);
    const int n = WipeStepCount(nType, fFrames);

    if (drawing && before && after && !EffectSkipped(v)) {
        CEffectLoop loop(v, TransitionSpan(v, fFrames));
        auto draw = [&](int step) {
            DrawWipeStep(drawing, before, after, nType, step, reverse);
            loop.Show(drawing);
        };
        double at = 0;  // steps gone, following the clock
        while (loop.Next()) {
            at = std::min(loop.Progress() * n, std::trunc(at) + 1.0);
            // The closing band runs the steps backwards: in the loop from the time left, after it
            // counting down from the steps not yet drawn.
            draw(static_cast<int>(closing ? n - at : at));
        }
        for (int step = static_cast<int>(at); step < n && loop.NextStep(); ++step) draw(closing ? n - step : step);
        if (loop.ShutDown()) return -1;
    }
    // No composition here: the display scene is shown as it is.
    PresentScreen(v);
    return 0;
}
