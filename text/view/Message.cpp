// The message command and its pieces: the text expanded and cut into pieces, written to the
// backlog, then typed, waited on and continued.
#include "text/view/Message.h"

#include "display/view/Display.h"
#include "display/view/MessageWindow.h"
#include "host/EngineGlobals.h"
#include "host/StepTrace.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "save/view/Save.h"
#include "scene/AsqPlayer.h"
#include "scene/view/SceneAnimation.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"
#include "text/MessageParser.h"
#include "text/Typewriter.h"
#include "text/view/Backlog.h"
#include "text/view/Text.h"

namespace {

int TextSpeedSetting(CVornithView& v) { return v.m_text.m_bNovelMode ? v.m_host.m_nWaitNovel : v.m_host.m_nWaitNormal; }

// Marks the line the program counter stands on, so it must run before NextLine or ResumeScript
// moves the counter.
void MarkCurrentLineRead(CVornithView& v) {
    if (CScript* script = CurrentScript(v)) script->MarkLineRead(v.m_script.m_nPC);
}

// The characters' animations go back to their first frame while a message is typed, so that a
// figure does not blink in the middle of a line.
void RewindCharacterAnims(CVornithView& v) {
    CScene* scene = v.m_scene.m_pDrawScene;
    if (!scene) return;
    for (int i = 0; i < CScene::kMaxChars; ++i) {
        if (!scene->m_aChar[static_cast<size_t>(i)].m_animA.HasSheet()) continue;
        RECT rc;
        StepDrawSceneAnim(v, i, &rc, GS_TYPING);
        // The dirty rectangle holds one character's area at a time, so each figure is presented
        // before the next one overwrites it.
        v.m_display.m_rcDirty = rc;
        v.m_display.m_nDirtyMode = 2;
        PresentScreen(v);
    }
}

// Types the whole piece before returning, one character per PutMessageChar call. On shutdown it
// returns 2 and leaves the state at GS_TYPING; otherwise the state goes back to GS_RUN for the
// next piece.
int TypePiece(CVornithView& v, TextPiece&& piece) {
    StartTypingPiece(v.m_text, std::move(piece));
    g_nGameState = GS_TYPING;
    if (TextSpeedSetting(v) != 0 && !IsSkipping(v)) RewindCharacterAnims(v);
    int result = 0;
    while ((result = PutMessageChar(v, 1)) == 0) {
    }
    if (result == 2) return 2;
    g_nGameState = GS_RUN;
    return 1;
}

int WaitForClick(CVornithView& v) {
    PumpOneMessage();
    // Skipping passes over the wait only on a line already read. A line is marked read once all
    // its pieces have run, so one shown for the first time still stops here.
    if (IsSkipping(v) && IsLineRead(v)) {
        PresentText(v, 1);
        return 1;
    }
    PresentText(v, 1);
    g_nGameState = GS_WAIT_CLICK;
    // An icon without frames has nothing to animate: its slot is not started.
    const std::shared_ptr<CAsqPlayer>& icon = v.m_display.m_asqWait;
    // A negative frame time is raised to 0 before the cast, since -1 as a UINT would be a wait of
    // 4294967295.
    if (icon && icon->HasFrames()) StartTimer(v, TMR_CLICK_WAIT_ICON, static_cast<UINT>(std::max(icon->GetFrameTime(0), 0)));
    return 0;
}

// Only the held skip key passes over the pause. Otherwise the timer's job, TextPauseJob, stops the
// slot and calls ContinueMessage for the remaining pieces.
int PauseForTime(CVornithView& v, const CString& strValue) {
    if (IsSkipKeyHeld(v)) {
        PresentText(v, 2);
        return 1;
    }
    g_nGameState = GS_TEXT_PAUSE;
    PresentText(v, 2);
    StartTimer(v, TMR_TEXT_WAIT, TimedWaitMilliseconds(strValue));
    return 0;
}

}  // namespace

