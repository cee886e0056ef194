#include "platform/ui/DialogModalLoop.h"

#include "platform/core/Encoding.h"
#include "platform/msg/EndRequest.h"
#include "platform/msg/Window.h"
#include "platform/ui/SdlBackend.h"

CSdlModalSurface::CSdlModalSurface(const CString& caption, int width, int height, SDL_Window* owner, const POINT* at)
    : m_nWidth(width < 1 ? 1 : width), m_nHeight(height < 1 ? 1 : height) {
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (at) {
        x = at->x;
        y = at->y;
    } else if (owner) {
        int ox = 0, oy = 0;
        SDL_GetWindowPosition(owner, &ox, &oy);
        x = ox + (kClientWidth - m_nWidth) / 2;
        y = oy + (kClientHeight - m_nHeight) / 2;
    }
    m_window = SDL_CreateWindow(Cp932ToUtf8(caption.str()).c_str(), x, y, m_nWidth, m_nHeight,
                                SDL_WINDOW_SHOWN | SDL_WINDOW_SKIP_TASKBAR);
    if (!m_window) return;
    if (owner) SDL_SetWindowModalFor(m_window, owner);
    if (at) {
        // The point names the outer corner; SDL places the client area.
        int top = 0, left = 0;
        if (SDL_GetWindowBordersSize(m_window, &top, &left, nullptr, nullptr) == 0 && (top || left))
            SDL_SetWindowPosition(m_window, at->x + left, at->y + top);
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer)
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, m_nWidth,
                                      m_nHeight);
    if (m_texture) SDL_RaiseWindow(m_window);
}

CSdlModalSurface::~CSdlModalSurface() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
}

void CSdlModalSurface::Show(const std::vector<std::uint32_t>& pixels) {
    if (!m_texture || pixels.size() < static_cast<size_t>(m_nWidth) * m_nHeight) return;
    SDL_UpdateTexture(m_texture, nullptr, pixels.data(), m_nWidth * 4);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

CSdlSystemPointerScope::CSdlSystemPointerScope()
    : m_nShown(SDL_ShowCursor(SDL_QUERY)), m_pCursor(SDL_GetCursor()) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_ShowCursor(SDL_ENABLE);
}

CSdlSystemPointerScope::~CSdlSystemPointerScope() {
    SDL_SetCursor(m_pCursor);
    SDL_ShowCursor(m_nShown);
}

namespace {

// Raising asks a window manager to activate the window; without one nobody would give the focus
// back when the box that had it goes (the keys would reach no window), so it is set as well.
void GiveFocusTo(SDL_Window* to) {
    if (!to) return;
    SDL_RaiseWindow(to);
    SDL_SetWindowInputFocus(to);
}

}  // namespace

void RunSdlModalLoop(CSdlBackend& backend, ISdlModalWindow*& current, ISdlModalWindow& window, SDL_Window* owner) {
    ISdlModalWindow* outer = current;
    current = &window;
    {
        ModalInputScope modal;
        for (;;) {
            backend.PollEvents();
            // Asked to end, the program waits for nobody: the window gives its cancelling answer.
            if (TakeProgramEndRequest()) window.Abort();
            if (window.Done()) break;
            window.Idle();
            MSG msg;
            if (PeekMessage(&msg, PM_NOREMOVE) && msg.message != WM_QUIT) {
                PeekMessage(&msg, PM_REMOVE);
                TranslateMessage(&msg);
                DispatchMessage(&msg);
                // A handler may have ended the window (a nested box answered, a dialog closed).
                if (window.Done()) break;
                continue;
            }
            SDL_Delay(1);
        }
    }
    current = outer;
    GiveFocusTo(outer ? SDL_GetWindowFromID(outer->WindowId()) : owner);
}
