// Blocks: the brace scan, if, while, for, func, the end of a block, fcall and freturn.
#include <algorithm>
#include <climits>

#include "host/VornithView.h"
#include "platform/core/Numbers.h"
#include "script/Opcodes.h"
#include "script/ViewMessages.h"

namespace {

// Head + "スクリプト名 ： " + script + "\n" + detail + the expression + "\n\n" + the tail.
CString BlockFatalText(const char* head, const CScript* script, const CString& detail, const CString& expr) {
    return CString(head) + kMsgScriptNameLabel + (script ? script->m_strName : CString()) + "\n" + detail + expr +
           "\n\n" + kMsgFatalTail;
}

// Line n of the script, or nullptr outside it.
const CScriptLine* LineAt(const CScript* script, int n) {
    if (!script || n < 0 || n >= script->m_nLines || static_cast<size_t>(n) >= script->m_pLines.size()) return nullptr;
    return &script->m_pLines[static_cast<size_t>(n)];
}

// base + delta for block fields that may come from a damaged save: a sum outside the int range
// gives -1, a line no script has, which the next dispatch reports.
int LineOffset(INT32 base, int delta) {
    const long long n = static_cast<long long>(base) + delta;
    return n < INT_MIN || n > INT_MAX ? -1 : static_cast<int>(n);
}

}  // namespace

int CVornithView::CountBlockNesting(int nLine, int& nDepth) {
    const CScriptLine* line = LineAt(CurrentScript(), nLine);
    if (!line) return -1;
    const BYTE op = line->m_nOpcode;
    if (op == OP_BLOCK_OPEN) ++nDepth;
    else if (op == OP_BLOCK_CLOSE) --nDepth;
    return 0;
}

int CVornithView::PushBlock(ScriptBlock& block, int nKind) {
    block = ScriptBlock{};
    const CScript* script = CurrentScript();
    if (!script) return -1;
    auto opcodeAt = [script](int n) {
        const CScriptLine* line = LineAt(script, n);
        return line ? line->m_nOpcode : -1;
    };
    // The line that closes the "{" at nOpen, or -1 when the script ends first.
    auto closingLine = [this](int nOpen) {
        int depth = 0;
        for (int n = nOpen; CountBlockNesting(n, depth) == 0; ++n)
            if (depth == 0) return n;
        return -1;
    };
    const int p = m_nPC;
    if (opcodeAt(p + 1) != OP_BLOCK_OPEN) return -1;
    const int q = closingLine(p + 1);
    if (q < 0) return -1;
    block.nBodyFirst = p + 2;
    block.nBodyLast = q - 1;
    if (opcodeAt(q + 1) == OP_ELSE) {
        if (opcodeAt(q + 2) != OP_BLOCK_OPEN) return -1;
        const int e = closingLine(q + 2);
        if (e < 0) return -1;
        block.nElseFirst = q + 3;
        block.nElseLast = e - 1;
    }
    block.nKind = nKind;
    m_blockStack.push_back(block);
    return 0;
}

void CVornithView::PushBlockRaw(int nBodyFirst, int nBodyLast, int nElseFirst, int nElseLast) {
    m_blockStack.push_back(ScriptBlock{0, nBodyFirst, nElseFirst, nBodyLast, nElseLast});
}

int CVornithView::CmdIf(const CScriptLine& line) {
    ScriptBlock block;
    if (PushBlock(block, BK_IF) != 0)
        return FatalScriptError(BlockFatalText(kMsgIfBlock, CurrentScript(),
                                               CString::Formatted("%d\n", line.m_nSrcLine) + kMsgIfCondition,
                                               line.m_astrExpr[0]));
    if (EvalValue(line.m_astrExpr[0]) != 0) {
        m_nPC = block.nBodyFirst;
    } else if (block.nElseFirst != 0) {
        m_nPC = block.nElseFirst;
    } else {
        m_nPC = block.nBodyLast + 2;
        m_blockStack.pop_back();
    }
    return 0;
}

int CVornithView::CmdWhile(const CScriptLine& line) {
    ScriptBlock block;
    if (PushBlock(block, BK_WHILE) != 0)
        return FatalScriptError(BlockFatalText(kMsgWhileBlock, CurrentScript(), kMsgWhileCondition, line.m_astrExpr[0]));
    // Only exactly 1 enters the body: scripts write "while" with comparisons, and 2 (a width-1
    // variable's top value) skips it.
    if (EvalValue(line.m_astrExpr[0]) == 1) {
        m_nPC = block.nBodyFirst;
    } else {
        m_nPC = block.nBodyLast + 2;
        m_blockStack.pop_back();
    }
    return 0;
}

