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
    registry.commands.Set(OP_MES, CmdMessage);
    registry.commands.Set(OP_TEXT, CmdTextBlock);
    registry.commands.Set(OP_FONT, CmdFont);
    registry.commands.Set(OP_FONT_SIZE, CmdFontSize);
    registry.commands.Set(OP_NOVEL_GRID, CmdNovelGrid);
    registry.commands.Set(OP_SELECT, CmdSelect);
    registry.commands.Set(OP_NOVEL_SELECT, CmdSelect);
    registry.commands.Set(OP_CMD_SELECT, CmdSelect);
    registry.commands.Set(OP_CLICK_SELECT, CmdClickMapSelect);
    registry.commands.Set(OP_CMP_LOAD, CmdLoadClickMap);
    registry.commands.Set(OP_CMP_FREE, CmdFreeClickMap);
    registry.jobs.Set(TMR_TEXT_WAIT, TextPauseJob);
    registry.jobs.Set(TMR_CLICK_WAIT_ICON, WaitIconJob);
}
