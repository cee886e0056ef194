#pragma once
// A dialog that is up, in its own SDL window: drawn by the dialog painter with the dialog's own
// font, driven by the mouse and the keyboard (Enter presses the default button, Escape and the
// close box cancel, Tab moves the focus between buttons).
#include <SDL.h>

#include <memory>

#include "platform/ui/DialogModalLoop.h"
#include "platform/ui/DialogPainter.h"

class CSdlDialogWindow : public ISdlModalWindow {
public:
    CSdlDialogWindow(CDialog& dlg, SDL_Window* owner);
    ~CSdlDialogWindow() override;
    CSdlDialogWindow(const CSdlDialogWindow&) = delete;
    CSdlDialogWindow& operator=(const CSdlDialogWindow&) = delete;

    bool IsOpen() const { return m_surface && m_surface->IsOpen(); }
    Uint32 WindowId() const override { return m_surface ? m_surface->WindowId() : 0; }
    void Handle(const SDL_Event& e) override;
    bool Done() const override { return m_dlg.IsModalEnded(); }
    void Abort() override { m_dlg.EndDialog(IDCANCEL); }

private:
    void Redraw();
    void Press(int index);
    // Moves the focus to the next (step 1) or previous (step -1) button that can take it.
    void MoveFocus(int step);

    CDialog& m_dlg;
    std::unique_ptr<IBoxFont> m_font;
    DialogLayout m_layout;
    DialogPaintState m_state;
    std::unique_ptr<CSdlModalSurface> m_surface;  // made once the layout is known
};
