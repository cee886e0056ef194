// The portrait board's rows: mug_clear empties them, mug_set fills one with an image, a frame and
// the caption that the next line carries.
#include <cstdlib>

#include "host/VornithView.h"
#include "scene/PortraitBoard.h"
#include "scene/view/SceneCommands.h"
#include "script/Script.h"
#include "script/ScriptLine.h"
#include "script/view/RunLoop.h"

int CmdMugClear(CVornithView& v, const CScriptLine&) {
    for (PortraitBoardRow& row : g_portraitBoard) row = PortraitBoardRow{};
    NextLine(v);
    return 0;
}

int CmdMugSet(CVornithView& v, const CScriptLine& line) {
    // Row and frame are the numbers the texts begin with, not expressions.
    const int row = std::atoi(line.m_astrExpr[0].c_str());
    const int frame = std::atoi(line.m_astrExpr[1].c_str());
    // The caption is the next line's first string; on the last line there is none.
    CString caption;
    if (const CScript* script = CurrentScript(v); script && v.m_script.m_nPC + 1 < static_cast<int>(script->m_pLines.size()))
        caption = script->m_pLines[static_cast<size_t>(v.m_script.m_nPC + 1)].m_astrArg[0];
    // A row outside the table is refused; both lines are passed over all the same. Any frame is
    // kept: one that is neither half draws the caption without its portrait.
    if (row >= 0 && row < kPortraitBoardRows) {
        PortraitBoardRow& r = g_portraitBoard[static_cast<size_t>(row)];
        r.m_strImage = line.m_astrArg[0];
        r.m_nFrame = frame;
        r.m_strCaption = caption;
    }
    NextLine(v);
    NextLine(v);
    return 0;
}
