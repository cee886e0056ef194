#pragma once
// The backend without a window: the last presented frame stays in memory (and can be written as
// PNG), input is injected by the test, boxes are answered by a scripted responder.
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogUser.h"
#include "platform/ui/WindowBackend.h"

class CHeadlessBackend : public IWindowBackend {
public:
    CHeadlessBackend();

    bool CreateMainWindow(const char* caption) override;
    void DestroyMainWindow() override;
    bool HasMainWindow() const override { return m_bWindow; }
    void ShowMainWindow() override { m_bShown = m_bWindow; }
    void SetCaption(const char* caption) override { m_strCaption = caption ? caption : ""; }
    void SetInputTarget(HWND hwnd) override { m_hTarget = hwnd; }
    HWND GetInputTarget() const override { return m_hTarget; }
    void Present(const std::uint32_t* pixels, int pitch, const RECT& rect) override;
    POINT GetClientOrigin() const override { return m_ptOrigin; }
    POINT GetCursorPos() const override { return m_ptCursor; }
    // Moves the pointer; over the client area the view gets a mouse move there, as a real
    // pointer moved by the program makes one.
    void SetCursorPos(POINT screen) override;
    void ShowPointer(bool show) override { m_bPointerShown = show; }
    void SetPointerShape(const CursorShape* shape) override {
        m_pShape = shape;
        m_bPointerShown = shape != nullptr;
    }
    void ReadKeyboard(BYTE state[256]) override;
    // The depths the display offers less RefusedDepths.
    bool SupportsDisplayDepth(int bpp) const override {
        return IWindowBackend::SupportsDisplayDepth(bpp) && RefusedDepths.count(bpp) == 0;
    }
    void PollEvents() override;
    // Records the box and answers from Replies (front first); with none left, the default button.
    int ShowMessageBox(const MessageBoxRequest& request) override;
    // Records the dialog as it is shown (after OnInitDialog), runs its own timers, then the front
    // of DialogAnswers (one answer per dialog), then presses the buttons of DialogReplies (front
    // first) until it ends; with none left, its default button.
    void ShowDialog(CDialog& dlg) override;

    // Test side.
    const CString& Caption() const { return m_strCaption; }
    // Whether the main window has been shown since it was created.
    bool MainWindowShown() const { return m_bShown; }
    // The presented frame, 640x480 BGRX, black until something is presented.
    const std::vector<std::uint32_t>& Frame() const { return m_frame; }
    int PresentCount() const { return m_nPresents; }
    bool PointerShown() const { return m_bPointerShown; }
    const CursorShape* PointerShape() const { return m_pShape; }
    void SetClientOrigin(POINT origin) { m_ptOrigin = origin; }
    // Writes the frame as an 8-bit RGB PNG; false when the file cannot be written.
    bool WriteFramePng(const std::string& path) const;

    // Queues input for the next poll. Mouse: WM_MOUSEMOVE / WM_[LR]BUTTON{DOWN,UP,DBLCLK} at a
    // client point (also moves the pointer there). Keys: a virtual-key code down or up; a down
    // while the key is held is a repeat. A key with a scan code (ScanCodeOfKey) also sets the
    // keyboard state; VK_CONTROL sets that of left Ctrl.
    void InjectMouse(UINT message, int x, int y);
    void InjectKey(UINT vk, bool down);
    void InjectClick(int x, int y);
    // The main window gains or loses the focus: WM_ACTIVATE to the frame.
    void InjectActivate(bool active);

    std::vector<MessageBoxRequest> Boxes;
    std::deque<int> Replies;
    std::vector<DialogRecord> Dialogs;
    std::deque<DialogAnswer> DialogAnswers;
    std::deque<int> DialogReplies;
    // Full-screen depths this display does not offer.
    std::set<int> RefusedDepths;

private:
    void Post(UINT message, WPARAM wParam, LPARAM lParam);

    bool m_bWindow = false;
    bool m_bShown = false;
    CString m_strCaption;
    HWND m_hTarget = 0;
    std::vector<std::uint32_t> m_frame;
    int m_nPresents = 0;
    POINT m_ptOrigin{};
    POINT m_ptCursor{};
    bool m_bPointerShown = true;
    const CursorShape* m_pShape = nullptr;
    UINT m_nButtons = 0;  // MK_ flags held
    BYTE m_keys[256]{};   // by DIK_ code
    bool m_vkDown[256]{};
    std::deque<MSG> m_pending;
};
