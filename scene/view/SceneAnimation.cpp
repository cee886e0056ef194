// The animation slots of the drawing scene and the talking animation of the display scene.
#include "scene/view/SceneAnimation.h"

#include "display/view/Display.h"
#include "host/EngineGlobals.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "script/view/Queries.h"

namespace {

// Uses the same layer numbers as CScene::StepAnim. Null stands for no drawing scene or a layer out
// of range.
CAsqPlayer* DrawSceneAnim(CVornithView& v, int layer) {
    CScene* scene = v.m_scene.m_pDrawScene;
    if (!scene) return nullptr;
    if (layer == -1) return &scene->m_animBG;
    if (layer == -2) return &scene->m_animLayer;
    if (layer >= 0 && layer < CScene::kMaxChars) return &scene->m_aChar[static_cast<size_t>(layer)].m_animA;
    return nullptr;
}

// The talking animation: the second animation of the display scene's talking character.
SceneCharacter* TalkCharacter(CVornithView& v) {
    CScene* scene = v.m_scene.m_pDisplayScene;
    const int i = v.m_scene.m_nTalkLayer;
    // The index is checked against the table, not against the characters present, so callers must
    // still ask whether m_animB has a sheet.
    if (!scene || i < 0 || i >= CScene::kMaxChars) return nullptr;
    return &scene->m_aChar[static_cast<size_t>(i)];
}

// Draws over the composed picture without rebuilding the layers beneath. The caller must have
// checked the display scene and its compose surface. The frame's rectangle is moved by m_nX to
// match where it was drawn.
void ShowTalkFrame(CVornithView& v, SceneCharacter& c) {
    CScene* scene = v.m_scene.m_pDisplayScene;
    c.m_animB.Draw(scene->m_pComposeSurface, c.m_nX, 0);
    scene->Present();
    RECT rc = c.m_animB.GetFrameRect();
    OffsetRect(&rc, c.m_nX, 0);
    PresentRect(v, rc);
}

}  // namespace

int StepDrawSceneAnim(CVornithView& v, int layer, RECT* rcChanged, int gameState) {
    *rcChanged = RECT{};
    CScene* scene = v.m_scene.m_pDrawScene;
    if (!scene) return kAnimEnded;
    return scene->StepAnim(layer, rcChanged, gameState);
}

int DrawSceneAnimFirstFrameTime(CVornithView& v, int layer) {
    CAsqPlayer* anim = DrawSceneAnim(v, layer);
    if (!anim || !anim->m_bPlaying || !anim->HasFrames()) return -1;
    return anim->GetFrameTime(0);
}

// Only frame numbers change; nothing is drawn. The background animation keeps its frame, and of
// the second animations only slot 0's goes back.
void RewindDrawSceneAnims(CVornithView& v) {
    CScene* scene = v.m_scene.m_pDrawScene;
    if (!scene) return;
    for (SceneCharacter& c : scene->m_aChar) c.m_animA.m_nFrame = 0;
    scene->m_animLayer.m_nFrame = 0;
    scene->m_aChar[0].m_animB.m_nFrame = 0;
}

void StepTalkAnim(CVornithView& v) {
    SceneCharacter* c = TalkCharacter(v);
    // A character that was found proves that the display scene exists, so the last test may read
    // through it.
    if (!c || !c->m_animB.HasSheet() || !c->m_animB.m_bPlaying || !IsDisplayDrawable(v) ||
        !v.m_scene.m_pDisplayScene->m_pComposeSurface)
        return;
    c->m_animB.NextFrame();
    ShowTalkFrame(v, *c);
}

BOOL RewindTalkAnim(CVornithView& v) {
    SceneCharacter* c = TalkCharacter(v);
    if (!c || !c->m_animB.HasSheet()) return FALSE;
    // The frame goes back before the drawing, so that ShowTalkFrame shows frame 0. On a display
    // that cannot be drawn on, the state is reset all the same and TRUE is returned.
    c->m_animB.m_nFrame = 0;
    v.m_scene.m_bTalkAnimating = FALSE;
    if (IsDisplayDrawable(v) && v.m_scene.m_pDisplayScene->m_pComposeSurface) ShowTalkFrame(v, *c);
    c->m_animB.m_bPlaying = FALSE;
    return TRUE;
}

void AnimStepJob(CVornithView& v, int slot) {
    // A display being rebuilt (a box raised while its surfaces are made lets ticks through) has
    // nothing to draw on yet: the tick is dropped and the slot keeps its period.
    if (!IsDisplayDrawable(v)) return;
    // Character slots follow each other from TMR_CHARA_ANIM, so the third one after it is layer 3.
    const int layer = slot == TMR_BG_ANIM ? -1 : slot == TMR_LAYER_ANIM ? -2 : slot - TMR_CHARA_ANIM;
    RECT rc{};
    const int next = StepDrawSceneAnim(v, layer, &rc, g_nGameState);
    // An unchanged period leaves the timer running. Otherwise it is stopped, and a result of 120
    // starts it again at 120 ms, while kAnimEnded leaves it stopped.
    if (next != kAnimPeriodUnchanged) {
        StopTimer(v, slot);
        if (next != kAnimEnded) StartTimer(v, slot, static_cast<UINT>(next));
    }
    // The step above has already changed the scene; under the system menu or a modal box only its
    // showing is withheld.
    if (g_nGameState != GS_SYSTEM_MENU && !v.m_host.m_bModalBusy && !IsRectEmpty(&rc)) PresentRect(v, rc);
}

void TalkAnimJob(CVornithView& v, int) {
    // The tick is dropped but the timer keeps running, so the animation goes on once the menu
    // closes or skipping ends.
    if (g_nGameState == GS_SYSTEM_MENU || IsSkipping(v)) return;
    StepTalkAnim(v);
}

// The timer stops even when there is no sheet to rewind.
void StopTalkAnim(CVornithView& v) {
    StopTimer(v, TMR_TALK_ANIM);
    RewindTalkAnim(v);
}
