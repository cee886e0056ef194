#pragma once
// A dialog that is up, in its own SDL window: drawn by the dialog painter with the dialog's own
// font and layout, driven by the mouse and the keyboard through the dialog input rules
// (DialogInput.h). The close box cancels when the dialog has one (WS_SYSMENU); a dialog that was
// moved opens where it was put, others centred on the main window. Whatever changes a control
// (a timer's handler too) is shown at the next look at the queue.
#include <SDL.h>

#include <memory>

#include "platform/ui/DialogInput.h"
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
    void Idle() override;

private:
    void Redraw();

    CDialog& m_dlg;
    CDialogInput m_input;
    unsigned m_nShownRevision = 0;
    std::unique_ptr<CSdlModalSurface> m_surface;
};
