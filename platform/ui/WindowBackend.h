#pragma once
// The window backend: the one real window of the program (a 640x480 client area), its input,
// the presented frame, the pointer, the keyboard poll and message boxes. Two backends exist:
// SDL (a real window) and headless (everything in memory, for tests). One is installed at start;
// installing it hooks its input into the message queue and its boxes into AfxMessageBox.
#include <cstdint>
#include <memory>

#include "platform/msg/Window.h"
#include "platform/msg/MessageBox.h"

class CDialog;
struct CursorShape;

constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;

class IWindowBackend {
public:
    virtual ~IWindowBackend() = default;

    // Opens the main window (client area 640x480, not resizable, not maximisable, centred) with
    // a Shift-JIS caption. FALSE when it cannot be opened.
    virtual bool CreateMainWindow(const char* caption) = 0;
    virtual void DestroyMainWindow() = 0;
    virtual bool HasMainWindow() const = 0;
    // The main window opens hidden; the frame shows it once start-up has built what it shows.
    virtual void ShowMainWindow() {}
    virtual void SetCaption(const char* caption) = 0;
    // Full screen: the main window covers the screen at 640x480 without a caption (where the
    // screen cannot switch to 640x480 the picture is scaled to fit it). Leaving it puts the
    // window back centred with its caption. FALSE when the window could not change.
    virtual bool SetFullScreen(bool on) {
        m_bFullScreen = on;
        return true;
    }
    bool IsFullScreen() const { return m_bFullScreen; }

    // The window that receives mouse and keyboard messages (the frame's view).
    virtual void SetInputTarget(HWND hwnd) = 0;
    virtual HWND GetInputTarget() const = 0;

    // Shows the part rect (client coordinates, clipped to the client area) of a 640x480 frame of
    // 32-bit pixels, bytes B, G, R, X; pitch is the distance between rows in bytes. Never waits
    // for the vertical blank.
    virtual void Present(const std::uint32_t* pixels, int pitch, const RECT& rect) = 0;

    // The client area's top-left corner in screen coordinates.
    virtual POINT GetClientOrigin() const = 0;
    // The mouse pointer in screen coordinates.
    virtual POINT GetCursorPos() const = 0;
    virtual void SetCursorPos(POINT screen) = 0;
    // Shows or hides the mouse pointer while it is over the client area.
    virtual void ShowPointer(bool show) = 0;
    // The pointer's look over the client area (an animated shape steps by its own times); null
    // hides the pointer. The shape stays valid until it is replaced.
    virtual void SetPointerShape(const CursorShape* shape) { ShowPointer(shape != nullptr); }

    // The keyboard state: 256 bytes indexed by DIK_ scan code, bit 7 set for a key held.
    virtual void ReadKeyboard(BYTE state[256]) = 0;
    // Whether the engine's sound goes to the sound device (SDL) rather than into memory (headless).
    virtual bool PlaysSoundOnDevice() const { return false; }
    // Whether the display offers an exclusive full-screen mode of this many bits per pixel (the
    // full-screen device asks before it changes mode; the window stays 640x480 and shows the
    // mode's pixels converted).
    virtual bool SupportsDisplayDepth(int bpp) const { return bpp == 16 || bpp == 24 || bpp == 32; }

    // Turns pending input into messages posted to the input target.
    virtual void PollEvents() = 0;
    // A backend that can block until input comes (or WakeWait is called, from any thread)
    // returns true here; the idle main loop then sleeps in WaitEvents instead of polling.
    virtual bool CanWaitForEvents() const { return false; }
    virtual void WaitEvents(DWORD /*maxMs*/) {}
    virtual void WakeWait() {}

    // Shows a modal box and returns the button pressed.
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
    // Shows a dialog until it ends (the default presses its default button).
    virtual void ShowDialog(CDialog& dlg);

protected:
    bool m_bFullScreen = false;
};

// Installs the backend (replacing and destroying the previous one) and hooks it into the message
// queue, AfxMessageBox and CDialog::DoModal; null removes it and gives back the hooks that were
// there before. A box or dialog handler installed after the backend (a test's recorder) answers
// instead while it is installed.
void SetWindowBackend(std::unique_ptr<IWindowBackend> backend);
// The installed backend, or null. While one is installed, primary surfaces (platform/gfx) show
// on its window.
IWindowBackend* GetWindowBackend();

// Pointer and coordinate helpers over the installed backend (screen = client + client origin).
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
void ClientToScreen(POINT* point);
void ScreenToClient(POINT* point);
