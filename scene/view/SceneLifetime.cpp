// The virtual VRAMs of the view: made at start-up, deleted by the engine's release; and the
// scenes' entries in the engine's tables.
#include "host/EngineConfig.h"
#include "host/EngineRegistry.h"
#include "host/StepTrace.h"
#include "host/TimerSlots.h"
#include "host/VornithView.h"
#include "scene/view/SceneAnimation.h"
#include "scene/view/SceneCommands.h"
#include "scene/view/SceneLifetime.h"
#include "scene/view/ViewSceneHost.h"
#include "script/Opcodes.h"

void RegisterScene(CEngineRegistry& registry) {
    CCommandTable& t = registry.commands;
    t.Set(OP_ANIM, CmdAnimLoad);
    t.Set(OP_ANIM_PLAY, CmdAnimPlay);
    t.Set(OP_DRAW_VRAM, CmdDrawVram);
    t.Set(OP_HOLD_OFF, CmdHoldOff);
    t.Set(OP_HOLD_ON, CmdHoldOn);
    t.Set(OP_BG, CmdBG);
    t.Set(OP_SABUN, CmdSabun);
    t.Set(OP_FREEZE_OFF, CmdFreezeOff);
    t.Set(OP_FREEZE_ON, CmdFreezeOn);
    t.Set(OP_CHARA, CmdChara);
    t.Set(OP_CHARA_DEL, CmdCharaDel);
    t.Set(OP_MOVE, CmdMove);
    t.Set(OP_MOVE_TO, CmdMoveScroll);
    t.Set(OP_MOVE_CLEAR, CmdMoveClear);
    t.Set(OP_SHAKE, CmdScreenShake);
    t.Set(OP_DISP_VRAM, CmdDispVram);
    t.Set(OP_WND, CmdShowWindowImage);
    t.Set(OP_WND_ERASE, CmdEraseWindowImage);
    t.Set(OP_MUG_CLEAR, CmdMugClear);
    t.Set(OP_MUG_SET, CmdMugSet);

    // The slot number is the link to the code that starts these animations: StartCharaAnim starts
    // TMR_CHARA_ANIM + i for character i, so the jobs have to sit at the same offsets.
    registry.jobs.Set(TMR_BG_ANIM, AnimStepJob);
    for (int i = 0; i < kCharaAnimSlots; ++i) registry.jobs.Set(TMR_CHARA_ANIM + i, AnimStepJob);
    registry.jobs.Set(TMR_LAYER_ANIM, AnimStepJob);
    registry.jobs.Set(TMR_TALK_ANIM, TalkAnimJob);
}

void CreateScenes(CVornithView& v) {
    TraceStep("CreateScenes");
    CScenePart& s = v.m_scene;
    // The records point at animations inside the scenes' characters, so they go before the loop
    // below replaces those scenes.
    s.m_layerAnims.clear();
    // Made before the scenes because each is handed this raw pointer.
    s.m_pSceneHost = std::make_unique<CViewSceneHost>(v);
    // With a count of 3, entries 0 to 2 get a scene and the rest become null; a count above
    // kMaxScenes fills just the array.
    for (int i = 0; i < CScenePart::kMaxScenes; ++i)
        s.m_pScene[static_cast<size_t>(i)] = i < g_nSceneCount ? std::make_unique<CScene>(s.m_pSceneHost.get()) : nullptr;
    // A refused selection changes nothing, so without this a count of 0 would leave the pointers
    // on deleted scenes.
    s.m_pDrawScene = s.m_pDisplayScene = nullptr;
    SelectDrawScene(v, 0);
    SelectDisplayScene(v, 0);
}

void ReleaseScenes(CVornithView& v) {
    CScenePart& s = v.m_scene;
    // The selection does not own its scene, so it is cleared before the scenes are deleted.
    s.m_pDrawScene = s.m_pDisplayScene = nullptr;
    s.m_layerAnims.clear();
    for (auto& scene : s.m_pScene) scene.reset();
}

void ResetSceneSelection(CVornithView& v) {
    SelectDrawScene(v, 0);
    SelectDisplayScene(v, 0);
    // While this is set, window effect 0 composes without presenting.
    v.m_scene.m_bHoldDrawing = FALSE;
}
