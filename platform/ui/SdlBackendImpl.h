#pragma once
// State shared by the SDL backend's window code and its message boxes.
#include <SDL.h>

#include <vector>

#include "platform/ui/Keyboard.h"
#include "platform/ui/SdlBackend.h"
#include "platform/ui/SdlEventWait.h"

class ISdlModalWindow;
struct CursorShape;

// The pointer's look: one SDL cursor per frame of the shape, stepped by the shape's times.
class CSdlPointer {
public:
    ~CSdlPointer() { Clear(); }
    void Set(const CursorShape* shape, DWORD now);
    void Step(DWORD now);
    // Milliseconds until the next step, or maxMs when the look does not change.
    DWORD MsToNextStep(DWORD now, DWORD maxMs) const;

private:
    void Clear();
    void Show(size_t step);
    const CursorShape* m_pShape = nullptr;
    std::vector<SDL_Cursor*> m_cursors;
    size_t m_step = 0;
    DWORD m_nextStep = 0;
};

struct CSdlBackend::Impl {
    SDL_Window* window = nullptr;      // opened hidden; drawn through its window surface
    SDL_Rect pictureArea{0, 0, kClientWidth, kClientHeight};  // the picture in the window (scaled at full screen)
    std::vector<std::uint32_t> frame;  // what the window shows, 640x480 BGRX
    HWND target = 0;
    UINT buttons = 0;           // MK_ flags held
    int ctrlKeys = 0;           // Ctrl keys held (left and right)
    CKeyRepeat ctrlRepeat;
    bool ctrlUpPending = false;  // a Ctrl release the view has not been told of yet
    CSdlEventWait wait;          // the wait for input and its waker, on the main window's display
    ISdlModalWindow* box = nullptr;  // the box or dialog that is up, if any
    CSdlPointer pointer;

    // Shows the frame once the window is shown; dirty (clipped) limits what is converted and
    // sent, null sends it all.
    void ShowFrame(const RECT* dirty = nullptr);
    void ShowFrameScaled(SDL_Surface* surface);
    // Mouse points: from the window, where the picture lies in pictureArea, to the client area.
    LPARAM ToClient(int x, int y) const;
    void HandleMainEvent(const SDL_Event& e, bool modal);
    void Post(UINT message, WPARAM wParam, LPARAM lParam);
    void PostKey(UINT vk, bool down, bool wasDown);
    HWND Frame() const;
    Uint32 MainWindowId() const { return window ? SDL_GetWindowID(window) : 0; }
};

// Initialises SDL video once, with the hints the backend relies on; false without a display.
bool InitSdlVideo();

// The window id an event belongs to, 0 when it has none.
Uint32 EventWindowId(const SDL_Event& e);
