#include <cstring>

#include "platform/gfx/Gdi.h"
#include "platform/ui/MessageBoxPainter.h"

namespace {

// The face of the system's boxes: "ＭＳ Ｐゴシック" at a 12-pixel em.
constexpr const char kBoxFace[] = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
// Negative asks GDI for the em height; a positive value would mean the cell height.
constexpr int kBoxFontHeight = -12;

// Measures like a face of half-width cells and draws nothing: for a machine without any font file.
class CStandInBoxFont : public IBoxFont {
public:
    explicit CStandInBoxFont(int em) : m_nEm(em) {}
    SIZE Measure(const std::string& cp932) override {
        // Counts bytes, so a double-byte character takes two half-width cells: at em 12, four
        // bytes measure 24 by 12.
        return SIZE{static_cast<LONG>(cp932.size() * (m_nEm / 2)), m_nEm};
    }
    void Draw(std::uint32_t*, int, int, int, int, const std::string&) override {}

private:
    int m_nEm;
};

class CGdiBoxFont : public IBoxFont {
public:
    CGdiBoxFont(const char* face, int height) : m_dc(CreateCompatibleDC(nullptr)) {
        m_font.Attach(CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, face));
        if (m_dc && m_font) SelectObject(m_dc, m_font);
    }
    ~CGdiBoxFont() override {
        // The DC goes first; m_font is destroyed after this body, when the DC no longer holds it.
        if (m_dc) DeleteDC(m_dc);
    }
    bool Ok() const { return m_dc && m_font; }

    SIZE Measure(const std::string& cp932) override {
        SIZE s{};
        if (!GetTextExtentPoint32(m_dc, cp932.data(), static_cast<int>(cp932.size()), &s)) return SIZE{0, 12};
        return s;
    }

    void Draw(std::uint32_t* pixels, int width, int height, int x, int y, const std::string& cp932) override {
        if (!pixels || width <= 0 || height <= 0 || cp932.empty()) return;
        BITMAPINFO info{};
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down, as the buffer
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        CBitmap dib;
        if (!dib.Attach(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits)) || !bits) return;
        const size_t bytes = static_cast<size_t>(width) * height * 4;
        // The text is drawn without a background, so the caller's pixels must be in the bitmap
        // before TextOut.
        std::memcpy(bits, pixels, bytes);
        HGDIOBJ old = SelectObject(m_dc, dib);
        SetBkMode(m_dc, TRANSPARENT);
        SetTextColor(m_dc, RGB(0, 0, 0));
        TextOut(m_dc, x, y, cp932.data(), static_cast<int>(cp932.size()));
        std::memcpy(pixels, bits, bytes);
        // Takes the bitmap out of the DC before dib goes out of scope.
        SelectObject(m_dc, old);
    }

private:
    HDC m_dc;
    CFont m_font;
};

}  // namespace

std::unique_ptr<IBoxFont> CreateBoxFont() { return CreateBoxFont(kBoxFace, kBoxFontHeight); }

std::unique_ptr<IBoxFont> CreateBoxFont(const char* face, int height) {
    auto font = std::make_unique<CGdiBoxFont>(face, height);
    if (font->Ok()) return font;
    // The sign is dropped, so -12 gives an em of 12; zero also becomes 12.
    return std::make_unique<CStandInBoxFont>(height < 0 ? -height : (height > 0 ? height : 12));
}
