// show puts the drawing scene on the screen and clear empties its background and shows the
// result, each at once or through one of the transition runners.
#include "display/Transitions.h"
#include "display/view/Display.h"
#include "display/view/MessageWindow.h"
#include "display/view/ScreenTransitions.h"
#include "host/EngineGlobals.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "script/ScriptLine.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"

namespace {

// The second expression when the line has exactly two.
float FramesOf(CVornithView& v, const CScriptLine& line) {
    if (line.m_nExprCount != 2) return static_cast<float>(kDefaultTransitionFrames);
    return static_cast<float>(EvalValue(v, line.m_astrExpr[1]));
}

// The type's runner. Animation ticks would recompose the drawing scene and present between the
// steps, so the animation timers rest while it runs; they start again unless novel mode or a
// present mode holds them. -1 when the view began closing.
int RunTransition(CVornithView& v, const CScriptLine& line, int nType, float fFrames) {
    StopAnimTimers(v);
    int result = 0;
    switch (RunnerOfType(nType)) {
        case TransitionRunner::Fade: result = RunFadeEffect(v, line, nType, fFrames); break;
        case TransitionRunner::Band: result = RunBlendEffect(v, line, nType, fFrames); break;
        default: result = RunWipeEffect(v, line, nType, fFrames); break;
    }
    if (result < 0 && g_nGameState == GS_CLOSING) return -1;
    if (!v.m_text.m_bNovelMode && v.m_scene.m_pDrawScene->m_nPresentMode == PM_NORMAL) RestartAnimTimers(v);
    return 0;
}

}  // namespace

int CmdShowScreen(CVornithView& v, const CScriptLine& line) {
    CTextPart& t = v.m_text;
    t.m_bChoiceBoxActive = FALSE;
    t.m_bMsgWindowShown = FALSE;
    const int type = EvalValue(v, line.m_astrExpr[0]);
    const float frames = FramesOf(v, line);
    StopTimer(v, TMR_BG_ANIM);
    CScene* scene = v.m_scene.m_pDrawScene;
    if (!scene) {
        NextLine(v);
        return 0;
    }
    if (type == TR_NONE) {
        scene->Compose(0, -1);
        if (!v.m_scene.m_bHoldDrawing) PresentScreen(v);
    } else if (RunTransition(v, line, type, frames) < 0) {
        return -1;
    }
    StartBGAnim(v);
    UpdateMessageWindowBack(v);
    NextLine(v);
    return 0;
}

int CmdClearScreen(CVornithView& v, const CScriptLine& line) {
    CTextPart& t = v.m_text;
    const float frames = FramesOf(v, line);
    const int type = EvalValue(v, line.m_astrExpr[0]);
    t.m_bMsgWindowShown = FALSE;
    // The novel text goes with the picture until new text comes.
    t.m_bNovelTextHidden = t.m_bNovelMode;
    if (CScene* shown = v.m_scene.m_pDisplayScene; shown && shown->m_animBG.m_bPlaying) {
        StopTimer(v, TMR_BG_ANIM);
        shown->m_animBG.m_bPlaying = FALSE;
    }
    CScene* scene = v.m_scene.m_pDrawScene;
    if (!scene) {
        NextLine(v);
        return 0;
    }
    scene->m_strBGName.Empty();
    scene->ClearBG();
    if (type == TR_NONE) {
        scene->Compose(0, -1);
        PresentScreen(v);
    } else if (RunTransition(v, line, type, frames) < 0) {
        return -1;
    }
    UpdateMessageWindowBack(v);
    NextLine(v);
    return 0;
}
