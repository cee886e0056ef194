// Text blocks and the novel font and grid.
#include "text/view/TextBlocks.h"

#include <algorithm>

#include "display/view/Display.h"
#include "display/view/MessageWindow.h"
#include "host/EngineGlobals.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "platform/msg/Clock.h"
#include "script/view/CommandMessages.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"
#include "script/view/ScriptCommands.h"
#include "text/FontFaces.h"
#include "text/TextMessages.h"
#include "text/BacklogFile.h"

namespace {

// The darkening of a text block: 0 to 108 on the way in, 120 to 12 on the way out, then the
// level it stays at.
constexpr int kDarkenStep = 12;
constexpr int kDarkenSteps = 10;
constexpr int kBlockDarkness = 128;
constexpr DWORD kDarkenStepSleepMs = 80;

// A size, column or row count below 1 is taken as 1: the font is then always made from the
// stored size, the typewriter's cells divide by counts of at least 1, and a save holds only what
// its load accepts.
int AtLeastOne(int n) { return std::max(n, 1); }

// Effects run while Ctrl is up, or whenever auto_effect is 1.
bool RunsEffectSteps(CVornithView& v) { return !IsSkipKeyHeld(v) || v.m_host.m_nAutoEffect == 1; }

// One step of the darkening: the drawing scene at the level, shown, one message let through.
// False once the engine shuts down.
bool DarkenStep(CVornithView& v, CScene& scene, int level) {
    if (EffectStopsForShutdown()) return false;
    scene.m_nPresentParam = level;
    scene.Present();
    PresentScreen(v);
    PumpOneMessage();
    Sleep(kDarkenStepSleepMs);
    return true;
}

}  // namespace

int CmdTextBlock(CVornithView& v, const CScriptLine&) {
    ScriptBlock block;
    const int pushed = PushBlock(v, block, BK_TEXT);
    if (pushed == kBlockStackFull) return FatalScriptError(v, CString(kMsgBlockStackFull) + kMsgFatalTail);
    if (pushed != 0) {
        const CScript* script = CurrentScript(v);
        return FatalScriptError(v, CString(kMsgTextBlock) + kMsgScriptNameLabel + (script ? script->m_strName : CString()) +
                                       "\n\n" + kMsgFatalTail);
    }
    CTextPart& t = v.m_text;
    t.m_bMsgWindowShown = FALSE;
    t.m_bNovelMode = TRUE;
    t.m_bNovelTextHidden = FALSE;
    StopAnimTimers(v);
    ClearNovelText(v);
    CScene* scene = v.m_scene.m_pDrawScene;
    if (scene) {
        scene->m_nPresentMode = PM_BLEND_BLACK;
        if (RunsEffectSteps(v))
            for (int i = 0; i < kDarkenSteps; ++i)
                if (!DarkenStep(v, *scene, i * kDarkenStep)) return 0;
        scene->m_nPresentParam = kBlockDarkness;
        scene->Present();
    }
    t.m_backlog.AppendLineBreak();
    v.m_script.m_nPC += 2;
    return 0;
}

int EndTextBlock(CVornithView& v) {
    v.m_script.m_blockStack.pop_back();
    NextLine(v);
    CTextPart& t = v.m_text;
    t.m_bNovelMode = FALSE;
    ClearNovelText(v);
    t.m_backlog.AppendLineBreak();
    RestartAnimTimers(v);
    PresentScreen(v);
    CScene* scene = v.m_scene.m_pDrawScene;
    if (!scene) return 0;
    if (RunsEffectSteps(v))
        for (int i = kDarkenSteps; i >= 1; --i)
            if (!DarkenStep(v, *scene, i * kDarkenStep)) return 0;
    scene->m_nPresentMode = PM_NORMAL;
    scene->m_nPresentParam = 0;
    scene->Present();
    PresentScreen(v);
    return 0;
}

int CmdFont(CVornithView& v, const CScriptLine& line) {
    v.m_text.m_strFontFace = EvalValue(v, line.m_astrExpr[0]) == 1 ? kMinchoFontFace : kMessageFontFace;
    CreateMessageFont(v);
    NextLine(v);
    return 0;
}

int CmdFontSize(CVornithView& v, const CScriptLine& line) {
    v.m_text.m_nFontSize = AtLeastOne(EvalValue(v, line.m_astrExpr[0]));
    CreateMessageFont(v);
    NextLine(v);
    return 0;
}

int CmdNovelGrid(CVornithView& v, const CScriptLine& line) {
    v.m_text.m_nNovelCols = AtLeastOne(EvalValue(v, line.m_astrExpr[0]));
    v.m_text.m_nNovelRows = AtLeastOne(EvalValue(v, line.m_astrExpr[1]));
    NextLine(v);
    return 0;
}
