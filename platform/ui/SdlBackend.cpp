#include "platform/ui/SdlBackend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/Encoding.h"
#include "platform/msg/Clock.h"
#include "platform/msg/EndRequest.h"
#include "platform/ui/DisplayLoss.h"
#include "platform/ui/FrameCopy.h"
#include "platform/ui/SdlBackendImpl.h"
#include "platform/ui/SdlMessageBox.h"

bool InitSdlVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Window surfaces are the system's own framebuffer, never a renderer (and its GL) behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Mouse messages come only while the pointer is over the client area, so their points stay
    // inside it (no capture while a button is held).
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // The ending signals are the program's own (EndingSignals.h), whichever backend runs.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    EndProcessWhenDisplayIsLost();
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

namespace {

// A client point as mouse messages carry it: always inside the client area.
LPARAM ClientPoint(int x, int y) {
    return MAKELPARAM(std::clamp(x, 0, kClientWidth - 1), std::clamp(y, 0, kClientHeight - 1));
}

// Virtual key of the keys the engine routes; 0 for the rest.
UINT VirtualKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        default: return 0;
    }
}

}  // namespace

Uint32 EventWindowId(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT: return e.window.windowID;
        case SDL_KEYDOWN: case SDL_KEYUP: return e.key.windowID;
        case SDL_MOUSEMOTION: return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: return e.button.windowID;
        case SDL_MOUSEWHEEL: return e.wheel.windowID;
        case SDL_TEXTINPUT: return e.text.windowID;
        default: return 0;
    }
}

CSdlBackend::CSdlBackend() : m_p(std::make_unique<Impl>()) {
    m_p->frame.assign(static_cast<size_t>(kClientWidth) * kClientHeight, 0);
}

CSdlBackend::~CSdlBackend() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) m_p->pointer.Set(nullptr, 0);  // its cursors go before video does
    DestroyMainWindow();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool CSdlBackend::VideoAvailable() {
    const bool wasInit = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasInit && !InitSdlVideo()) {
        // The engine's box says only that the display failed; SDL's reason goes to the log.
        std::fprintf(stderr, "tessel: the display cannot be opened: %s\n", SDL_GetError());
        return false;
    }
    // With a display server that does not answer SDL falls back to drivers that open no visible
    // window: nobody could see the game or answer its boxes.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool visible = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
                         std::strcmp(driver, "evdev") != 0;
    // A display that shows windows stays open for the window that follows: connecting to it is
    // most of the start-up's time. The backend's destructor closes it.
    if (!wasInit && !visible) {
        std::fprintf(stderr, "tessel: the display cannot be opened: only SDL's \"%s\" video driver answers\n",
                     driver ? driver : "");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return visible;
}

bool CSdlBackend::CreateMainWindow(const char* caption) {
    if (m_p->window) return true;
    if (!InitSdlVideo()) return false;
    const std::string title = Cp932ToUtf8(caption ? caption : "");
    m_p->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kClientWidth,
                                   kClientHeight, SDL_WINDOW_HIDDEN);
    // The frame is composed in memory: the window's own surface shows it, no renderer is needed.
    if (!m_p->window || !SDL_GetWindowSurface(m_p->window)) {
        DestroyMainWindow();
        return false;
    }
    m_p->wait.Watch(m_p->window);
    return true;
}

void CSdlBackend::ShowMainWindow() {
    if (!m_p->window) return;
    SDL_ShowWindow(m_p->window);
    m_p->ShowFrame();
}

void CSdlBackend::DestroyMainWindow() {
    m_p->wait.Watch(nullptr);
    if (m_p->window) SDL_DestroyWindow(m_p->window);
    m_p->window = nullptr;
}

bool CSdlBackend::HasMainWindow() const { return m_p->window != nullptr; }

void CSdlBackend::SetCaption(const char* caption) {
    if (m_p->window) SDL_SetWindowTitle(m_p->window, Cp932ToUtf8(caption ? caption : "").c_str());
}

