// The script engine's entries in the engine's tables: its commands and the wait slot.
#include "host/EngineRegistry.h"
#include "host/TimerSlots.h"
#include "script/Opcodes.h"
#include "script/view/ScriptCommands.h"

// ExecuteLine finds a handler here by the line's opcode. An opcode without a handler sets
// m_bBadOpcode, which makes RunScript return, so even a command that does nothing needs its entry.
void RegisterScript(CEngineRegistry& registry) {
    CCommandTable& t = registry.commands;
    // These opcodes, labels among them, only move the program counter to the next line.
    for (BYTE op : {OP_LABEL, OP_NOP10, OP_NOP11, OP_NOP13, OP_NOP44, OP_NOP62, OP_NOP63, OP_NOP128, OP_NOP242})
        t.Set(op, CmdNop);
    t.Set(OP_ADV_SELECT, CmdAdvSelect);
    t.Set(OP_QUIT, CmdQuit);

    t.Set(OP_CALL, CmdCall);
    t.Set(OP_CALMESS, CmdCalmess);
    t.Set(OP_CALLMES, CmdCallmes);
    t.Set(OP_CHANGE, CmdChange);
    t.Set(OP_JMP, JumpToLabelReset);
    t.Set(OP_RETURN, CmdReturn);
    t.Set(OP_JMP_POP, JumpToLabelPopBlocks);

    t.Set(OP_IF, CmdIf);
    t.Set(OP_WHILE, CmdWhile);
    t.Set(OP_FOR, CmdFor);
    t.Set(OP_FUNC, CmdFunc);
    t.Set(OP_BLOCK_CLOSE, CmdBlockEnd);
    t.Set(OP_FCALL, CmdFuncCall);
    t.Set(OP_FRETURN, CmdFuncReturn);

    t.Set(OP_LET, CmdLet);
    t.Set(OP_DIM, CmdDim);
    t.Set(OP_DIM_CLEAR, CmdClearArray);
    t.Set(OP_AT_CLEAR, CmdClearAtRange);
    t.Set(OP_WAIT, CmdWait);
    t.Set(OP_SKIP_ON, CmdSkipOn);
    t.Set(OP_SKIP_OFF, CmdSkipOff);
    t.Set(OP_FLAG_ON, CmdFlagOn);
    t.Set(OP_FLAG_OFF, CmdFlagOff);
    t.Set(OP_CLOCK, ClockCarry);

    // The other half of OP_WAIT: CmdWait pauses on its line without advancing, and WaitJob clears
    // the pause and resumes one line further.
    registry.jobs.Set(TMR_WAIT, WaitJob);
}
