#pragma once
// The scenes' share of the engine view: the virtual VRAMs, which one commands draw on and which
// one the screen shows, the drawing hold and display freeze, the images seen and the animations
// that play on the scenes.
#include <array>
#include <memory>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/Types.h"
#include "scene/Scene.h"

// One record per character added by the chara command: the portrait index of the character's
// second animation and that animation when it has a sheet (else -1 and null), and its slot.
struct LayerAnimRecord {
    int m_nBustIndex = -1;
    CAsqPlayer* m_pAnim = nullptr;
    int m_nChara = 0;
};

struct SceneStartValues {
    // The character slot whose animation moves while a voice plays.
    int m_nTalkLayer = 0;
    BOOL m_bTalkAnimating = FALSE;
};

struct CScenePart : SceneStartValues {
    void ResetStartValues() { static_cast<SceneStartValues&>(*this) = SceneStartValues{}; }

    static constexpr int kMaxScenes = 20;

    std::array<std::unique_ptr<CScene>, kMaxScenes> m_pScene;
    // What the scenes ask of the view; made with them.
    std::unique_ptr<CSceneHost> m_pSceneHost;
    CScene* m_pDrawScene = nullptr;
    int m_nDrawSceneNo = 0;
    CScene* m_pDisplayScene = nullptr;
    int m_nDisplaySceneNo = 0;
    BOOL m_bHoldDrawing = FALSE;
    BOOL m_bFreezeDisplay = FALSE;
    // Lower-cased names of every background and character shown, each once.
    std::vector<CString> m_seenNames;
    std::vector<LayerAnimRecord> m_layerAnims;
};
