// Labels, jumps and calls: jmp, jmp_pop, call, calmess/callmes, change and return.
#include <algorithm>

#include "host/VornithView.h"
#include "platform/core/Numbers.h"
#include "script/ViewMessages.h"

namespace {

// The label search of jmp, jmp_pop and call: the hit becomes current; a miss is a fatal script
// error with the caller's texts.
int GoToLabel(CVornithView& view, const CString& name, const CString& missing, const CString& ambiguous) {
    LabelMatch match;
    switch (view.m_scripts.FindLabel(name, view.m_nCurScript, match)) {
        case LabelSearch::found:
            // The position moves onto the label line itself, with no NextLine here: OP_LABEL is
            // dispatched to CmdNop, which then steps to the command after the label.
            view.m_nCurScript = match.nScript;
            view.m_nPC = match.nLine;
            return 0;
        case LabelSearch::missing:
            return view.FatalScriptError(missing);
        case LabelSearch::ambiguous:
            return view.FatalScriptError(ambiguous);
        case LabelSearch::badLabelList:
            break;
    }
    return view.FatalScriptError(kMsgBadLabelList);
}

}  // namespace

void CVornithView::PushCallFrame(int nKind) {
    m_callStack.push_back(CallFrame{nKind, m_nCurScript, m_nPC + 1, static_cast<INT32>(m_blockStack.size())});
}

int CVornithView::FindJumpLabel(const CScriptLine& line) {
    const CString& name = line.m_astrArg[0];
    return GoToLabel(*this, name, NamedFatalText(kMsgJmpLabelMissing, name), kMsgJmpLabelAmbiguous);
}

// Both stacks are dropped only once the label is found; a miss passes on -1 and leaves them as
// they were. After a hit, a return that comes before any new call finds no frame and takes the
// fatal branch of CmdReturn.
int CVornithView::JumpToLabelReset(const CScriptLine& line) {
    const int result = FindJumpLabel(line);
    if (result != 0) return result;
    m_blockStack.clear();
    m_callStack.clear();
    return 0;
}

int CVornithView::JumpToLabelPopBlocks(const CScriptLine& line) {
    // A miss can answer 0 because FatalScriptError has already set GS_FATAL, and RunScript stops
    // on that state, not on a command's result.
    if (FindJumpLabel(line) != 0) return 0;
    if (line.m_nExprCount > 0) {
        const int n = ParseAtoi(line.m_astrExpr[0]);
        // The count is capped at the stack size, since the unsigned subtraction would wrap
        // otherwise: with 2 blocks open and n = 5, both go and none are left.
        if (n > 0) m_blockStack.resize(m_blockStack.size() - std::min(m_blockStack.size(), static_cast<size_t>(n)));
    }
    m_callStack.clear();
    return 0;
}

int CVornithView::CmdCall(const CScriptLine& line) {
    // The frame goes on first, so a failed search leaves it there.
    PushCallFrame(CF_CALL);
    const CString& name = line.m_astrArg[0];
    return GoToLabel(*this, name, NamedFatalText(kMsgCallLabelMissing, name), NamedFatalText(kMsgCallLabelAmbiguous, name));
}

int CVornithView::CmdCalmess(const CScriptLine& line) {
    const int nScript = m_scripts.FindScriptFirst(line.m_astrArg[0]);
    if (nScript < 0) return FatalScriptError(NamedFatalText(kMsgCalmessScriptMissing, line.m_astrArg[0]));
    // Pushed after the script is known to exist, so a missing script adds no frame, and before the
    // switch, so the frame still names the caller.
    PushCallFrame(CF_CALMESS);
    m_nCurScript = nScript;
    m_nPC = 0;
    if (line.m_nArgCount != 2) return 0;
    const CScript& script = m_scripts[nScript];
    if (!script.HasValidLabelList()) return FatalScriptError(kMsgBadLabelList);
    const int nLabel = script.FindLastLabel(line.m_astrArg[1]);
    if (nLabel < 0) return FatalScriptError(kMsgCalmessLabelMissing);
    m_nPC = nLabel;
    return 0;
}

int CVornithView::CmdCallmes(const CScriptLine& line) {
    return CmdCalmess(line);
}

int CVornithView::CmdChange(const CScriptLine& line) {
    const int nScript = m_scripts.FindScriptLast(line.m_astrArg[0]);
    if (nScript < 0) return FatalScriptError(NamedFatalText(kMsgChangeScriptMissing, line.m_astrArg[0]));
    m_nCurScript = nScript;
    m_nPC = 0;
    if (line.m_nArgCount == 2) {
        const CScript& script = m_scripts[nScript];
        if (!script.HasValidLabelList()) return FatalScriptError(kMsgBadLabelList);
        const int nLabel = script.FindLastLabel(line.m_astrArg[1]);
        if (nLabel < 0) return FatalScriptError(kMsgChangeLabelMissing);
        m_nPC = nLabel;
    }
    // The open blocks and calls belong to the position being left, so they go once the new one is
    // settled.
    m_blockStack.clear();
    m_callStack.clear();
    return 0;
}

int CVornithView::CmdReturn(const CScriptLine&) {
    // A function frame on top (a function body that ran into return) is no call to return from.
    if (m_callStack.empty() || (m_callStack.back().nKind != CF_CALL && m_callStack.back().nKind != CF_CALMESS)) {
        FatalScriptError(CString(kMsgReturnWithoutCall) + kMsgFatalTail);
        return 0;
    }
    // Taken as a copy, because the frame's fields are used before and independently of the pop
    // that destroys the original.
    const CallFrame frame = m_callStack.back();
    m_nCurScript = frame.nScript;
    m_nPC = frame.nPC;
    CutBlockStack(m_blockStack, frame.nBlockDepth);
    m_callStack.pop_back();
    return 0;
}
