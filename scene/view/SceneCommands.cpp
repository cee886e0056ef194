// The scene commands that load layers, choose the virtual VRAMs and hold or freeze the drawing.
#include "display/Surfaces.h"
#include "display/WipeStep.h"
#include "display/view/Display.h"
#include "display/view/MessageWindow.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "scene/view/SceneCommands.h"
#include "script/ScriptLine.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"

namespace {

constexpr int kWipeKind = 6;  // the stepped wipe that chara_del mode 1 draws with
constexpr int kWipeSteps = 10;

CScene& DrawScene(CVornithView& v) { return *v.m_scene.m_pDrawScene; }
BOOL Held(CVornithView& v) { return v.m_scene.m_bHoldDrawing; }

int Done(CVornithView& v) {
    NextLine(v);
    return 0;
}

// The removal wipe of chara_del mode 1: from the picture before to the one after, ten steps
// shown one after another.
void WipeCharacterAway(CVornithView& v) {
    CScene& scene = DrawScene(v);
    SurfacePtr before, work, after;
    DuplicateSurface(&before, scene.m_pPresentSurface);
    DuplicateSurface(&work, scene.m_pPresentSurface);
    scene.Compose(0, -1);
    UpdateMessageWindowBack(v);
    DuplicateSurface(&after, scene.m_pPresentSurface);
    const bool skipped = IsSkipKeyHeld(v) && v.m_host.m_nAutoEffect == 0;
    if (!skipped && before && work && after) {
        for (int step = 0; step < kWipeSteps; ++step) {
            DrawWipeStep(work, before, after, kWipeKind, step, FALSE);
            PresentBackBuffer(v, work, RECT{0, 0, 640, 480});
        }
    }
    PresentScreen(v);
}

}  // namespace

int CmdAnimLoad(CVornithView& v, const CScriptLine& line) {
    DrawScene(v).LoadAnimLayer(line.m_astrArg[0]);
    StopTimer(v, TMR_LAYER_ANIM);
    return Done(v);
}

int CmdAnimPlay(CVornithView& v, const CScriptLine&) {
    CAsqPlayer& layer = DrawScene(v).m_animLayer;
    if (layer.HasFrames()) {
        layer.m_bPlaying = TRUE;
        StartLayerAnim(v);
    }
    return Done(v);
}

int CmdDrawVram(CVornithView& v, const CScriptLine& line) {
    SelectDrawScene(v, EvalValue(v, line.m_astrExpr[0]));
    return Done(v);
}

int CmdHoldOff(CVornithView& v, const CScriptLine&) {
    v.m_scene.m_bHoldDrawing = FALSE;
    return Done(v);
}

int CmdHoldOn(CVornithView& v, const CScriptLine&) {
    v.m_scene.m_bHoldDrawing = TRUE;
    return Done(v);
}

int CmdBG(CVornithView& v, const CScriptLine& line) {
    CScene& scene = DrawScene(v);
    scene.ClearBGSabun();
    scene.LoadBG(line.m_astrArg[0], 1);
    RememberImageName(v, line.m_astrArg[0]);
    StopTimer(v, TMR_BG_ANIM);
    if (!scene.m_strAnimName.IsEmpty()) {
        // The name stays: a rebuild or a load brings the layer back, stopped.
        StopTimer(v, TMR_LAYER_ANIM);
        scene.m_animLayer.ReleaseSurface(1);
    }
    v.m_text.m_bMsgWindowShown = FALSE;
    return Done(v);
}

int CmdSabun(CVornithView& v, const CScriptLine& line) {
    CScene& scene = DrawScene(v);
    scene.AddBGSabun(line.m_astrArg[0]);
    scene.Compose(SL_SABUN, scene.m_nSabunCount - 1);
    return Done(v);
}

int CmdFreezeOff(CVornithView& v, const CScriptLine&) {
    v.m_scene.m_bFreezeDisplay = FALSE;
    NextLine(v);
    PresentScreen(v);
    return 0;
}

int CmdFreezeOn(CVornithView& v, const CScriptLine&) {
    v.m_scene.m_bFreezeDisplay = TRUE;
    return Done(v);
}

int CmdChara(CVornithView& v, const CScriptLine& line) {
    CScene& scene = DrawScene(v);
    if (scene.m_nCharCount >= CScene::kMaxChars) return Done(v);
    // The position is read only when it is the line's one expression.
    const int code = line.m_nExprCount == 1 ? EvalValue(v, line.m_astrExpr[0]) : 0;
    scene.AddCharacter(line.m_astrArg[0], code, 1);
    RememberImageName(v, line.m_astrArg[0]);
    if (!Held(v)) {
        scene.Compose(SL_CHARA, scene.m_nCharCount - 1);
        UpdateMessageWindowBack(v);
    }
    AttachCharaAnim(v, scene.m_nCharCount - 1);
    if (!Held(v)) {
        v.m_text.m_bChoiceBoxActive = FALSE;
        v.m_text.m_bMsgWindowShown = FALSE;
        PresentScreen(v);
    }
    return Done(v);
}

int CmdCharaDel(CVornithView& v, const CScriptLine& line) {
    CScene& scene = DrawScene(v);
    if (scene.m_nCharCount <= 0) return Done(v);
    StopTimer(v, TMR_CHARA_ANIM + scene.m_nCharCount - 1);
    scene.RemoveLastCharacter();
    // After a game load the characters are back but their records are not (the list is not
    // saved): only a record that exists is removed.
    if (!v.m_scene.m_layerAnims.empty()) v.m_scene.m_layerAnims.pop_back();
    const int mode = EvalValue(v, line.m_astrExpr[0]);
    if (mode == 0 && !Held(v)) {
        scene.Compose(0, -1);
        UpdateMessageWindowBack(v);
        PresentScreen(v);
    } else if (mode == 1 && !Held(v)) {
        WipeCharacterAway(v);
    }
    return Done(v);
}

int CmdMove(CVornithView& v, const CScriptLine& line) {
    DrawScene(v).SetMovePicture(line.m_astrArg[0], EvalValue(v, line.m_astrExpr[0]), EvalValue(v, line.m_astrExpr[1]));
    return Done(v);
}

int CmdMoveClear(CVornithView& v, const CScriptLine&) {
    DrawScene(v).ClearMovePicture();
    DrawScene(v).Compose(0, -1);
    return Done(v);
}

int CmdDispVram(CVornithView& v, const CScriptLine& line) {
    SelectDisplayScene(v, EvalValue(v, line.m_astrExpr[0]));
    PresentScreen(v);
    return Done(v);
}
