#pragma once
// The script engine's own commands: the interpreter's small commands, labels, jumps and calls,
// blocks, and the commands on variables and switches. Each returns as a command handler does
// (EngineRegistry.h): the value is not read; a failure shows in the game state.
#include "script/Stacks.h"

class CScriptLine;
class CVornithView;
struct CEngineRegistry;

// Registers the commands above and the wait slot's job.
void RegisterScript(CEngineRegistry& registry);

// The interpreter's own commands (script/view/RunLoop.cpp).
int CmdNop(CVornithView& v, const CScriptLine& line);
int CmdQuit(CVornithView& v, const CScriptLine& line);
int CmdAdvSelect(CVornithView& v, const CScriptLine& line);

// Labels, jumps and calls (script/view/Jumps.cpp).
// FALSE (after the fatal error) when the call stack is full.
BOOL PushCallFrame(CVornithView& v, int nKind);
int FindJumpLabel(CVornithView& v, const CScriptLine& line);
int CmdCall(CVornithView& v, const CScriptLine& line);
int CmdCalmess(CVornithView& v, const CScriptLine& line);
int CmdCallmes(CVornithView& v, const CScriptLine& line);
int CmdChange(CVornithView& v, const CScriptLine& line);
int JumpToLabelReset(CVornithView& v, const CScriptLine& line);
int CmdReturn(CVornithView& v, const CScriptLine& line);
int JumpToLabelPopBlocks(CVornithView& v, const CScriptLine& line);

// Blocks: if, while, for and functions (script/view/Blocks.cpp).
// 0 when the block is pushed; -1 when the lines do not form one; kBlockStackFull.
constexpr int kBlockStackFull = -2;
int PushBlock(CVornithView& v, ScriptBlock& block, int nKind);
int CountBlockNesting(CVornithView& v, int nLine, int& nDepth);
void PushBlockRaw(CVornithView& v, int nBodyFirst, int nBodyLast, int nElseFirst, int nElseLast);
int CmdIf(CVornithView& v, const CScriptLine& line);
int CmdWhile(CVornithView& v, const CScriptLine& line);
int CmdFor(CVornithView& v, const CScriptLine& line);
int CmdFunc(CVornithView& v, const CScriptLine& line);
int CmdBlockEnd(CVornithView& v, const CScriptLine& line);
int CmdFuncCall(CVornithView& v, const CScriptLine& line);
int CmdFuncReturn(CVornithView& v, const CScriptLine& line);

// Variable commands and switches (script/view/VariableCommands.cpp).
int CmdLet(CVornithView& v, const CScriptLine& line);
int CmdDim(CVornithView& v, const CScriptLine& line);
int CmdClearArray(CVornithView& v, const CScriptLine& line);
int CmdClearAtRange(CVornithView& v, const CScriptLine& line);
int CmdWait(CVornithView& v, const CScriptLine& line);
int CmdSkipOn(CVornithView& v, const CScriptLine& line);
int CmdSkipOff(CVornithView& v, const CScriptLine& line);
int CmdFlagOn(CVornithView& v, const CScriptLine& line);
int CmdFlagOff(CVornithView& v, const CScriptLine& line);
int ClockCarry(CVornithView& v, const CScriptLine& line);
// Days of a month for the clock: 31, 30 or 28; 1 for a number that is no month.
int DaysInMonth(int nMonth);
// Slot 2: the end of the wait command.
void WaitJob(CVornithView& v, int slot);
// Whether the script is paused on a wait longer than the clock counts in its 32 bits of
// milliseconds (a value of 268435456 or more, past 49.7 days): it ends in no run.
bool WaitOutlastsTheClock(CVornithView& v);
