// Choosing the virtual VRAMs, the images seen, and starting and stopping the animations of the
// drawing scene on their timer slots.
#include <algorithm>

#include "host/EngineConfig.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "platform/msg/MessageBox.h"
#include "scene/PortraitBoard.h"
#include "scene/view/SceneCommandMessages.h"
#include "scene/view/SceneCommands.h"

namespace {

// Both upper limits are needed, since the configured count may exceed the array: with a count of
// 3, n = 2 is the last valid number.
CScene* SceneNumber(CVornithView& v, int n) {
    if (n < 0 || n >= g_nSceneCount || n >= CScenePart::kMaxScenes) return nullptr;
    return v.m_scene.m_pScene[static_cast<size_t>(n)].get();
}

// A null result covers both a bad index and no selected scene, so callers need just one check.
SceneCharacter* DrawSceneCharacter(CVornithView& v, int i) {
    CScene* scene = v.m_scene.m_pDrawScene;
    if (!scene || i < 0 || i >= CScene::kMaxChars) return nullptr;
    return &scene->m_aChar[static_cast<size_t>(i)];
}

// A negative time is raised to 0 before the cast, which would otherwise turn -1 into 4294967295.
UINT FirstFrameTime(const CAsqPlayer& anim) { return static_cast<UINT>(std::max(anim.GetFrameTime(0), 0)); }

// Scene n into the selection's number and pointer; the message when there is no such scene.
int SelectScene(CVornithView& v, int n, int* pNumber, CScene** ppScene, const char* pszRefusal) {
    // Looked up before anything is written, so a refusal leaves the old number and pointer a
    // matching pair.
    CScene* scene = SceneNumber(v, n);
    if (!scene) {
        AfxMessageBox(pszRefusal, MB_OK | MB_ICONERROR);
        return -1;
    }
    *pNumber = n;
    *ppScene = scene;
    return 0;
}

}  // namespace

int SelectDrawScene(CVornithView& v, int n) {
    return SelectScene(v, n, &v.m_scene.m_nDrawSceneNo, &v.m_scene.m_pDrawScene, kMsgNoSuchDrawScene);
}

int SelectDisplayScene(CVornithView& v, int n) {
    return SelectScene(v, n, &v.m_scene.m_nDisplaySceneNo, &v.m_scene.m_pDisplayScene, kMsgNoSuchDisplayScene);
}

void RememberImageName(CVornithView& v, const CString& strName) {
    // Works on a copy, and makes "BG01" and "bg01" count as one image.
    CString lower = strName;
    lower.MakeLower();
    auto& seen = v.m_scene.m_seenNames;
    if (std::find(seen.begin(), seen.end(), lower) == seen.end()) seen.push_back(lower);
}

void StartCharaAnim(CVornithView& v, int i) {
    SceneCharacter* c = DrawSceneCharacter(v, i);
    if (!c || !c->m_animA.HasSheet()) return;
    c->m_animA.m_nFrame = 0;
    c->m_animA.m_bPlaying = TRUE;
    // Checked after the state is set: the animation counts as playing at frame 0 even when its
    // timer is held back. The scene pointer is not null here, since c came from it.
    if (v.m_text.m_bNovelMode || v.m_scene.m_pDrawScene->m_nPresentMode != PM_NORMAL) return;
    StartTimer(v, TMR_CHARA_ANIM + i, FirstFrameTime(c->m_animA));
}

void StopCharaAnim(CVornithView& v, int i) {
    SceneCharacter* c = DrawSceneCharacter(v, i);
    if (!c || !c->m_animA.HasSheet()) return;
    c->m_animA.m_nFrame = 0;
    c->m_animA.m_bPlaying = TRUE;  // the first frame stays on screen
    StopTimer(v, TMR_CHARA_ANIM + i);
}

void StartLayerAnim(CVornithView& v) {
    CScene* scene = v.m_scene.m_pDrawScene;
    // Unlike a character's animation, the layer must already be playing; this function does not
    // set the flag.
    if (!scene || !scene->m_animLayer.HasFrames() || !scene->m_animLayer.m_bPlaying ||
        scene->m_nPresentMode != PM_NORMAL)
        return;
    // Stopped first, so that frame 0 gets its own time and not what an earlier frame had left.
    StopTimer(v, TMR_LAYER_ANIM);
    scene->m_animLayer.m_nFrame = 0;
    StartTimer(v, TMR_LAYER_ANIM, FirstFrameTime(scene->m_animLayer));
}

void AttachCharaAnim(CVornithView& v, int i) {
    SceneCharacter* c = DrawSceneCharacter(v, i);
    if (!c) return;
    LayerAnimRecord record;
    record.m_nChara = i;
    // Without a sheet the record is still added, with its bust index and animation left at their
    // defaults.
    if (c->m_animB.HasSheet()) {
        c->m_animB.m_nFrame = 0;
        record.m_nBustIndex = BustIndexFromName(c->m_animB.GetSheetName());
        // The record keeps an address inside the scene, so it must not outlive that scene;
        // CreateScenes and ReleaseScenes empty the list for this reason.
        record.m_pAnim = &c->m_animB;
    }
    v.m_scene.m_layerAnims.push_back(record);
    StartCharaAnim(v, i);
}
