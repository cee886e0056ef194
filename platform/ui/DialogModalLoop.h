#pragma once
// What the SDL backend's modal windows (message boxes, dialogs) share: the window the backend's
// event poll hands their events to, the system pointer while one is up, and the modal loop.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/core/CString.h"

class CSdlBackend;

// The window of a box or dialog: a fixed-size window with a Shift-JIS caption, centred on its
// owner (the main window, when there is one) or with its outer top-left corner at a given
// screen point, modal for the owner, showing a BGRX picture.
class CSdlModalSurface {
public:
    CSdlModalSurface(const CString& caption, int width, int height, SDL_Window* owner, const POINT* at = nullptr);
    ~CSdlModalSurface();
    CSdlModalSurface(const CSdlModalSurface&) = delete;
    CSdlModalSurface& operator=(const CSdlModalSurface&) = delete;

    bool IsOpen() const { return m_texture != nullptr; }
    Uint32 WindowId() const { return m_window ? SDL_GetWindowID(m_window) : 0; }
    // Shows width x height pixels, row by row.
    void Show(const std::vector<std::uint32_t>& pixels);

private:
    int m_nWidth;
    int m_nHeight;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
};

class ISdlModalWindow {
public:
    virtual ~ISdlModalWindow() = default;
    virtual Uint32 WindowId() const = 0;
    virtual void Handle(const SDL_Event& e) = 0;
    // True once the window has its answer.
    virtual bool Done() const = 0;
    // Ends the window with its cancelling answer (a termination request).
    virtual void Abort() = 0;
    // After each look at the queue (a posted message may have changed what the window shows).
    virtual void Idle() {}
};

// The engine's pointer may be empty (hidden): a modal window shows the system arrow, and the
// engine's look comes back afterwards.
class CSdlSystemPointerScope {
public:
    CSdlSystemPointerScope();
    ~CSdlSystemPointerScope();
    CSdlSystemPointerScope(const CSdlSystemPointerScope&) = delete;
    CSdlSystemPointerScope& operator=(const CSdlSystemPointerScope&) = delete;

private:
    int m_nShown;
    SDL_Cursor* m_pCursor;
};

// Runs window until it is done: its events go to it, input to the main window is dropped, and
// posted messages (timer ticks) keep reaching their windows; a quit request stays queued for the
// main loop. current is the backend's slot of the window that is up (restored afterwards). Once
// it is done the focus goes back to the window it came over, as to its owner: the modal window
// that was up before it, else owner (the main window, when there is one).
void RunSdlModalLoop(CSdlBackend& backend, ISdlModalWindow*& current, ISdlModalWindow& window, SDL_Window* owner);
