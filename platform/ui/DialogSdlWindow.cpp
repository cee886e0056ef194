#include "platform/ui/DialogSdlWindow.h"

#include <cstdio>

#include "platform/core/Encoding.h"
#include "platform/ui/SdlBackendImpl.h"

CSdlDialogWindow::CSdlDialogWindow(CDialog& dlg, SDL_Window* owner) : m_dlg(dlg) {
    const DialogTemplate& t = dlg.GetTemplate();
    m_font = CreateBoxFont(t.fontFace, DialogFontHeight(t.pointSize));
    m_layout = LayoutDialog(t, BaseUnitsOf([this](const std::string& s) { return m_font->Measure(s); }));
    const auto& controls = dlg.Controls();
    for (size_t i = 0; i < controls.size(); ++i)
        if (IsPressableButton(controls[i]) && (m_state.focused < 0 || controls[i].tmpl.id == dlg.DefaultButton()))
            m_state.focused = static_cast<int>(i);
    m_surface = std::make_unique<CSdlModalSurface>(t.caption, m_layout.size.cx, m_layout.size.cy, owner);
    Redraw();
}

CSdlDialogWindow::~CSdlDialogWindow() = default;

void CSdlDialogWindow::Redraw() {
    if (IsOpen()) m_surface->Show(PaintDialog(m_layout, m_dlg.Controls(), m_state, *m_font));
}

void CSdlDialogWindow::Press(int index) {
    const auto& controls = m_dlg.Controls();
    if (index < 0 || static_cast<size_t>(index) >= controls.size()) return;
    m_dlg.PressButton(controls[index].tmpl.id);
}

void CSdlDialogWindow::MoveFocus(int step) {
    const int count = static_cast<int>(m_dlg.Controls().size());
    for (int n = 1; n <= count; ++n) {
        const int i = ((m_state.focused < 0 ? 0 : m_state.focused) + step * n % count + count) % count;
        if (IsPressableButton(m_dlg.Controls()[i])) {
            m_state.focused = i;
            return;
        }
    }
}

void CSdlDialogWindow::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) Redraw();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) m_dlg.OnCancel();
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) return;
            const int index = ButtonIndexAt(m_layout, m_dlg.Controls(), POINT{e.button.x, e.button.y});
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                m_state.pressed = index;
                if (index >= 0) m_state.focused = index;
            } else {
                const bool clicked = index >= 0 && index == m_state.pressed;
                m_state.pressed = -1;
                if (clicked) Press(index);
            }
            break;
        }
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_RETURN: case SDLK_KP_ENTER: {
                    // Enter presses the focused button (the default one until the focus moves).
                    const int id = m_dlg.DefaultButton();
                    if (m_state.focused >= 0 && IsPressableButton(m_dlg.Controls()[m_state.focused]))
                        Press(m_state.focused);
                    else if (id != IDC_STATIC)
                        m_dlg.PressButton(id);
                    break;
                }
                case SDLK_SPACE: Press(m_state.focused); break;
                case SDLK_ESCAPE: m_dlg.OnCancel(); break;
                case SDLK_TAB: MoveFocus((e.key.keysym.mod & KMOD_SHIFT) ? -1 : 1); break;
                case SDLK_LEFT: case SDLK_UP: MoveFocus(-1); break;
                case SDLK_RIGHT: case SDLK_DOWN: MoveFocus(1); break;
                default: return;
            }
            break;
        default: return;
    }
    if (!Done()) Redraw();
}

void CSdlBackend::ShowDialog(CDialog& dlg) {
    // A dialog may come before the main window.
    InitSdlVideo();
    CSdlSystemPointerScope pointer;
    CSdlDialogWindow window(dlg, m_p->window);
    if (!window.IsOpen()) {
        // No window for the dialog: the caption goes to stderr and the default button answers.
        std::fprintf(stderr, "[%s]\n", Cp932ToUtf8(dlg.GetTemplate().caption.str()).c_str());
        std::deque<int> none;
        AnswerDialogScripted(dlg, none);
        return;
    }
    RunSdlModalLoop(*this, m_p->box, window);
}
