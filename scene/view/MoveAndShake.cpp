// The Move picture's scroll and the screen shake: timed loops that show a work surface directly
// and let no message through. The scroll, which may last as long as the script asks, stops at its
// next step once the view begins to close, as the effect loops do.
#include <algorithm>
#include <cmath>

#include "display/Surfaces.h"
#include "display/Transitions.h"
#include "display/WipeStep.h"
#include "display/view/Display.h"
#include "display/view/MessageWindow.h"
#include "host/VornithView.h"
#include "platform/gfx/DDraw.h"
#include "platform/msg/Clock.h"
#include "scene/view/SceneCommands.h"
#include "script/ScriptLine.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"

namespace {

constexpr RECT kScreen{0, 0, 640, 480};
constexpr int kShakeSteps = 12;
constexpr int kScrollTotal = 400;

UINT EffectDuration(UINT ms) { return ms == 0 ? 100 : ms; }

// The window's top-left corner kept inside the picture: what is drawn. The scene keeps the
// corner the script asked for.
POINT InsidePicture(const SurfacePtr& picture, int x, int y) {
    return POINT{std::clamp(x, 0, picture->Width() - kScreen.right), std::clamp(y, 0, picture->Height() - kScreen.bottom)};
}

}  // namespace

int CmdMoveScroll(CVornithView& v, const CScriptLine& line) {
    CScene& scene = *v.m_scene.m_pDrawScene;
    CDisplayPart& d = v.m_display;
    v.m_text.m_bChoiceBoxActive = FALSE;
    v.m_text.m_bMsgWindowShown = FALSE;
    const UINT duration = SkipScaled(v, static_cast<long long>(EvalValue(v, line.m_astrExpr[2]) * 16.667));
    const int x = EvalValue(v, line.m_astrExpr[0]), y = EvalValue(v, line.m_astrExpr[1]);
    // A game load brings the picture's name and window back but not the image.
    if (!scene.m_pMoveSurface && !scene.m_strMoveName.IsEmpty()) {
        const POINT keep{scene.m_nMoveX, scene.m_nMoveY};
        scene.SetMovePicture(scene.m_strMoveName, keep.x, keep.y);
    }
    const SurfacePtr picture = scene.m_pMoveSurface;
    const SurfacePtr work = d.m_pWorkSurface[1];
    // Without a picture at least a screen large (or a work surface) there is nothing to scroll:
    // the window only moves.
    if (!picture || !work || picture->Width() < kScreen.right || picture->Height() < kScreen.bottom) {
        scene.m_nMoveX = x;
        scene.m_nMoveY = y;
        PresentScreen(v);
        NextLine(v);
        return 0;
    }
    const POINT from = InsidePicture(picture, scene.m_nMoveX, scene.m_nMoveY), to = InsidePicture(picture, x, y);
    const DWORD start = GetTickCount(), span = EffectDuration(duration);
    for (DWORD now = start; now - start < span; now = GetTickCount()) {
        if (EffectStopsForShutdown()) return -1;
        const float progress = static_cast<float>(static_cast<double>(now - start) / span * kScrollTotal);
        MoveBlit(work, picture, from.x, from.y, to.x, to.y, progress, kScrollTotal);
        PresentBackBuffer(v, work, kScreen);
        PaceUnpumpedStep();
    }
    MoveBlit(work, picture, from.x, from.y, to.x, to.y, 1.0f, 1);
    PresentBackBuffer(v, work, kScreen);
    scene.m_nMoveX = x;
    scene.m_nMoveY = y;
    if (scene.m_pPresentSurface) CopySurface(scene.m_pPresentSurface, work);
    PresentScreen(v);
    NextLine(v);
    return 0;
}

int CmdScreenShake(CVornithView& v, const CScriptLine& line) {
    CScene* shown = v.m_scene.m_pDisplayScene;
    const SurfacePtr work = v.m_display.m_pWorkSurface[1];
    SurfacePtr tall = shown && work ? ShakePicture(shown->m_pPresentSurface) : nullptr;
    if (!tall) {
        NextLine(v);
        return 0;
    }
    CopySurface(work, shown->m_pPresentSurface);
    if (EvalValue(v, line.m_astrExpr[0]) == 1) {
        DrawMessageWindow(v, tall, kShakeMargin);
        DrawMessageWindow(v, work, kShakeMargin);
    }
    const DWORD start = GetTickCount(), span = EffectDuration(SkipScaled(v, 600));
    int step = 0;
    for (DWORD now = start; now - start < span; now = GetTickCount()) {
        const double due = static_cast<double>(now - start) / span * kShakeSteps;
        step = static_cast<int>(std::min(due, static_cast<double>(step + 1)));
        DrawWipeStep(work, tall, tall, TR_SHAKE, step, FALSE);
        PresentBackBuffer(v, work, kScreen);
        PaceUnpumpedStep();
    }
    tall.reset();
    PresentScreen(v);
    NextLine(v);
    return 0;
}
