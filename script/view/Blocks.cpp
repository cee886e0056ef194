// Blocks: the brace scan, if, while, for, func, the end of a block, fcall and freturn.
#include <algorithm>
#include <climits>

#include "host/VornithView.h"
#include "platform/core/Numbers.h"
#include "script/Opcodes.h"
#include "script/view/CommandMessages.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"
#include "script/view/ScriptCommands.h"
#include "text/view/TextBlocks.h"

namespace {

// Head + "スクリプト名 ： " + script + "\n" + detail + the expression + "\n\n" + the tail.
CString BlockFatalText(const char* head, const CScript* script, const CString& detail, const CString& expr) {
    // A null script gives an empty name, so the message can still be built when no script is
    // current.
    return CString(head) + kMsgScriptNameLabel + (script ? script->m_strName : CString()) + "\n" + detail + expr +
           "\n\n" + kMsgFatalTail;
}

// Line n of the script, or nullptr outside it.
const CScriptLine* LineAt(const CScript* script, int n) {
    // The line count and the vector size are separate values, so both are tested. Scans run
    // forward until this nullptr tells them that the script has ended.
    if (!script || n < 0 || n >= script->m_nLines || static_cast<size_t>(n) >= script->m_pLines.size()) return nullptr;
    return &script->m_pLines[static_cast<size_t>(n)];
}

// base + delta for block fields that may come from a damaged save: a sum outside the int range
// gives -1, a line no script has, which the next dispatch reports.
int LineOffset(INT32 base, int delta) {
    // The sum is made in 64 bits because INT_MAX + 1 would overflow an int before it could be
    // tested.
    const long long n = static_cast<long long>(base) + delta;
    return n < INT_MIN || n > INT_MAX ? -1 : static_cast<int>(n);
}

// A loop's head: into the body, or past the closing "}" with the block popped.
void EnterBodyOrLeave(CVornithView& v, const ScriptBlock& block, bool enter) {
    if (enter) {
        v.m_script.m_nPC = block.nBodyFirst;
    } else {
        // nBodyLast is the line before the closing "}", so + 1 is the brace and + 2 the line after
        // it. With the head on 10, "{" on 11, a body of 12 to 14 and "}" on 15, leaving goes to
        // 16.
        v.m_script.m_nPC = block.nBodyLast + 2;
        v.m_script.m_blockStack.pop_back();
    }
}

int BlockStackFull(CVornithView& v) { return FatalScriptError(v, CString(kMsgBlockStackFull) + kMsgFatalTail); }

}  // namespace

// One step of the brace scan: adjusts the caller's running depth for this line. The result says
// only whether the line exists, and -1 is what ends a scan that runs off the script.
int CountBlockNesting(CVornithView& v, int nLine, int& nDepth) {
    const CScriptLine* line = LineAt(CurrentScript(v), nLine);
    if (!line) return -1;
    const BYTE op = line->m_nOpcode;
    if (op == OP_BLOCK_OPEN) ++nDepth;
    else if (op == OP_BLOCK_CLOSE) --nDepth;
    return 0;
}

// Works out the block's lines from the head at the current line and pushes it. The result is 0
// when pushed, -1 when the braces do not fit, or kBlockStackFull; in both failures the stack is
// unchanged, and callers test the full case first because it has its own message.
int PushBlock(CVornithView& v, ScriptBlock& block, int nKind) {
    block = ScriptBlock{};
    const CScript* script = CurrentScript(v);
    if (!script) return -1;
    auto opcodeAt = [script](int n) {
        const CScriptLine* line = LineAt(script, n);
        // An opcode is a BYTE, so -1 for a line outside the script can match none of the opcodes
        // compared below.
        return line ? line->m_nOpcode : -1;
    };
    // The line that closes the "{" at nOpen, or -1 when the script ends first.
    auto closingLine = [&v](int nOpen) {
        int depth = 0;
        // Starting on the "{" itself raises the depth to 1 before the first test, so 0 is reached
        // at its matching "}". On any other line the scan would stop at once, which is why the
        // opcode is checked before each call.
        for (int n = nOpen; CountBlockNesting(v, n, depth) == 0; ++n)
            if (depth == 0) return n;
        return -1;
    };
    const int p = v.m_script.m_nPC;
    if (opcodeAt(p + 1) != OP_BLOCK_OPEN) return -1;
    const int q = closingLine(p + 1);
    if (q < 0) return -1;
    block.nBodyFirst = p + 2;
    block.nBodyLast = q - 1;
    // With if on 10, "{" on 11, "}" on 14, else on 15, "{" on 16 and "}" on 19: q is 14, the body
    // is 12 to 13, e is 19 and the else body is 17 to 18.
    if (opcodeAt(q + 1) == OP_ELSE) {
        if (opcodeAt(q + 2) != OP_BLOCK_OPEN) return -1;
        const int e = closingLine(q + 2);
        if (e < 0) return -1;
        block.nElseFirst = q + 3;
        block.nElseLast = e - 1;
    }
    block.nKind = nKind;
    if (v.m_script.m_blockStack.size() >= kMaxBlockDepth) return kBlockStackFull;
    v.m_script.m_blockStack.push_back(block);
    return 0;
}

