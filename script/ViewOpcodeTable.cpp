// The opcode table. Every subsystem registers its own commands; an opcode nobody registers has
// no handler and stops the run loop when it is dispatched.
#include "host/VornithView.h"
#include "script/Opcodes.h"

// Maps opcodes to the member functions that run them. The first call builds the table in a local,
// fills it through RegisterScriptCommands and keeps the result in a function-local static, which
// the language initializes once; later calls return that same table. ExecuteLine looks up its
// handler here for each line it dispatches.
const CCommandTable& CVornithView::Commands() {
    static const CCommandTable table = [] {
        CCommandTable t;
        // One call per subsystem that has commands.
        RegisterScriptCommands(t);
        return t;
    }();
    return table;
}

void CVornithView::RegisterScriptCommands(CCommandTable& t) {
    // These opcodes just advance one line. OP_LABEL relies on that, since a jump sets the position
    // to the label line itself.
    for (BYTE op : {OP_LABEL, OP_NOP10, OP_NOP11, OP_NOP13, OP_NOP44, OP_NOP62, OP_NOP63, OP_NOP128, OP_NOP242})
        t.Set(op, &CVornithView::CmdNop);
    t.Set(OP_ADV_SELECT, &CVornithView::CmdAdvSelect);
    t.Set(OP_QUIT, &CVornithView::CmdQuit);

    t.Set(OP_CALL, &CVornithView::CmdCall);
    t.Set(OP_CALMESS, &CVornithView::CmdCalmess);
    t.Set(OP_CALLMES, &CVornithView::CmdCallmes);
    t.Set(OP_CHANGE, &CVornithView::CmdChange);
    t.Set(OP_JMP, &CVornithView::JumpToLabelReset);
    t.Set(OP_RETURN, &CVornithView::CmdReturn);
    t.Set(OP_JMP_POP, &CVornithView::JumpToLabelPopBlocks);

    t.Set(OP_IF, &CVornithView::CmdIf);
    t.Set(OP_WHILE, &CVornithView::CmdWhile);
    t.Set(OP_FOR, &CVornithView::CmdFor);
    t.Set(OP_FUNC, &CVornithView::CmdFunc);
    // OP_BLOCK_OPEN and OP_ELSE get no handler in this function: the block commands set the line
    // past them.
    t.Set(OP_BLOCK_CLOSE, &CVornithView::CmdBlockEnd);
    t.Set(OP_FCALL, &CVornithView::CmdFuncCall);
    t.Set(OP_FRETURN, &CVornithView::CmdFuncReturn);

    t.Set(OP_LET, &CVornithView::CmdLet);
    t.Set(OP_DIM, &CVornithView::CmdDim);
    t.Set(OP_DIM_CLEAR, &CVornithView::CmdClearArray);
    t.Set(OP_AT_CLEAR, &CVornithView::CmdClearAtRange);
    t.Set(OP_WAIT, &CVornithView::CmdWait);
    t.Set(OP_SKIP_ON, &CVornithView::CmdSkipOn);
    t.Set(OP_SKIP_OFF, &CVornithView::CmdSkipOff);
    t.Set(OP_FLAG_ON, &CVornithView::CmdFlagOn);
    t.Set(OP_FLAG_OFF, &CVornithView::CmdFlagOff);
    t.Set(OP_CLOCK, &CVornithView::ClockCarry);
}
