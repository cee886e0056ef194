/*
 * Turns scripted steps on a dialog that is up into mouse, key and character input, or into direct
 * edits of its controls. Positions come from the dialog's current layout, so clicks, drags and
 * wheel turns pass through the same hit testing as a real pointer. Wait lets messages flow while
 * the dialog stays up, and Settle repeats it in short slices until the dialog's timers are gone.
 * AnswerDialogAsUser strings these together: settle, one queued answer, then the scripted button
 * replies.
 */
#include "platform/ui/DialogUser.h"

#include <algorithm>
#include <cstdlib>

#include "platform/msg/Clock.h"
#include "platform/ui/DialogControlParts.h"
#include "platform/ui/DialogLayout.h"

RECT CDialogUser::ControlRect(int id) const {
    const int i = m_dlg.IndexOf(id);
    if (i < 0 || i >= static_cast<int>(m_dlg.Layout().controls.size())) return RECT{};
    return m_dlg.Layout().controls[i];
}

void CDialogUser::Click(int id) {
    const RECT r = ControlRect(id);
    const POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    m_input.MouseDown(DialogMouseButton::Left, p);
    m_input.MouseUp(DialogMouseButton::Left, p);
}

void CDialogUser::DragTrackbar(int id, int pos) {
    const CDialogControl* c = m_dlg.GetDlgItem(id);
    if (!c || c->tmpl.kind != DialogControlKind::Trackbar) return;
    const TrackbarParts parts = TrackbarPartsOf(ControlRect(id), *c);
    const int y = (parts.thumb.top + parts.thumb.bottom) / 2;
    const int from = TrackbarX(parts, *c, c->pos);
    const int to = TrackbarX(parts, *c, pos);
    m_input.MouseDown(DialogMouseButton::Left, POINT{from, y});
    // The pointer passes the positions on the way, a few pixels a step.
    for (int x = from; x != to; x += (to > from ? 1 : -1) * std::min(3, std::abs(to - x)))
        m_input.MouseMove(POINT{x, y});
    // The loop stops before it reports the end point: from 10 to 17 it sends 10, 13 and 16. This
    // move delivers 17, and is the only one when the thumb is already there.
    m_input.MouseMove(POINT{to, y});
    m_input.MouseUp(DialogMouseButton::Left, POINT{to, y});
}

void CDialogUser::Type(int id, const char* text) {
    m_dlg.SetFocusIndex(m_dlg.IndexOf(id));
    const std::string s = text ? text : "";
    for (size_t i = 0; i < s.size();) {
        // A double-byte character goes in as one piece; a lead byte that ends the text has no
        // partner and is sent alone.
        const size_t n = IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size() ? 2 : 1;
        m_input.Char(s.substr(i, n));
        i += n;
    }
}

void CDialogUser::SetText(int id, const char* text) {
    m_dlg.SetFocusIndex(m_dlg.IndexOf(id));
    // The range 0 to -1 selects everything, so the replacement below overwrites the old text in
    // one edit.
    m_dlg.SendDlgItemMessage(id, EM_SETSEL, 0, -1);
    m_dlg.ReplaceEditSel(id, text);
}

void CDialogUser::RightClick(POINT p) {
    m_input.MouseDown(DialogMouseButton::Right, p);
    m_input.MouseUp(DialogMouseButton::Right, p);
}

void CDialogUser::Wheel(int id, int notches) {
    const RECT r = ControlRect(id);
    m_input.Wheel(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, notches);
}

void CDialogUser::Wait(DWORD ms) {
    ModalInputScope modal;
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps to zero during the wait.
    while (!m_dlg.IsModalEnded() && GetTickCount() - start < ms) {
        MSG msg;
        // Looks without removing first, so that a quit message can stay in the queue.
        if (PeekMessage(&msg, PM_NOREMOVE)) {
            if (msg.message == WM_QUIT) return;  // left for the main loop
            PeekMessage(&msg, PM_REMOVE);
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        // An empty look moves the virtual clock by itself.
        if (CurrentClock() != ClockKind::Virtual) Sleep(1);
    }
}

void CDialogUser::Settle(DWORD maxMs) {
    const DWORD start = GetTickCount();
    while (!m_dlg.IsModalEnded() && HasWindowTimers(m_dlg.GetSafeHwnd()) && GetTickCount() - start < maxMs) Wait(1);
}

void AnswerDialogAsUser(CDialog& dlg, std::deque<DialogAnswer>& answers, std::deque<int>& replies) {
    ModalInputScope modal;
    CDialogUser user(dlg);
    user.Settle();
    if (!dlg.IsModalEnded() && !answers.empty()) {
        // The answer leaves the queue before it runs, so one that brings up another dialog finds
        // the next answer in front. An empty answer is used up and does nothing.
        DialogAnswer answer = std::move(answers.front());
        answers.pop_front();
        if (answer) answer(user);
    }
    AnswerDialogScripted(dlg, replies);
}