bool CSdlBackend::SetFullScreen(bool on) {
    if (!m_p->window) return false;
    if (!on) {
        SDL_SetWindowFullscreen(m_p->window, 0);
        SDL_SetWindowBordered(m_p->window, SDL_TRUE);
        SDL_SetWindowPosition(m_p->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        m_bFullScreen = false;
        m_p->ShowFrame();
        return true;
    }
    // 640x480 where the screen offers it; elsewhere the desktop's size with the picture scaled.
    SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, kClientWidth, kClientHeight, 0, nullptr};
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(m_p->window);
    bool ok = display >= 0 && SDL_GetClosestDisplayMode(display, &want, &mode) && mode.w == kClientWidth &&
              mode.h == kClientHeight && SDL_SetWindowDisplayMode(m_p->window, &mode) == 0 &&
              SDL_SetWindowFullscreen(m_p->window, SDL_WINDOW_FULLSCREEN) == 0;
    if (!ok) ok = SDL_SetWindowFullscreen(m_p->window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    if (!ok) return false;
    m_bFullScreen = true;
    m_p->ShowFrame();
    return true;
}

void CSdlBackend::SetInputTarget(HWND hwnd) { m_p->target = hwnd; }
HWND CSdlBackend::GetInputTarget() const { return m_p->target; }

void CSdlBackend::Present(const std::uint32_t* pixels, int pitch, const RECT& rect) {
    RECT r;
    if (!pixels || pitch < kClientWidth * 4 || !ClipToClient(rect, &r)) return;
    CopyFrameRect(m_p->frame.data(), pixels, pitch, r);
    m_p->ShowFrame(&r);
}

void CSdlBackend::Impl::ShowFrame(const RECT* dirty) {
    // A hidden window shows nothing; showing it draws the whole frame.
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN)) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    if (surface->w != kClientWidth || surface->h != kClientHeight) {
        ShowFrameScaled(surface);
        return;
    }
    pictureArea = SDL_Rect{0, 0, kClientWidth, kClientHeight};
    // Only the changed part is converted into the window's surface and sent to the display.
    const SDL_Rect area = dirty ? SDL_Rect{dirty->left, dirty->top, dirty->right - dirty->left, dirty->bottom - dirty->top}
                                : SDL_Rect{0, 0, kClientWidth, kClientHeight};
    if (area.w <= 0 || area.h <= 0) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    BYTE* target = static_cast<BYTE*>(surface->pixels) + static_cast<size_t>(area.y) * surface->pitch +
                   static_cast<size_t>(area.x) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_RGB888,
                      frame.data() + static_cast<size_t>(area.y) * kClientWidth + area.x, kClientWidth * 4,
                      surface->format->format, target, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurfaceRects(window, &area, 1);
}

LPARAM CSdlBackend::Impl::ToClient(int x, int y) const {
    const SDL_Rect& a = pictureArea;
    return ClientPoint((x - a.x) * kClientWidth / std::max(a.w, 1), (y - a.y) * kClientHeight / std::max(a.h, 1));
}

void CSdlBackend::Impl::ShowFrameScaled(SDL_Surface* surface) {
    // A screen of another size (full screen on the desktop's mode): the picture scaled to fit,
    // its proportions kept, black around it.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), kClientWidth, kClientHeight, 32,
                                                             kClientWidth * 4, SDL_PIXELFORMAT_RGB888);
    if (!source) return;
    const double scale = std::min(static_cast<double>(surface->w) / kClientWidth, static_cast<double>(surface->h) / kClientHeight);
    SDL_Rect area{0, 0, static_cast<int>(kClientWidth * scale), static_cast<int>(kClientHeight * scale)};
    area.x = (surface->w - area.w) / 2;
    area.y = (surface->h - area.h) / 2;
    pictureArea = area;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_BlitScaled(source, nullptr, surface, &area);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window);
}

POINT CSdlBackend::GetClientOrigin() const {
    int x = 0, y = 0;
    if (m_p->window) SDL_GetWindowPosition(m_p->window, &x, &y);
    return POINT{x, y};
}

POINT CSdlBackend::GetCursorPos() const {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return POINT{x, y};
}

void CSdlBackend::SetCursorPos(POINT screen) {
    if (!m_p->window) return;
    const POINT o = GetClientOrigin();
    const SDL_Rect& a = m_p->pictureArea;
    SDL_WarpMouseInWindow(m_p->window, a.x + (screen.x - o.x) * a.w / kClientWidth, a.y + (screen.y - o.y) * a.h / kClientHeight);
}

void CSdlBackend::ShowPointer(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void CSdlBackend::SetPointerShape(const CursorShape* shape) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    m_p->pointer.Set(shape, GetTickCount());
}

void CSdlBackend::ReadKeyboard(BYTE state[256]) {
    std::fill(state, state + 256, BYTE{0});
    if (!m_p->window || !(SDL_GetWindowFlags(m_p->window) & SDL_WINDOW_INPUT_FOCUS)) return;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    struct Pair { SDL_Scancode sdl; BYTE dik; };
    static constexpr Pair kMap[] = {
        {SDL_SCANCODE_LCTRL, DIK_LCONTROL}, {SDL_SCANCODE_RCTRL, DIK_RCONTROL}, {SDL_SCANCODE_RETURN, DIK_RETURN},
        {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER}, {SDL_SCANCODE_ESCAPE, DIK_ESCAPE}, {SDL_SCANCODE_SPACE, DIK_SPACE},
        {SDL_SCANCODE_LSHIFT, DIK_LSHIFT}, {SDL_SCANCODE_RSHIFT, DIK_RSHIFT}, {SDL_SCANCODE_LEFT, DIK_LEFT},
        {SDL_SCANCODE_RIGHT, DIK_RIGHT}, {SDL_SCANCODE_UP, DIK_UP}, {SDL_SCANCODE_DOWN, DIK_DOWN},
    };
    for (const Pair& p : kMap)
        if (keys[p.sdl]) state[p.dik] = 0x80;
}

