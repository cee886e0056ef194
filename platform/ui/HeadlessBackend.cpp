/*
 * Stands in for a real window with plain memory. Injected input updates the pointer, button and
 * key state at once but waits in a queue; PollEvents later turns it into messages for the current
 * target. Boxes and dialogs are recorded first and then answered from the scripted queues, so a
 * test fills those before the code under test asks.
 */
#include "platform/ui/HeadlessBackend.h"

#include "platform/ui/FrameCopy.h"
#include "platform/ui/FramePng.h"
#include "platform/ui/Keyboard.h"

CHeadlessBackend::CHeadlessBackend() : m_frame(static_cast<size_t>(kClientWidth) * kClientHeight, 0) {}

bool CHeadlessBackend::CreateMainWindow(const char* caption) {
    m_bWindow = true;
    SetCaption(caption);
    return true;
}

void CHeadlessBackend::DestroyMainWindow() {
    m_bWindow = false;
    m_bShown = false;
}

void CHeadlessBackend::Present(const std::uint32_t* pixels, int pitch, const RECT& rect) {
    CopyFrameRect(m_frame.data(), pixels, pitch, rect);
    // Counts calls, even when the rectangle was clipped to nothing and the frame did not change.
    ++m_nPresents;
}

void CHeadlessBackend::ReadKeyboard(BYTE state[256]) {
    for (int i = 0; i < 256; ++i) state[i] = m_keys[i];
}

void CHeadlessBackend::PollEvents() {
    while (!m_pending.empty()) {
        const MSG m = m_pending.front();
        m_pending.pop_front();
        // Activation belongs to the frame, which is reached as the target view's parent; with no
        // target it is dropped.
        if (m.message == WM_ACTIVATE) {
            const CWnd* view = CWnd::FromHandle(m_hTarget);
            if (view && view->GetParent()) PostMessage(view->GetParent()->GetSafeHwnd(), m.message, m.wParam, m.lParam);
            continue;
        }
        // The target is looked up at each message, so input queued earlier goes to whichever view
        // is the target at the poll. Without one it is discarded.
        if (m_hTarget) {
            if (m.message == WM_MOUSEMOVE)
                SendMessage(m_hTarget, WM_SETCURSOR, m_hTarget, MAKELPARAM(1, WM_MOUSEMOVE));
            PostMessage(m_hTarget, m.message, m.wParam, m.lParam);
        }
    }
}

int CHeadlessBackend::ShowMessageBox(const MessageBoxRequest& request) {
    // Nobody sees a headless window: the box goes to standard error as well.
    PrintBox(request);
    Boxes.push_back(request);
    if (!Replies.empty()) {
        const int answer = Replies.front();
        Replies.pop_front();
        return answer;
    }
    // With no reply left, a yes/no box gets yes and other types get OK.
    return (request.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

void CHeadlessBackend::ShowDialog(CDialog& dlg) {
    // Recorded before any answer runs, so the record shows the dialog's state as it opened.
    Dialogs.push_back(RecordDialog(dlg));
    AnswerDialogAsUser(dlg, DialogAnswers, DialogReplies);
}

bool CHeadlessBackend::WriteFramePng(const std::string& path) const {
    return WriteBgrxPng(path, m_frame.data(), kClientWidth, kClientHeight);
}

void CHeadlessBackend::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    // The window handle stays 0 here, since the receiver is chosen in PollEvents.
    m_pending.push_back(MSG{0, message, wParam, lParam, 0});
}

void CHeadlessBackend::InjectMouse(UINT message, int x, int y) {
    switch (message) {
        case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: m_nButtons |= MK_LBUTTON; break;
        case WM_LBUTTONUP: m_nButtons &= ~static_cast<UINT>(MK_LBUTTON); break;
        case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: m_nButtons |= MK_RBUTTON; break;
        case WM_RBUTTONUP: m_nButtons &= ~static_cast<UINT>(MK_RBUTTON); break;
        default: break;
    }
    m_ptCursor = POINT{m_ptOrigin.x + x, m_ptOrigin.y + y};
    // Taken after the switch, so a press carries its own button's flag and a release no longer
    // does.
    UINT flags = m_nButtons;
    if (m_vkDown[VK_CONTROL]) flags |= MK_CONTROL;
    Post(message, flags, MAKELPARAM(x, y));
}

void CHeadlessBackend::SetCursorPos(POINT screen) {
    // The pointer moves even outside the client area; only the mouse message is withheld there.
    m_ptCursor = screen;
    const int x = screen.x - m_ptOrigin.x, y = screen.y - m_ptOrigin.y;
    if (x < 0 || x >= kClientWidth || y < 0 || y >= kClientHeight) return;
    UINT flags = m_nButtons;
    if (m_vkDown[VK_CONTROL]) flags |= MK_CONTROL;
    Post(WM_MOUSEMOVE, flags, MAKELPARAM(x, y));
}

void CHeadlessBackend::InjectActivate(bool active) { Post(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0); }

void CHeadlessBackend::InjectClick(int x, int y) {
    InjectMouse(WM_LBUTTONDOWN, x, y);
    InjectMouse(WM_LBUTTONUP, x, y);
}

void CHeadlessBackend::InjectKey(UINT vk, bool down) {
    if (vk >= 256) return;
    const bool wasDown = m_vkDown[vk];
    // Releasing a key that is not down produces no message.
    if (!down && !wasDown) return;
    m_vkDown[vk] = down;
    // Keys without a scan code still send messages but never show up in ReadKeyboard.
    if (const BYTE scan = ScanCodeOfKey(vk)) m_keys[scan] = down ? 0x80 : 0;
    Post(down ? WM_KEYDOWN : WM_KEYUP, vk, KeyMessageLParam(vk, down, wasDown));
}
