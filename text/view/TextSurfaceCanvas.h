#pragma once
// The typewriter's canvas over a text surface: the device context of the surface with the layout's
// font or the ruby font selected, a transparent background.
#include "platform/gfx/DDraw.h"
#include "platform/gfx/Gdi.h"
#include "text/TextCanvas.h"

class CTextSurfaceCanvas : public ITextCanvas {
public:
    // Takes the surface's device context; without a surface (or a context) every call does
    // nothing and text measures 0 x 0.
    CTextSurfaceCanvas(const SurfacePtr& pSurface, HFONT layoutFont, HFONT rubyFont);
    ~CTextSurfaceCanvas() override;
    CTextSurfaceCanvas(const CTextSurfaceCanvas&) = delete;
    CTextSurfaceCanvas& operator=(const CTextSurfaceCanvas&) = delete;

    void SelectFont(TextFont font) override;
    void SetTextColor(COLORREF cr) override;
    void TextOut(int x, int y, std::string_view bytes) override;
    void DrawTextBox(int x, int y, std::string_view bytes) override;
    SIZE MeasureText(std::string_view bytes) override;

private:
    SurfacePtr m_pSurface;
    HDC m_hdc = nullptr;
    HFONT m_layoutFont;
    HFONT m_rubyFont;
    HGDIOBJ m_hOldFont = nullptr;
};