int CVornithView::CmdFor(const CScriptLine& line) {
    ScriptBlock block;
    if (PushBlock(block, BK_FOR) != 0) return FatalScriptError(kMsgForBlock);
    const CString& init = line.m_astrExpr[0];
    const int eq = init.Find('=');
    const CString name = eq >= 0 ? init.Left(eq) : init;
    const CString start = eq >= 0 ? init.Mid(eq + 1) : CString();
    long long value = m_bForStep ? static_cast<long long>(EvalValue(name)) + EvalValue(line.m_astrExpr[2]) : EvalValue(start);
    value = std::clamp<long long>(value, INT_MIN, INT_MAX);
    SetVar(name, static_cast<int>(value));
    if (EvalValue(line.m_astrExpr[1]) == 1) {
        m_nPC = block.nBodyFirst;
    } else {
        m_nPC = block.nBodyLast + 2;
        m_blockStack.pop_back();
    }
    m_bForStep = FALSE;
    return 0;
}

int CVornithView::CmdFunc(const CScriptLine& line) {
    ScriptBlock block;
    if (PushBlock(block, BK_FUNC) != 0)
        return FatalScriptError(BlockFatalText(kMsgFuncBlock, CurrentScript(), kMsgFuncExpression, line.m_astrExpr[0]));
    // A definition met by the flow of lines is skipped; its body runs only through fcall.
    m_nPC = block.nBodyLast + 2;
    m_blockStack.pop_back();
    return 0;
}

int CVornithView::CmdBlockEnd(const CScriptLine&) {
    if (m_blockStack.empty()) return FatalScriptError(CString(kMsgBlockEndWithoutOpen) + kMsgFatalTail);
    const ScriptBlock top = m_blockStack.back();
    switch (top.nKind) {
        case BK_IF: {
            const bool endsIf = m_nPC == LineOffset(top.nBodyLast, 1);
            if (top.nElseFirst == 0 && endsIf) {
                m_nPC = LineOffset(top.nBodyLast, 2);
            } else if (top.nElseFirst != 0 && (endsIf || m_nPC == LineOffset(top.nElseLast, 1))) {
                m_nPC = LineOffset(top.nElseLast, 2);
            } else {
                return FatalScriptError(CString(kMsgBlockEndMismatch) + kMsgFatalTail);
            }
            m_blockStack.pop_back();
            return 0;
        }
        case BK_WHILE:
            m_nPC = LineOffset(top.nBodyFirst, -2);
            m_blockStack.pop_back();
            return 0;
        case BK_FOR:
            m_nPC = LineOffset(top.nBodyFirst, -2);
            m_blockStack.pop_back();
            m_bForStep = TRUE;
            return 0;
        case BK_TEXT:
            // The end of a novel-mode text block; the text subsystem adds its page work here.
            m_blockStack.pop_back();
            NextLine();
            return 0;
        default:
            // Function blocks never stay on the stack; any other kind came from a damaged save
            // and has no end this line could perform.
            return FatalScriptError(CString(kMsgBlockEndMismatch) + kMsgFatalTail);
    }
}

int CVornithView::CmdFuncCall(const CScriptLine& line) {
    const CString& name = line.m_astrArg[0];
    if (line.m_nArgCount - 1 > kArgFrameSlots) return FatalScriptError(NamedFatalText(kMsgFcallTooManyArgs, name));
    const CScript* script = CurrentScript();
    const int nFunc = script ? script->FindFunction(name, line.m_nArgCount, line.m_nExprCount) : -1;
    if (nFunc < 0) return FatalScriptError(NamedFatalText(kMsgFcallFuncMissing, name));
    PushCallFrame(CF_FUNC);
    const CScriptLine& def = script->m_pLines[static_cast<size_t>(nFunc)];
    ArgFrame& frame = m_vars.PushArgFrame();
    for (int k = 1; k < line.m_nArgCount; ++k) {
        frame.m_astrName[static_cast<size_t>(k - 1)] = def.m_astrArg[k];
        frame.m_anValue[static_cast<size_t>(k - 1)] = ParseAtoi(line.m_astrArg[k]);
    }
    m_nPC = nFunc + 2;
    return 0;
}

int CVornithView::CmdFuncReturn(const CScriptLine& line) {
    if (m_callStack.empty() || m_callStack.back().nKind != CF_FUNC)
        return FatalScriptError(CString(kMsgFreturnWithoutFcall) + kMsgFatalTail);
    const CallFrame frame = m_callStack.back();
    m_nCurScript = frame.nScript;
    m_nPC = frame.nPC;
    CutBlockStack(m_blockStack, frame.nBlockDepth);
    m_callStack.pop_back();
    if (line.m_nExprCount == 1) SetVar("F", EvalValue(line.m_astrExpr[0]));
    return 0;
}