int CmdMessage(CVornithView& v, const CScriptLine& line) {
    CTextPart& t = v.m_text;
    t.m_bNovelTextHidden = FALSE;
    t.m_textPieces.clear();
    ParsedMessage parsed = ParseMessage(line.m_astrArg[0], v.m_save.m_strSaveTitle, [&v](const char* e) { return EvalValue(v, e); });
    // The whole message enters the backlog before its first character is typed, even if a piece
    // then waits.
    AppendBacklog(v, parsed.backlog);
    t.m_textPieces = std::move(parsed.pieces);

    t.m_bChoiceBoxActive = FALSE;
    if (t.m_bNovelMode) {
        PresentScreen(v);
    } else {
        if (!t.m_bMsgWindowShown) PresentScreen(v);
        t.m_bMsgWindowShown = TRUE;
    }
    switch (RunTextPieces(v)) {
        case 0:
            MarkCurrentLineRead(v);
            NextLine(v);
            return 0;
        // The counter stays on this line while a piece waits, so that ContinueMessage can mark the
        // right line as read.
        case 1: return -1;
        default: return 0;
    }
}

// With text, click wait and text queued, the first call types the first text and returns 1 at the
// wait; ContinueMessage calls again, the last text is typed and the result is 0.
int RunTextPieces(CVornithView& v) {
    CTextPart& t = v.m_text;
    if (t.m_textPieces.empty()) return 0;
    for (;;) {
        if (g_bShutdown) return 2;
        // Tested before the empty queue: a click wait that is the last piece must still wait. The
        // next call then finds the queue empty and returns 0 at once.
        if (StepTextPiece(v) == 0) return 1;
        if (g_bShutdown) return 2;
        if (t.m_textPieces.empty()) {
            StopTimer(v, TMR_CLICK_WAIT_ICON);
            g_nGameState = GS_RUN;
            PresentText(v, 1);
            return 0;
        }
    }
}

int StepTextPiece(CVornithView& v) {
    if (g_bShutdown) return 2;
    CTextPart& t = v.m_text;
    if (t.m_textPieces.empty()) return 1;
    TextPiece piece = std::move(t.m_textPieces.front());
    // The piece leaves the queue before it runs, so a wait is not met again when the message
    // continues.
    t.m_textPieces.pop_front();
    switch (piece.nKind) {
        case TP_TEXT: return TypePiece(v, std::move(piece));
        case TP_CLICK_WAIT: return WaitForClick(v);
        case TP_NEW_PAGE:
            NewTextPage(t);
            if (t.m_bNovelMode) ClearNovelText(v);
            else ClearWindowText(v);
            return 1;
        case TP_NEW_LINE: NewTextLine(t); return 1;
        case TP_TIMED_WAIT: return PauseForTime(v, piece.strText);
        case TP_COLOR_HIGHLIGHT: t.m_crText = kHighlightTextColor; return 1;
        case TP_COLOR_NORMAL: t.m_crText = kNormalTextColor; return 1;
        default: return 1;
    }
}

void PresentText(CVornithView& v, int nMode) {
    // Outside novel mode nMode is ignored: the 2 passed by PauseForTime becomes 1.
    v.m_display.m_nDirtyMode = v.m_text.m_bNovelMode ? nMode : 1;
    PresentScreen(v);
}

void ContinueMessage(CVornithView& v) {
    if (v.m_script.m_bBadOpcode) return;
    TraceStep("ContinueMessage");
    v.m_sound.StopVoice();
    StopTalkAnim(v);
    StopTimer(v, TMR_CLICK_WAIT_ICON);
    g_nGameState = GS_RUN;
    // 1 means that another piece waits and 2 that the engine shuts down; in both cases the script
    // must not resume yet.
    if (RunTextPieces(v) != 0) return;
    MarkCurrentLineRead(v);
    ResumeScript(v, TRUE);
}
