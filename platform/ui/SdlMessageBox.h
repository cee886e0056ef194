#pragma once
// One message box in its own SDL window, drawn by the box painter.
#include <SDL.h>

#include <memory>

#include "platform/ui/DialogModalLoop.h"
#include "platform/ui/MessageBoxPainter.h"

class CSdlMessageBox : public ISdlModalWindow {
public:
    CSdlMessageBox(const MessageBoxRequest& request, SDL_Window* owner);
    ~CSdlMessageBox() override;
    CSdlMessageBox(const CSdlMessageBox&) = delete;
    CSdlMessageBox& operator=(const CSdlMessageBox&) = delete;

    bool IsOpen() const { return m_surface.IsOpen(); }
    Uint32 WindowId() const override { return m_surface.WindowId(); }
    void Handle(const SDL_Event& e) override;
    bool Done() const override { return m_nResult != 0; }
    // The button pressed, 0 while the box is up.
    int Result() const { return m_nResult; }
    // Ends the box with the answer of a box that ends without the player (No for a Yes/No box).
    void Abort() override { Answer(EndingAnswer(m_type)); }

private:
    void Redraw();
    void Answer(int id) { m_nResult = id; }

    UINT m_type;
    std::unique_ptr<IBoxFont> m_font;
    BoxLayout m_layout;
    BoxPaintState m_state;
    CSdlModalSurface m_surface;
    int m_nResult = 0;
};
