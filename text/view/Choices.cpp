// The choice command and the player's side of a choice: hover, keys, confirming and leaving a
// sub-list.
#include "text/view/Choices.h"

#include "display/view/Display.h"
#include "host/EngineGlobals.h"
#include "host/StepTrace.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "platform/ui/WindowBackend.h"
#include "save/view/Save.h"
#include "script/Opcodes.h"
#include "script/view/CommandMessages.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"
#include "sound/view/SystemSounds.h"
#include "text/ChoiceLayout.h"
#include "text/TextMessages.h"
#include "text/view/ChoiceDrawing.h"
#include "text/view/Text.h"

namespace {

void ResetHovers(CTextPart& t) {
    t.m_nChoiceHover = 0;
    t.m_nSubChoiceHover = 0;
    t.m_nPrevChoiceHover = 0;
    t.m_nPrevSubChoiceHover = 0;
}

SIZE SurfaceSize(const SurfacePtr& s) { return s ? SIZE{s->Width(), s->Height()} : SIZE{0, 0}; }

// The drawn items are a sub-list's.
bool ShowsSubList(const CTextPart& t) { return !t.m_choiceRects.empty() && t.m_choiceRects.front().nLevel == 1; }

// The choice is over: the script goes on past the end-of-choice line.
void EndChoice(CVornithView& v) {
    CTextPart& t = v.m_text;
    NextLine(v);
    ClearChoices(v);
    t.m_choiceRects.clear();
    g_nGameState = GS_RUN;
    t.m_nPrevChoiceHover = 0;
    t.m_nPrevSubChoiceHover = 0;
    t.m_bInSubChoice = FALSE;
    DrawChoices(v);
    PresentScreen(v);
    RunScript(v);
}

}  // namespace

int CmdSelect(CVornithView& v, const CScriptLine& line) {
    CTextPart& t = v.m_text;
    StopTimer(v, TMR_UNUSED_42);
    if (v.m_host.m_nAutoStop == 0) v.m_host.m_bSkipping = FALSE;
    if (line.m_nOpcode == OP_NOVEL_SELECT) t.m_bTextChoiceActive = TRUE;
    else t.m_bChoiceBoxActive = TRUE;
    t.m_bMsgWindowShown = FALSE;
    PresentScreen(v);
    t.m_nChoiceKeySel = -1;
    v.m_script.m_bRunning = FALSE;

    const CScript* script = CurrentScript(v);
    if (!script) return 0;
    ChoiceScanSources sources;
    sources.evalValue = [&v](const char* e) { return EvalValue(v, e); };
    sources.pSlots = &SaveSlotHeaders(v);
    // An expression's error box lets a close through: the scan must not go on for ever then.
    sources.isStopping = [] { return g_bShutdown != FALSE; };
    ChoiceScan scan = ScanChoice(script->m_pLines, v.m_script.m_nPC, sources);
    if (scan.result == ChoiceScan::stopped) {
        g_nGameState = GS_CLOSING;
        return 0;
    }
    if (scan.result == ChoiceScan::missingEnd)
        return FatalScriptError(v, CString(kMsgChoiceWithoutEnd) + kMsgScriptNameLabel + script->m_strName + "\n\n" +
                                       kMsgFatalTail);
    t.m_choices = std::move(scan.list);
    v.m_script.m_nPC = scan.nEndLine;

    ResetHovers(t);
    t.m_bInSubChoice = FALSE;
    SetVar(v, "V", 0);
    SetVar(v, "N", 0);
    t.m_nChoiceStyle = line.m_nOpcode;
    SIZE button{0, 0};
    if (line.m_nOpcode == OP_SELECT) button = SurfaceSize(v.m_display.m_pImgSgsen);
    else if (line.m_nOpcode == OP_CMD_SELECT) button = SurfaceSize(v.m_display.m_pImgSsen);
    t.m_nChoiceButtonW = button.cx;
    t.m_nChoiceButtonH = button.cy;

    DrawChoices(v);
    PresentScreen(v);
    g_nGameState = GS_CHOICE;
    POINT pt{-1, -1};
    if (GetCursorPos(&pt)) ScreenToClient(&pt);
    if (pt.x >= 0 && pt.x < 640 && pt.y >= 0 && pt.y < 480) UpdateChoiceHover(v, pt);
    return 0;
}

void DrawChoices(CVornithView& v) { DrawChoicesInStyle(v); }

