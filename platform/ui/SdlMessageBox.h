#pragma once
// One message box in its own SDL window, drawn by the box painter.
#include <SDL.h>

#include <memory>

#include "platform/ui/MessageBoxPainter.h"

class CSdlMessageBox {
public:
    CSdlMessageBox(const MessageBoxRequest& request, SDL_Window* owner);
    ~CSdlMessageBox();
    CSdlMessageBox(const CSdlMessageBox&) = delete;
    CSdlMessageBox& operator=(const CSdlMessageBox&) = delete;

    bool IsOpen() const { return m_texture != nullptr; }
    Uint32 WindowId() const { return m_window ? SDL_GetWindowID(m_window) : 0; }
    void Handle(const SDL_Event& e);
    // The button pressed, 0 while the box is up.
    int Result() const { return m_nResult; }
    // Ends the box as closing it would (No for a Yes/No box).
    void Abort() { Answer(CancelAnswer(m_type) ? CancelAnswer(m_type) : IDNO); }

private:
    void Redraw();
    void Answer(int id) { m_nResult = id; }

    UINT m_type;
    std::unique_ptr<IBoxFont> m_font;
    BoxLayout m_layout;
    BoxPaintState m_state;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_nResult = 0;
};