void CSdlBackend::PollEvents() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    const bool modal = m_p->box != nullptr || IsModalInputActive();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const Uint32 id = EventWindowId(e);
        if (m_p->box && id != 0 && id == m_p->box->WindowId())
            m_p->box->Handle(e);
        else
            m_p->HandleMainEvent(e, modal);
    }
    // A Ctrl released where the main window could not see it (over a box, or after the focus
    // went) still ends the repeat; the view hears of it once no box is up.
    if (m_p->ctrlKeys > 0) {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        if (!keys[SDL_SCANCODE_LCTRL] && !keys[SDL_SCANCODE_RCTRL]) {
            m_p->ctrlKeys = 0;
            m_p->ctrlRepeat.Release();
            m_p->ctrlUpPending = true;
        }
    }
    if (m_p->ctrlUpPending && !modal) {
        m_p->ctrlUpPending = false;
        m_p->PostKey(VK_CONTROL, false, true);
    }
    const DWORD now = GetTickCount();
    if (m_p->ctrlRepeat.Due(now) && !modal) m_p->PostKey(VK_CONTROL, true, true);
    m_p->pointer.Step(now);
}

void CSdlBackend::WaitEvents(DWORD maxMs) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Delay(1);
        return;
    }
    const DWORD now = GetTickCount();
    DWORD ms = m_p->ctrlRepeat.MsToNext(now, maxMs);
    ms = m_p->pointer.MsToNextStep(now, ms);
    if (ms > 0) m_p->wait.Wait(static_cast<int>(ms));
}

void CSdlBackend::WakeWait() { m_p->wait.Wake(); }

HWND CSdlBackend::Impl::Frame() const {
    if (CWnd* view = CWnd::FromHandle(target))
        if (view->GetParent()) return view->GetParent()->GetSafeHwnd();
    auto top = EnumTopLevelWindows();
    return top.empty() ? target : top.front()->GetSafeHwnd();
}

void CSdlBackend::Impl::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    if (target) PostMessage(target, message, wParam, lParam);
}

void CSdlBackend::Impl::PostKey(UINT vk, bool down, bool wasDown) {
    Post(down ? WM_KEYDOWN : WM_KEYUP, vk, KeyMessageLParam(vk, down, wasDown));
}

void CSdlBackend::Impl::HandleMainEvent(const SDL_Event& e, bool modal) {
    const UINT ctrlFlag = ctrlKeys > 0 ? UINT{MK_CONTROL} : 0u;
    switch (e.type) {
        case SDL_QUIT:
            // A request to end the program from the system (the session ends, the last window
            // closes); SDL's own signal handlers are off, the signals arrive through EndingSignals.
            RequestProgramEnd();
            return;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != MainWindowId()) return;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE && !modal) PostMessage(Frame(), WM_CLOSE);
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                ShowFrame();
                if (CWnd* view = CWnd::FromHandle(target)) view->Invalidate();
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) PostMessage(Frame(), WM_ACTIVATE, WA_ACTIVE);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) PostMessage(Frame(), WM_ACTIVATE, WA_INACTIVE);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && ctrlKeys > 0) {
                ctrlKeys = 0;
                ctrlRepeat.Release();
                ctrlUpPending = true;
            }
            return;
        default: break;
    }
    if (modal) return;  // a box is up: the windows behind it get no input
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (target) SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(1, WM_MOUSEMOVE));
            Post(WM_MOUSEMOVE, buttons | ctrlFlag, ToClient(e.motion.x, e.motion.y));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            UINT flag = 0, msgDown = 0, msgUp = 0, msgDbl = 0;
            if (e.button.button == SDL_BUTTON_LEFT) {
                flag = MK_LBUTTON; msgDown = WM_LBUTTONDOWN; msgUp = WM_LBUTTONUP; msgDbl = WM_LBUTTONDBLCLK;
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                flag = MK_RBUTTON; msgDown = WM_RBUTTONDOWN; msgUp = WM_RBUTTONUP; msgDbl = WM_RBUTTONDBLCLK;
            } else {
                return;
            }
            buttons = down ? (buttons | flag) : (buttons & ~flag);
            const UINT message = !down ? msgUp : (e.button.clicks % 2 == 0 ? msgDbl : msgDown);
            Post(message, buttons | ctrlFlag, ToClient(e.button.x, e.button.y));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const UINT vk = VirtualKey(e.key.keysym.sym);
            if (!vk) return;
            const bool down = e.type == SDL_KEYDOWN;
            if (vk != VK_CONTROL) {
                PostKey(vk, down, down ? e.key.repeat != 0 : true);
                return;
            }
            // Ctrl repeats while held, which X does not do for modifiers: the repeat is ours.
            if (e.key.repeat) return;
            if (down && ctrlUpPending) {
                ctrlUpPending = false;
                PostKey(VK_CONTROL, false, true);
            }
            const bool wasDown = ctrlKeys > 0;
            ctrlKeys = std::max(0, ctrlKeys + (down ? 1 : -1));
            if (down) {
                ctrlRepeat.Press(GetTickCount());
                PostKey(VK_CONTROL, true, wasDown);
            } else if (ctrlKeys == 0 && wasDown) {
                ctrlRepeat.Release();
                PostKey(VK_CONTROL, false, true);
            }
            return;
        }
        default: return;
    }
}
