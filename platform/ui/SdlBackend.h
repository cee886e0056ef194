#pragma once
// The backend with a real window through SDL2. Input of the main window becomes window messages
// for the input target; message boxes open in their own window and stay modal: while one is up,
// posted messages keep reaching their windows and input to the main window is dropped.
#include <memory>

#include "platform/ui/WindowBackend.h"

class CSdlBackend : public IWindowBackend {
public:
    CSdlBackend();
    ~CSdlBackend() override;

    // Initialises SDL video; false when no display can be used. On true it stays initialised for
    // the backend's window (the backend closes it).
    static bool VideoAvailable();
    bool PlaysSoundOnDevice() const override { return true; }

    bool CreateMainWindow(const char* caption) override;
    void DestroyMainWindow() override;
    void ShowMainWindow() override;
    bool HasMainWindow() const override;
    void SetCaption(const char* caption) override;
    bool SetFullScreen(bool on) override;
    void SetInputTarget(HWND hwnd) override;
    HWND GetInputTarget() const override;
    void Present(const std::uint32_t* pixels, int pitch, const RECT& rect) override;
    POINT GetClientOrigin() const override;
    POINT GetCursorPos() const override;
    void SetCursorPos(POINT screen) override;
    void ShowPointer(bool show) override;
    void SetPointerShape(const CursorShape* shape) override;
    void ReadKeyboard(BYTE state[256]) override;
    void PollEvents() override;
    bool CanWaitForEvents() const override { return true; }
    void WaitEvents(DWORD maxMs) override;
    void WakeWait() override;
    int ShowMessageBox(const MessageBoxRequest& request) override;
    void ShowDialog(CDialog& dlg) override;

    struct Impl;

private:
    std::unique_ptr<Impl> m_p;
};
