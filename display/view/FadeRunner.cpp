// The fade runner: from black, white, grey, blocks or the old picture to the new one (show), or
// from the old picture out to them (clear), the level following the clock.
#include "display/PixelEffects.h"
#include "display/Surfaces.h"
#include "display/Transitions.h"
#include "display/view/Display.h"
#include "display/view/EffectLoop.h"
#include "display/view/ScreenTransitions.h"
#include "host/VornithView.h"
#include "script/Opcodes.h"
#include "script/ScriptLine.h"
#include "script/view/Queries.h"

namespace {

bool PrimaryLost(CVornithView& v) {
    const SurfacePtr& primary = v.m_display.m_pPrimary;
    return primary && primary->IsLost() != DD_OK;
}

}  // namespace

int RunFadeEffect(CVornithView& v, const CScriptLine& line, int nType, float fFrames) {
    CScene& scene = *v.m_scene.m_pDrawScene;
    const bool clearing = line.m_nOpcode == OP_CLEAR;
    SurfacePtr drawing, other;
    CreateOffscreenSurface(&drawing, 640, 480);
    CreateOffscreenSurface(&other, 640, 480);
    if (nType == TR_CROSSFADE && other) CopySurface(other, scene.m_pComposeSurface);
    if (clearing) {
        // The composition keeps the old picture: clear fades out of it.
        scene.ClearBG();
        scene.m_strBGName.Empty();
    } else {
        scene.Compose(0, -1);
    }
    if (other) {
        if (nType == TR_BLACK) FillSurface(other, RGB(0, 0, 0));
        if (nType == TR_WHITE) FillSurface(other, RGB(255, 255, 255));
        if (nType == TR_GRAY) {
            CopySurface(other, scene.m_pComposeSurface);
            GraySurface(other);
        }
    }

    if (drawing && other && scene.m_pComposeSurface && !EffectSkipped(v)) {
        CEffectLoop loop(v, TransitionSpan(v, fFrames));
        while (loop.Next()) {
            // A lost primary ends the steps; the closing present rebuilds the display.
            if (IsSkipKeyHeld(v) || PrimaryLost(v)) break;
            double x = loop.Progress() * 255.0;
            if (clearing) x = 255.0 - x;
            const SurfacePtr& composed = scene.m_pComposeSurface;
            if (nType == TR_MOSAIC)
                MosaicSurface(drawing, composed, static_cast<int>(x * 100.0 / 255.0 / 15.0) * 15);
            else if (nType == TR_CROSSFADE)
                CrossFade(drawing, other, composed, static_cast<int>(x));
            else
                CrossFade(drawing, composed, other, static_cast<int>(255.0 - x));
            loop.Show(drawing);
        }
        if (loop.ShutDown()) return -1;
    }
    // Also after steps that ended early, so that clear always leaves the emptied scene shown.
    scene.Compose(0, -1);
    PresentScreen(v);
    return 0;
}
