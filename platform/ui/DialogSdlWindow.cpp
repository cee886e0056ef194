/*
 * Shows a dialog in an SDL window of its own and feeds it the window's events. Handle translates
 * each SDL event for CDialogInput, which acts on the dialog; the picture is then repainted if the
 * dialog's revision or the pressed button has changed. Idle catches changes made outside input,
 * such as by a posted message. ShowDialog ties these together and returns once the modal loop
 * ends.
 */
#include "platform/ui/DialogSdlWindow.h"

#include <optional>

#include "platform/core/Encoding.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/SdlBackendImpl.h"

namespace {

UINT VirtualKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_TAB: return VK_TAB;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_HOME: return VK_HOME;
        case SDLK_END: return VK_END;
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_DELETE: return VK_DELETE;
        // Keys without an entry give 0 and are dropped by Handle; typed characters arrive
        // separately as SDL_TEXTINPUT.
        default: return 0;
    }
}

}  // namespace

CSdlDialogWindow::CSdlDialogWindow(CDialog& dlg, SDL_Window* owner) : m_dlg(dlg), m_input(dlg) {
    // The window takes the layout's own size, so mouse positions can be used as layout pixels
    // without scaling.
    const SIZE size = dlg.Layout().size;
    const std::optional<POINT> at = dlg.ExplicitPosition();
    m_surface = std::make_unique<CSdlModalSurface>(dlg.GetTemplate().caption, size.cx, size.cy, owner,
                                                   at ? &*at : nullptr);
    Redraw();
}

CSdlDialogWindow::~CSdlDialogWindow() = default;

void CSdlDialogWindow::Redraw() {
    if (!IsOpen()) return;
    DialogPaintState state;
    state.focused = m_dlg.FocusIndex();
    state.pressed = m_input.PressedIndex();
    m_surface->Show(PaintDialog(m_dlg.Layout(), m_dlg.Controls(), state, m_dlg.Font()));
    // Remembers which state is on screen, so that Idle and Handle can tell when it is out of date.
    m_nShownRevision = m_dlg.Revision();
}

void CSdlDialogWindow::Idle() {
    if (!Done() && m_dlg.Revision() != m_nShownRevision) Redraw();
}

void CSdlDialogWindow::Handle(const SDL_Event& e) {
    // Noted before the event is handled, because the pressed button is state of m_input and is
    // compared separately from the dialog's revision.
    const bool wasPressed = m_input.PressedIndex() >= 0;
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) Redraw();
            // Without WS_SYSMENU a close request is ignored; with it, closing counts as
            // cancelling.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE && (m_dlg.GetTemplate().style & WS_SYSMENU)) m_dlg.OnCancel();
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) return;
            const DialogMouseButton b =
                e.button.button == SDL_BUTTON_LEFT ? DialogMouseButton::Left : DialogMouseButton::Right;
            const POINT p{e.button.x, e.button.y};
            if (e.type == SDL_MOUSEBUTTONDOWN)
                m_input.MouseDown(b, p);
            else
                m_input.MouseUp(b, p);
            break;
        }
        case SDL_MOUSEMOTION: m_input.MouseMove(POINT{e.motion.x, e.motion.y}); break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            // The pointer's position is asked for here, as the wheel is meant for the control
            // under it.
            SDL_GetMouseState(&x, &y);
            // A flipped wheel reports the opposite sign, so it is negated to keep positive as
            // scrolling up.
            m_input.Wheel(POINT{x, y}, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            break;
        }
        case SDL_TEXTINPUT: m_input.Char(Utf8ToCp932(e.text.text)); break;
        case SDL_KEYDOWN: {
            const UINT vk = VirtualKeyOf(e.key.keysym.sym);
            if (!vk) return;
            m_input.KeyDown(vk, (e.key.keysym.mod & KMOD_SHIFT) != 0, (e.key.keysym.mod & KMOD_CTRL) != 0);
            break;
        }
        default: return;
    }
    if (!Done() && (m_dlg.Revision() != m_nShownRevision || wasPressed != (m_input.PressedIndex() >= 0))) Redraw();
}

void CSdlBackend::ShowDialog(CDialog& dlg) {
    // A dialog may come before the main window.
    InitSdlVideo();
    // Declared before the window, so the engine's pointer comes back only after the window is
    // destroyed.
    CSdlSystemPointerScope pointer;
    CSdlDialogWindow window(dlg, m_p->window);
    if (!window.IsOpen()) {
        // With no window nobody could answer, so the dialog is answered here and the loop is never
        // entered.
        AnswerDialogUnshown(dlg);
        return;
    }
    RunSdlModalLoop(*this, m_p->box, window, m_p->window);
}
