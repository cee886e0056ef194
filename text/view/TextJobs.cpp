// The text subsystem's commands and timer slots: messages, text blocks and fonts, choices, click
// maps; the end of a timed pause and the click-wait icon.
#include "display/view/Display.h"
#include "host/EngineRegistry.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "script/Opcodes.h"
#include "text/view/Choices.h"
#include "text/view/ClickMaps.h"
#include "text/view/Message.h"
#include "text/view/Text.h"
#include "text/view/TextBlocks.h"

namespace {

void TextPauseJob(CVornithView& v, int) {
    StopTimer(v, TMR_TEXT_WAIT);
    ContinueMessage(v);
}

void WaitIconJob(CVornithView& v, int) {
    if (v.m_host.m_bWindowHidden) return;
    AdvanceWaitIconFrame(v);
    AnimateWaitIcon(v);
}

}  // namespace

void RegisterText(CEngineRegistry& registry) {
    static constexpr struct {
        BYTE nOpcode;
        ScriptCommand fn;
    } kCommands[] = {
        {OP_MES, CmdMessage},           {OP_TEXT, CmdTextBlock},         {OP_FONT, CmdFont},
        {OP_FONT_SIZE, CmdFontSize},    {OP_NOVEL_GRID, CmdNovelGrid},   {OP_SELECT, CmdSelect},
        {OP_NOVEL_SELECT, CmdSelect},   {OP_CMD_SELECT, CmdSelect},      {OP_CLICK_SELECT, CmdClickMapSelect},
        {OP_CMP_LOAD, LoadClickMap}, {OP_CMP_FREE, CmdFreeClickMap},
    };
    for (const auto& c : kCommands) registry.commands.Set(c.nOpcode, c.fn);
    registry.jobs.Set(TMR_TEXT_WAIT, TextPauseJob);
    registry.jobs.Set(TMR_CLICK_WAIT_ICON, WaitIconJob);
}
