#pragma once
// A scripted user of a dialog that is up, for the headless backend and tests: what a person would
// do to it, either in the terms of its controls (a click on a control, a trackbar's thumb dragged
// to a position, a key) through the same input rules as the SDL window, or as values set straight
// into its controls with the notification the user's action would send; and time passing while
// it is up, under the rules of a modal loop.
#include <deque>
#include <functional>

#include "platform/ui/DialogInput.h"

class CDialogUser {
public:
    explicit CDialogUser(CDialog& dlg) : m_dlg(dlg), m_input(dlg) {}

    CDialog& Dialog() { return m_dlg; }
    CDialogInput& Input() { return m_input; }
    // The control's rectangle in dialog client pixels (empty for an id the dialog lacks).
    RECT ControlRect(int id) const;

    // A left click in the middle of control id.
    void Click(int id);
    // The mouse takes trackbar id's thumb, drags it to the position pos and lets go.
    void DragTrackbar(int id, int pos);
    // Trackbar id set to pos as if dragged there (the dialog hears the release).
    void SetTrackbar(int id, int pos) { m_dlg.MoveTrackbar(id, pos, true); }
    void ClickRadio(int id) { m_dlg.ClickRadio(id); }
    void Key(UINT vk, bool shift = false, bool ctrl = false) { m_input.KeyDown(vk, shift, ctrl); }
    // Edit box id takes the focus and the text is typed into it one character at a time (the
    // dialog hears a change for each).
    void Type(int id, const char* text);
    // The whole text of edit box id replaced by text at once, as when the user selects all and
    // pastes it (one change).
    void SetText(int id, const char* text);
    void RightClick(POINT p);
    // The wheel turned over control id (positive: away from the user).
    void Wheel(int id, int notches);

    // Lets ms pass with the dialog up: posted messages (timer ticks, the dialog's own timers)
    // reach their windows and input to other windows is dropped; a quit request is left for the
    // main loop. Ends early once the dialog has ended.
    void Wait(DWORD ms);
    // Runs the dialog's own timers until none is left (at most maxMs), as they would run right
    // after it is shown.
    void Settle(DWORD maxMs = 1000);

private:
    CDialog& m_dlg;
    CDialogInput m_input;
};

// One scripted answer: what the user does while the dialog is up.
using DialogAnswer = std::function<void(CDialogUser&)>;

// The headless way to answer a dialog: its own timers run first (Settle), then the front answer
// (if any) is taken and run, then the buttons of replies are pressed as AnswerDialogScripted does.
// Input to other windows is dropped meanwhile.
void AnswerDialogAsUser(CDialog& dlg, std::deque<DialogAnswer>& answers, std::deque<int>& replies);
