// Labels, jumps and calls: jmp, jmp_pop, call, calmess/callmes, change and return.
#include <algorithm>

#include "host/VornithView.h"
#include "platform/core/Numbers.h"
#include "script/view/CommandMessages.h"
#include "script/view/RunLoop.h"
#include "script/view/ScriptCommands.h"

namespace {

// The label search of jmp, jmp_pop and call: the hit becomes current; a miss is a fatal script
// error with the caller's texts.
int GoToLabel(CVornithView& view, const CString& name, const CString& missing, const CString& ambiguous) {
    LabelMatch match;
    switch (view.m_script.m_scripts.FindLabel(name, view.m_script.m_nCurScript, match)) {
        case LabelSearch::found:
            view.m_script.m_nCurScript = match.nScript;
            // This is the label's own line, with nothing added. Script and line are set together,
            // as a line number means nothing without its script.
            view.m_script.m_nPC = match.nLine;
            return 0;
        case LabelSearch::missing:
            return FatalScriptError(view, missing);
        case LabelSearch::ambiguous:
            return FatalScriptError(view, ambiguous);
        case LabelSearch::badLabelList:
            break;
    }
    return FatalScriptError(view, kMsgBadLabelList);
}

}  // namespace

// Adds a frame for the current position, or reports a full call stack and adds nothing. FALSE
// means the error has been raised already, so callers just return -1.
BOOL PushCallFrame(CVornithView& v, int nKind) {
    if (v.m_script.m_callStack.size() >= kMaxCallDepth) {
        FatalScriptError(v, CString(kMsgCallStackFull) + kMsgFatalTail);
        return FALSE;
    }
    // The line after the call is stored, so a return does not run the call again. The block count
    // lets it drop whatever the called lines left open.
    v.m_script.m_callStack.push_back(CallFrame{nKind, v.m_script.m_nCurScript, v.m_script.m_nPC + 1, static_cast<INT32>(v.m_script.m_blockStack.size())});
    return TRUE;
}

// Moves to the label but touches neither stack, which leaves each kind of jump to decide what
// stays open. 0 means the position has moved.
int FindJumpLabel(CVornithView& v, const CScriptLine& line) {
    const CString& name = line.m_astrArg[0];
    return GoToLabel(v, name, NamedFatalText(kMsgJmpLabelMissing, name), kMsgJmpLabelAmbiguous);
}

// The stacks are cleared after the search, so a miss leaves them as they were.
int JumpToLabelReset(CVornithView& v, const CScriptLine& line) {
    const int result = FindJumpLabel(v, line);
    if (result != 0) return result;
    v.m_script.m_blockStack.clear();
    v.m_script.m_callStack.clear();
    return 0;
}

// Unlike jmp, this keeps the blocks that the given count does not remove, so a jump can leave an
// inner loop and stay in the outer one. Call frames are dropped in either case.
int JumpToLabelPopBlocks(CVornithView& v, const CScriptLine& line) {
    if (FindJumpLabel(v, line) != 0) return 0;
    if (line.m_nExprCount > 0) {
        // The text is read as a plain number, not evaluated as an expression; zero or less removes
        // no block.
        const int n = ParseAtoi(line.m_astrExpr[0]);
        // With 3 blocks open, n = 2 leaves the outermost one, and n = 9 is cut to 3 and leaves
        // none.
        if (n > 0) v.m_script.m_blockStack.resize(v.m_script.m_blockStack.size() - std::min(v.m_script.m_blockStack.size(), static_cast<size_t>(n)));
    }
    v.m_script.m_callStack.clear();
    return 0;
}

int CmdCall(CVornithView& v, const CScriptLine& line) {
    // The frame goes on first, so a failed search leaves it there.
    if (!PushCallFrame(v, CF_CALL)) return -1;
    const CString& name = line.m_astrArg[0];
    return GoToLabel(v, name, NamedFatalText(kMsgCallLabelMissing, name), NamedFatalText(kMsgCallLabelAmbiguous, name));
}

// Works like call, but enters a script by name. The frame goes on between finding the script and
// switching to it: a missing script adds none, and the frame holds the caller's position.
int CmdCalmess(CVornithView& v, const CScriptLine& line) {
    const int nScript = v.m_script.m_scripts.FindScriptFirst(line.m_astrArg[0]);
    if (nScript < 0) return FatalScriptError(v, NamedFatalText(kMsgCalmessScriptMissing, line.m_astrArg[0]));
    if (!PushCallFrame(v, CF_CALMESS)) return -1;
    v.m_script.m_nCurScript = nScript;
    v.m_script.m_nPC = 0;
    if (line.m_nArgCount != 2) return 0;
    const CScript& script = v.m_script.m_scripts[nScript];
    // Tested before the label is searched for, so a bad list gets its own message and not the one
    // for a missing label.
    if (!script.HasValidLabelList()) return FatalScriptError(v, kMsgBadLabelList);
    const int nLabel = script.FindLastLabel(line.m_astrArg[1]);
    if (nLabel < 0) return FatalScriptError(v, kMsgCalmessLabelMissing);
    v.m_script.m_nPC = nLabel;
    return 0;
}

int CmdCallmes(CVornithView& v, const CScriptLine& line) {
    return CmdCalmess(v, line);
}

// Switches script with no way back: no frame is pushed, and the existing ones are dropped at the
// end. An error on the way returns before that, with both stacks intact.
int CmdChange(CVornithView& v, const CScriptLine& line) {
    const int nScript = v.m_script.m_scripts.FindScriptLast(line.m_astrArg[0]);
    if (nScript < 0) return FatalScriptError(v, NamedFatalText(kMsgChangeScriptMissing, line.m_astrArg[0]));
    v.m_script.m_nCurScript = nScript;
    v.m_script.m_nPC = 0;
    if (line.m_nArgCount == 2) {
        const CScript& script = v.m_script.m_scripts[nScript];
        if (!script.HasValidLabelList()) return FatalScriptError(v, kMsgBadLabelList);
        const int nLabel = script.FindLastLabel(line.m_astrArg[1]);
        if (nLabel < 0) return FatalScriptError(v, kMsgChangeLabelMissing);
        v.m_script.m_nPC = nLabel;
    }
    v.m_script.m_blockStack.clear();
    v.m_script.m_callStack.clear();
    return 0;
}

int CmdReturn(CVornithView& v, const CScriptLine&) {
    // A function frame on top (a function body that ran into return) is no call to return from.
    if (v.m_script.m_callStack.empty() || (v.m_script.m_callStack.back().nKind != CF_CALL && v.m_script.m_callStack.back().nKind != CF_CALMESS)) {
        FatalScriptError(v, CString(kMsgReturnWithoutCall) + kMsgFatalTail);
        return 0;
    }
    // Copied, because the fields are needed for the restore and the frame itself is removed below.
    const CallFrame frame = v.m_script.m_callStack.back();
    v.m_script.m_nCurScript = frame.nScript;
    v.m_script.m_nPC = frame.nPC;
    // Cuts back to the depth at the call: if 2 blocks were open then and 4 are now, the 2 opened
    // since are dropped.
    CutBlockStack(v.m_script.m_blockStack, frame.nBlockDepth);
    v.m_script.m_callStack.pop_back();
    return 0;
}
