#include "platform/ui/SdlMessageBox.h"

#include <cstdio>

#include "platform/core/Encoding.h"
#include "platform/msg/Clock.h"
#include "platform/ui/SdlBackendImpl.h"

CSdlMessageBox::CSdlMessageBox(const MessageBoxRequest& request, SDL_Window* owner)
    : m_type(request.type), m_font(CreateBoxFont()) {
    m_layout = LayoutMessageBox(request, [this](const std::string& s) { return m_font->Measure(s); });
    const std::string caption = Cp932ToUtf8(request.caption.str());
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (owner) {
        // Centred on the main window, as a box owned by it.
        int ox = 0, oy = 0;
        SDL_GetWindowPosition(owner, &ox, &oy);
        x = ox + (kClientWidth - m_layout.size.cx) / 2;
        y = oy + (kClientHeight - m_layout.size.cy) / 2;
    }
    m_window = SDL_CreateWindow(caption.c_str(), x, y, m_layout.size.cx, m_layout.size.cy,
                                SDL_WINDOW_SHOWN | SDL_WINDOW_SKIP_TASKBAR);
    if (!m_window) return;
    if (owner) SDL_SetWindowModalFor(m_window, owner);
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer)
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      m_layout.size.cx, m_layout.size.cy);
    if (!m_texture) return;
    SDL_RaiseWindow(m_window);
    Redraw();
}

CSdlMessageBox::~CSdlMessageBox() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
}

void CSdlMessageBox::Redraw() {
    if (!m_texture) return;
    const auto px = PaintMessageBox(m_layout, m_state, *m_font);
    SDL_UpdateTexture(m_texture, nullptr, px.data(), m_layout.size.cx * 4);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

void CSdlMessageBox::Handle(const SDL_Event& e) {
    const int count = static_cast<int>(m_layout.buttons.size());
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) Redraw();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE && CancelAnswer(m_type)) Answer(CancelAnswer(m_type));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) return;
            const BoxButton* hit = ButtonAt(m_layout, POINT{e.button.x, e.button.y});
            const int index = hit ? static_cast<int>(hit - m_layout.buttons.data()) : -1;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                m_state.pressed = index;
                if (index >= 0) m_state.focused = index;
            } else {
                if (index >= 0 && index == m_state.pressed) Answer(hit->id);
                m_state.pressed = -1;
            }
            Redraw();
            return;
        }
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_SPACE:
                    Answer(m_layout.buttons[m_state.focused].id);
                    return;
                case SDLK_ESCAPE:
                    if (CancelAnswer(m_type)) Answer(CancelAnswer(m_type));
                    return;
                case SDLK_y: if ((m_type & MB_TYPEMASK) == MB_YESNO) Answer(IDYES); return;
                case SDLK_n: if ((m_type & MB_TYPEMASK) == MB_YESNO) Answer(IDNO); return;
                case SDLK_LEFT: case SDLK_RIGHT: case SDLK_TAB: {
                    const int step = e.key.keysym.sym == SDLK_LEFT ? count - 1 : 1;
                    m_state.focused = (m_state.focused + step) % count;
                    Redraw();
                    return;
                }
                default: return;
            }
        default: return;
    }
}

int CSdlBackend::ShowMessageBox(const MessageBoxRequest& request) {
    // A box may come before the main window (a start-up error).
    InitSdlVideo();
    // The engine's cursor may be empty (a hidden pointer): the box shows the system arrow.
    const int shown = SDL_ShowCursor(SDL_QUERY);
    SDL_Cursor* cursor = SDL_GetCursor();
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_ShowCursor(SDL_ENABLE);
    struct Restore {
        int shown;
        SDL_Cursor* cursor;
        ~Restore() {
            SDL_SetCursor(cursor);
            SDL_ShowCursor(shown);
        }
    } restore{shown, cursor};
    CSdlMessageBox box(request, m_p->window);
    if (!box.IsOpen()) {
        // No window for the box: the text goes to stderr and the default button answers.
        std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), Cp932ToUtf8(request.text.str()).c_str());
        return (request.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    }
    CSdlMessageBox* outer = m_p->box;
    m_p->box = &box;
    {
        ModalInputScope modal;
        for (;;) {
            PollEvents();
            if (box.Result()) break;
            MSG msg;
            // Posted messages (timer ticks) keep reaching their windows; a quit request stays
            // queued for the main loop.
            if (PeekMessage(&msg, PM_NOREMOVE) && msg.message != WM_QUIT) {
                PeekMessage(&msg, PM_REMOVE);
                TranslateMessage(&msg);
                DispatchMessage(&msg);
                continue;
            }
            SDL_Delay(1);
        }
    }
    m_p->box = outer;
    return box.Result();
}