// The initializer takes both first lines and then both last lines, while the parameters come in
// pairs, so the order of the arguments differs on purpose.
void PushBlockRaw(CVornithView& v, int nBodyFirst, int nBodyLast, int nElseFirst, int nElseLast) {
    v.m_script.m_blockStack.push_back(ScriptBlock{0, nBodyFirst, nElseFirst, nBodyLast, nElseLast});
}

int CmdIf(CVornithView& v, const CScriptLine& line) {
    ScriptBlock block;
    const int pushed = PushBlock(v, block, BK_IF);
    if (pushed == kBlockStackFull) return BlockStackFull(v);
    if (pushed != 0)
        return FatalScriptError(v, BlockFatalText(kMsgIfBlock, CurrentScript(v),
                                               CString::Formatted("%d\n", line.m_nSrcLine) + kMsgIfCondition,
                                               line.m_astrExpr[0]));
    // Any nonzero value takes the first branch, unlike while and for, which need exactly 1. The
    // block stays pushed for either branch, since the "}" that ends it looks for it on the stack.
    if (EvalLineValue(v, line, 0) != 0) {
        v.m_script.m_nPC = block.nBodyFirst;
    } else if (block.nElseFirst != 0) {
        v.m_script.m_nPC = block.nElseFirst;
    } else {
        v.m_script.m_nPC = block.nBodyLast + 2;
        v.m_script.m_blockStack.pop_back();
    }
    return 0;
}

// Each pass runs this head again: the closing "}" pops the block and returns here, and PushBlock
// pushes a fresh one. That keeps the stack level however often the loop repeats.
int CmdWhile(CVornithView& v, const CScriptLine& line) {
    ScriptBlock block;
    const int pushed = PushBlock(v, block, BK_WHILE);
    if (pushed == kBlockStackFull) return BlockStackFull(v);
    if (pushed != 0)
        return FatalScriptError(v, BlockFatalText(kMsgWhileBlock, CurrentScript(v), kMsgWhileCondition, line.m_astrExpr[0]));
    // Only exactly 1 enters the body: scripts write "while" with comparisons, and 2 (a width-1
    // variable's top value) skips it.
    EnterBodyOrLeave(v, block, EvalLineValue(v, line, 0) == 1);
    return 0;
}

// Serves both the first entry and each later pass; m_bForStep, set by the closing "}", tells them
// apart. With "i=0", a condition true below 3 and a step of 1, the body runs for 0, 1 and 2, and
// the loop is left with i at 3.
int CmdFor(CVornithView& v, const CScriptLine& line) {
    ScriptBlock block;
    const int pushed = PushBlock(v, block, BK_FOR);
    if (pushed == kBlockStackFull) return BlockStackFull(v);
    if (pushed != 0) return FatalScriptError(v, kMsgForBlock);
    const CString& init = line.m_astrExpr[0];
    const int eq = init.Find('=');
    const CString name = eq >= 0 ? init.Left(eq) : init;
    const CString start = eq >= 0 ? init.Mid(eq + 1) : CString();
    long long value = v.m_script.m_bForStep ? static_cast<long long>(EvalValue(v, name)) + EvalLineValue(v, line, 2) : EvalValue(v, start);
    // A step past the int range stops at its end: INT_MAX plus 1 stays INT_MAX instead of
    // wrapping.
    value = std::clamp<long long>(value, INT_MIN, INT_MAX);
    SetVar(v, name, static_cast<int>(value));
    // Evaluated after the variable is stored, so the condition sees the new value.
    EnterBodyOrLeave(v, block, EvalLineValue(v, line, 1) == 1);
    // Cleared whether the loop goes on or ends, so the next for head starts from its own initial
    // value.
    v.m_script.m_bForStep = FALSE;
    return 0;
}

int CmdFunc(CVornithView& v, const CScriptLine& line) {
    ScriptBlock block;
    const int pushed = PushBlock(v, block, BK_FUNC);
    if (pushed == kBlockStackFull) return BlockStackFull(v);
    if (pushed != 0)
        return FatalScriptError(v, BlockFatalText(kMsgFuncBlock, CurrentScript(v), kMsgFuncExpression, line.m_astrExpr[0]));
    // A definition met by the flow of lines is skipped; its body runs only through fcall.
    v.m_script.m_nPC = block.nBodyLast + 2;
    // The block was pushed only to have PushBlock find its end, so it comes off again at once.
    v.m_script.m_blockStack.pop_back();
    return 0;
}