void ConfirmChoice(CVornithView& v) {
    TraceStep("ConfirmChoice");
    CTextPart& t = v.m_text;
    if (t.m_choiceRects.empty()) return;
    if (ShowsSubList(t)) {
        if (t.m_nSubChoiceHover == 0) return;
        SetVar(v, "N", t.m_nSubChoiceHover);
        EndChoice(v);
        return;
    }
    if (t.m_nChoiceHover == 0) return;
    const int item = t.m_nChoiceHover;
    SetVar(v, "V", item);
    // After a load the hit rectangles are back but the list is not: the item then ends the choice.
    const ChoiceEntry* entry = t.m_choices.Item(item);
    if (!entry || !entry->pSub) {
        EndChoice(v);
        return;
    }
    // The opened item keeps its hover: it stays lit beside (or under) its sub-list.
    t.m_nPrevChoiceHover = 0;
    t.m_nPrevSubChoiceHover = 0;
    t.m_nSubChoiceHover = 0;
    t.m_bInSubChoice = TRUE;
    const ChoiceDrawResult drawn = DrawChoicesInStyle(v);
    PresentScreen(v);
    // A command panel whose sub-list shows nothing has nothing to pick: the choice ends with V.
    if (drawn == ChoiceDrawResult::emptySubList) EndChoice(v);
}

void LeaveSubChoice(CVornithView& v) {
    CTextPart& t = v.m_text;
    const int opened = GetVar(v, "V");
    if (opened == 0) {
        v.m_host.m_bWindowHidden = TRUE;
        PresentScreen(v);
        return;
    }
    t.m_nChoiceHover = opened;
    SetVar(v, "V", 0);
    t.m_nPrevChoiceHover = 0;
    t.m_nPrevSubChoiceHover = 0;
    t.m_nSubChoiceHover = 0;
    t.m_bInSubChoice = FALSE;
    DrawChoices(v);
    PresentScreen(v);
}

void ClearChoices(CVornithView& v) {
    v.m_text.m_choices = ChoiceList{};
    v.m_text.m_nChoiceKeySel = -1;
}

void AbandonChoice(CVornithView& v) {
    ClearChoices(v);
    CTextPart& t = v.m_text;
    t.m_choiceRects.clear();
    t.m_bChoiceBoxActive = FALSE;
    t.m_bTextChoiceActive = FALSE;
    t.m_bInSubChoice = FALSE;
    ResetHovers(t);
}

void UpdateChoiceHover(CVornithView& v, POINT pt) {
    CTextPart& t = v.m_text;
    t.m_bInSubChoice = FALSE;
    t.m_nChoiceHover = 0;
    t.m_nSubChoiceHover = 0;
    if (const ChoiceHitRect* hit = FindChoiceHit(t.m_choiceRects, pt)) {
        if (hit->nLevel == 0) {
            t.m_nChoiceHover = hit->nItem;
        } else {
            t.m_bInSubChoice = TRUE;
            t.m_nSubChoiceHover = hit->nItem;
        }
    }
    if (t.m_nChoiceHover == t.m_nPrevChoiceHover && t.m_nSubChoiceHover == t.m_nPrevSubChoiceHover) return;
    DrawChoices(v);
    t.m_nPrevChoiceHover = t.m_nChoiceHover;
    t.m_nPrevSubChoiceHover = t.m_nSubChoiceHover;
    v.m_display.m_nDirtyMode = 3;
    PresentScreen(v);
    if (!v.m_host.m_bWindowHidden) PlaySystemSound(v, SE_SYS_CURSOR);
}

void ChoiceKeyDown(CVornithView& v, UINT vk) {
    CTextPart& t = v.m_text;
    // With no item drawn no key does anything. The keys act while the player has hidden the menu
    // too: only a click shows it again first.
    if (t.m_choiceRects.empty()) return;
    // The keys take the hovered item's list: the sub-list while a sub-item is the hovered one.
    const bool inSubList = t.m_bInSubChoice != FALSE;
    switch (vk) {
        case VK_RETURN:
            ConfirmChoice(v);
            t.m_nChoiceHover = 0;
            t.m_nSubChoiceHover = 0;
            return;
        case VK_LEFT:
            if (!inSubList) return;
            LeaveSubChoice(v);
            PlaySystemSound(v, SE_SYS_CURSOR);
            return;
        case VK_UP:
        case VK_DOWN: {
            // A selection made on a longer list (before a sub-list opened) moves on from where it
            // stands; a position past the drawn items hovers none.
            const int count = static_cast<int>(t.m_choiceRects.size());
            t.m_nChoiceKeySel = MoveChoiceKeySelection(t.m_nChoiceKeySel, count, vk == VK_DOWN);
            const size_t at = static_cast<size_t>(t.m_nChoiceKeySel - 1);
            const int item = at < t.m_choiceRects.size() ? t.m_choiceRects[at].nItem : 0;
            if (inSubList) {
                t.m_nPrevSubChoiceHover = t.m_nSubChoiceHover;
                t.m_nSubChoiceHover = item;
            } else {
                t.m_nPrevChoiceHover = t.m_nChoiceHover;
                t.m_nChoiceHover = item;
            }
            PlaySystemSound(v, SE_SYS_CURSOR);
            DrawChoices(v);
            PresentScreen(v);
            return;
        }
        default: return;
    }
}
