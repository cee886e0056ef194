/*
 * Draws text on a DirectDraw surface through GDI, holding the surface's device context from
 * construction to destruction. A null m_hdc marks a canvas without a context, and each method
 * tests it first. The canvas should live briefly, since the context is given back only by the
 * destructor.
 */
#include "text/view/TextSurfaceCanvas.h"

CTextSurfaceCanvas::CTextSurfaceCanvas(const SurfacePtr& pSurface, HFONT layoutFont, HFONT rubyFont)
    : m_pSurface(pSurface), m_layoutFont(layoutFont), m_rubyFont(rubyFont) {
    if (!m_pSurface || m_pSurface->GetDC(&m_hdc) != DD_OK) {
        m_hdc = nullptr;
        return;
    }
    SetBkMode(m_hdc, TRANSPARENT);
}

CTextSurfaceCanvas::~CTextSurfaceCanvas() {
    if (!m_hdc) return;
    if (m_hOldFont) SelectObject(m_hdc, m_hOldFont);
    m_pSurface->ReleaseDC(m_hdc);
}

void CTextSurfaceCanvas::SelectFont(TextFont font) {
    const HFONT h = font == TextFont::Ruby ? m_rubyFont : m_layoutFont;
    if (!m_hdc || !h) return;
    const HGDIOBJ old = SelectObject(m_hdc, h);
    // Only the first replaced font is kept; a later switch would return one of the canvas's own
    // fonts, and the destructor must put back the original.
    if (!m_hOldFont) m_hOldFont = old;
}

void CTextSurfaceCanvas::SetTextColor(COLORREF cr) {
    if (m_hdc) ::SetTextColor(m_hdc, cr);
}

void CTextSurfaceCanvas::TextOut(int x, int y, std::string_view bytes) {
    if (m_hdc) ::TextOut(m_hdc, x, y, bytes.data(), static_cast<int>(bytes.size()));
}

void CTextSurfaceCanvas::DrawTextBox(int x, int y, std::string_view bytes) {
    if (!m_hdc) return;
    RECT cell{x, y, x + 50, y + 50};
    DrawText(m_hdc, bytes.data(), static_cast<int>(bytes.size()), &cell, DT_NOCLIP | DT_SINGLELINE);
}

SIZE CTextSurfaceCanvas::MeasureText(std::string_view bytes) {
    SIZE size{0, 0};
    if (m_hdc) GetTextExtentPoint32(m_hdc, bytes.data(), static_cast<int>(bytes.size()), &size);
    return size;
}