int CmdBlockEnd(CVornithView& v, const CScriptLine&) {
    if (v.m_script.m_blockStack.empty()) return FatalScriptError(v, CString(kMsgBlockEndWithoutOpen) + kMsgFatalTail);
    const ScriptBlock top = v.m_script.m_blockStack.back();
    switch (top.nKind) {
        case BK_IF: {
            // The current line is the "}" being run, and it must be one of this block's own ends.
            // In an if with "}" on 14 and 19, both lead to 20: the first skips the else body, the
            // second just steps on.
            const bool endsIf = v.m_script.m_nPC == LineOffset(top.nBodyLast, 1);
            if (top.nElseFirst == 0 && endsIf) {
                v.m_script.m_nPC = LineOffset(top.nBodyLast, 2);
            } else if (top.nElseFirst != 0 && (endsIf || v.m_script.m_nPC == LineOffset(top.nElseLast, 1))) {
                v.m_script.m_nPC = LineOffset(top.nElseLast, 2);
            } else {
                return FatalScriptError(v, CString(kMsgBlockEndMismatch) + kMsgFatalTail);
            }
            v.m_script.m_blockStack.pop_back();
            return 0;
        }
        case BK_WHILE:
            // The body starts two lines after the head, so - 2 returns to the loop's head, which
            // tests its condition again.
            v.m_script.m_nPC = LineOffset(top.nBodyFirst, -2);
            v.m_script.m_blockStack.pop_back();
            return 0;
        case BK_FOR:
            v.m_script.m_nPC = LineOffset(top.nBodyFirst, -2);
            v.m_script.m_blockStack.pop_back();
            v.m_script.m_bForStep = TRUE;
            return 0;
        case BK_TEXT: return EndTextBlock(v);
        default:
            // Function blocks never stay on the stack; any other kind came from a damaged save
            // and has no end this line could perform.
            return FatalScriptError(v, CString(kMsgBlockEndMismatch) + kMsgFatalTail);
    }
}

int CmdFuncCall(CVornithView& v, const CScriptLine& line) {
    const CString& name = line.m_astrArg[0];
    // Argument 0 is the function's name, so the rest must fit the slots filled by the loop below.
    if (line.m_nArgCount - 1 > kArgFrameSlots) return FatalScriptError(v, NamedFatalText(kMsgFcallTooManyArgs, name));
    const CScript* script = CurrentScript(v);
    const int nFunc = script ? script->FindFunction(name, line.m_nArgCount, line.m_nExprCount) : -1;
    if (nFunc < 0) return FatalScriptError(v, NamedFatalText(kMsgFcallFuncMissing, name));
    // Comes before the line changes, so that freturn resumes after this fcall, and before the
    // argument frame, so a full call stack adds neither.
    if (!PushCallFrame(v, CF_FUNC)) return -1;
    const CScriptLine& def = script->m_pLines[static_cast<size_t>(nFunc)];
    ArgFrame& frame = v.m_script.m_vars.PushArgFrame();
    for (int k = 1; k < line.m_nArgCount; ++k) {
        // Names come from the definition and values from the call, matched by position: argument 1
        // fills slot 0.
        frame.m_astrName[static_cast<size_t>(k - 1)] = def.m_astrArg[k];
        frame.m_anValue[static_cast<size_t>(k - 1)] = ParseAtoi(line.m_astrArg[k]);
    }
    // Skips the func line and its "{". No block is pushed for the body; it is left through the
    // call frame.
    v.m_script.m_nPC = nFunc + 2;
    return 0;
}

int CmdFuncReturn(CVornithView& v, const CScriptLine& line) {
    if (v.m_script.m_callStack.empty() || v.m_script.m_callStack.back().nKind != CF_FUNC)
        return FatalScriptError(v, CString(kMsgFreturnWithoutFcall) + kMsgFatalTail);
    const CallFrame frame = v.m_script.m_callStack.back();
    v.m_script.m_nCurScript = frame.nScript;
    v.m_script.m_nPC = frame.nPC;
    // Drops the blocks opened since the fcall, so freturn may stand inside an if or a loop of the
    // body.
    CutBlockStack(v.m_script.m_blockStack, frame.nBlockDepth);
    v.m_script.m_callStack.pop_back();
    // The result is left in the variable F; without exactly one expression, this command does not
    // touch F.
    if (line.m_nExprCount == 1) SetVar(v, "F", EvalValue(v, line.m_astrExpr[0]));
    return 0;
}
