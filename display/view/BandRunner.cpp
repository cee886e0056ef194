// The band runner: gradient bands of the pictures between the old and the new one sweep over
// the screen in twenty steps, each drawn once and in order.
#include <array>

#include "display/PixelEffects.h"
#include "display/Surfaces.h"
#include "display/Transitions.h"
#include "display/Wipes.h"
#include "display/view/Display.h"
#include "display/view/EffectLoop.h"
#include "display/view/ScreenTransitions.h"
#include "host/VornithView.h"
#include "script/view/Queries.h"

namespace {

constexpr RECT kScreen{0, 0, 640, 480};
constexpr int kBlendStep = 64;  // old, 25 %, 50 %, 75 %, then the new picture

}  // namespace

int RunBlendEffect(CVornithView& v, const CScriptLine&, int nType, float fFrames) {
    CScene& scene = *v.m_scene.m_pDrawScene;
    std::array<SurfacePtr, 8> pictures;
    bool made = scene.m_pComposeSurface != nullptr;
    for (SurfacePtr& p : pictures) made = CreateOffscreenSurface(&p, 640, 480) == DD_OK && made;
    if (made) CopySurface(pictures[0], scene.m_pComposeSurface);
    scene.Compose(0, -1);
    if (made) {
        CopySurface(pictures[7], scene.m_pComposeSurface);
        for (int k = 0; k < 6; ++k) CrossFade(pictures[1 + k], pictures[0], pictures[7], kBlendStep * k);
    }

    const SurfacePtr work = v.m_display.m_pWorkSurface[1];
    bool rebuilt = false;
    if (made && work && !EffectSkipped(v)) {
        CopySurface(work, pictures[0]);
        CEffectLoop loop(v, TransitionSpan(v, fFrames));
        int next = 0;  // the next step to draw: at most one per pass, none before its time
        auto draw = [&] {
            BandWipe(work, pictures.data(), nType, next++);
            loop.Show(work);
        };
        while (loop.Next()) {
            if (IsSkipKeyHeld(v)) break;
            if (next < kBandSteps && loop.Progress() * kBandSteps >= next)
                draw();
            else
                loop.Pump();
        }
        while (next < kBandSteps && loop.NextStep()) draw();
        if (loop.ShutDown()) return -1;
        rebuilt = loop.DisplayRebuilt();
    }
    if (made && !rebuilt) PresentBackBuffer(v, pictures[7], kScreen);
    scene.Compose(0, -1);
    PresentScreen(v);
    return 0;
}
