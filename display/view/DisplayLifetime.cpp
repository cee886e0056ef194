// The display's start-up steps that are not display modes, and its table entries: the show and
// clear commands and the tint and mosaic commands.
#include "display/WipeStep.h"
#include "display/view/Display.h"
#include "display/view/ScreenTransitions.h"
#include "host/EngineRegistry.h"
#include "host/StepTrace.h"
#include "script/Opcodes.h"

void RegisterDisplay(CEngineRegistry& registry) {
    CCommandTable& t = registry.commands;
    t.Set(OP_SHOW, CmdShowScreen);
    t.Set(OP_CLEAR, CmdClearScreen);
    for (BYTE op : {OP_BLACK_OUT, OP_BLACK_IN, OP_PICTURE_OUT, OP_PICTURE_IN, OP_GRAY_OUT, OP_GRAY_IN, OP_RED_OUT,
                    OP_RED_IN, OP_SHADE_OUT, OP_SHADE_IN, OP_WHITE_OUT, OP_WHITE_IN, OP_COLOR_OUT, OP_COLOR_IN})
        t.Set(op, CmdTintFade);
    t.Set(OP_MOSAIC_OUT, CmdMosaic);
    t.Set(OP_MOSAIC_IN, CmdMosaic);
}

void BuildTileOrder(CVornithView&) {
    TraceStep("BuildTileOrder");
    ::BuildTileOrder();
}
