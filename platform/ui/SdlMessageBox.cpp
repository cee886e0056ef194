/*
 * Runs a message box as a modal SDL window. The request is laid out once; after that each event
 * either changes the pressed or focused button and repaints, or stores an answer. Zero means no
 * answer yet, so Done turns true with the first non-zero button id. ShowMessageBox builds the box,
 * runs the modal loop on it and returns the stored id.
 */
#include "platform/ui/SdlMessageBox.h"

#include "platform/ui/SdlBackendImpl.h"

// The members depend on their declaration order: the layout measures text with m_font, and the
// surface takes its size from m_layout.
CSdlMessageBox::CSdlMessageBox(const MessageBoxRequest& request, SDL_Window* owner)
    : m_type(request.type),
      m_font(CreateBoxFont()),
      m_layout(LayoutMessageBox(request, [this](const std::string& s) { return m_font->Measure(s); })),
      m_surface(request.caption, m_layout.size.cx, m_layout.size.cy, owner) {
    Redraw();
}

CSdlMessageBox::~CSdlMessageBox() = default;

void CSdlMessageBox::Redraw() {
    if (m_surface.IsOpen()) m_surface.Show(PaintMessageBox(m_layout, m_state, *m_font));
}

void CSdlMessageBox::Handle(const SDL_Event& e) {
    const int count = static_cast<int>(m_layout.buttons.size());
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) Redraw();
            // A zero CancelAnswer means this type of box cannot be cancelled, so the close request
            // is ignored, as Escape is below.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE && CancelAnswer(m_type)) Answer(CancelAnswer(m_type));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) return;
            const BoxButton* hit = ButtonAt(m_layout, POINT{e.button.x, e.button.y});
            // The subtraction relies on hit pointing into m_layout.buttons; -1 stands for a miss.
            const int index = hit ? static_cast<int>(hit - m_layout.buttons.data()) : -1;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                m_state.pressed = index;
                if (index >= 0) m_state.focused = index;
            } else {
                // The release must be over the button that took the press: down on button 0 and up
                // on button 1 answers nothing.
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
                    // Left goes count - 1 steps forward, which keeps the remainder from turning
                    // negative: with 3 buttons, 0 becomes (0 + 2) % 3 = 2.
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
    CSdlSystemPointerScope pointer;
    CSdlMessageBox box(request, m_p->window);
    if (!box.IsOpen()) {
        // No window for the box: the text goes to stderr and the default button answers.
        PrintBox(request);
        return (request.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    }
    RunSdlModalLoop(*this, m_p->box, box, m_p->window);
    return box.Result();
}
