#pragma once
// The scenes' share of the engine view: the virtual VRAMs and the animations that play on them.
#include "platform/core/Types.h"

struct SceneStartValues {
    // The character slot whose animation moves while a voice plays.
    int m_nTalkLayer = 0;
    BOOL m_bTalkAnimating = FALSE;
};

struct CScenePart : SceneStartValues {
    void ResetStartValues() { static_cast<SceneStartValues&>(*this) = SceneStartValues{}; }
};
