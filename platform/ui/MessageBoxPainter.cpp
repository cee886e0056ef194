#include "platform/ui/MessageBoxPainter.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kFace = 0xF0F0F0;
constexpr std::uint32_t kButtonFace = 0xE1E1E1;
constexpr std::uint32_t kButtonPressed = 0xCCE4F7;
constexpr std::uint32_t kBorder = 0xADADAD;
constexpr std::uint32_t kFocus = 0x0078D7;
constexpr std::uint32_t kIconRed = 0xE81123;
constexpr std::uint32_t kWhite = 0xFFFFFF;

struct Canvas {
    std::vector<std::uint32_t> px;
    int w, h;
    void Fill(RECT r, std::uint32_t c) {
        r.left = std::max<LONG>(r.left, 0); r.top = std::max<LONG>(r.top, 0);
        r.right = std::min<LONG>(r.right, w); r.bottom = std::min<LONG>(r.bottom, h);
        for (LONG y = r.top; y < r.bottom; ++y)
            std::fill(px.begin() + y * w + r.left, px.begin() + y * w + r.right, c);
    }
    void Frame(const RECT& r, std::uint32_t c, int t = 1) {
        Fill({r.left, r.top, r.right, r.top + t}, c);
        Fill({r.left, r.bottom - t, r.right, r.bottom}, c);
        Fill({r.left, r.top, r.left + t, r.bottom}, c);
        Fill({r.right - t, r.top, r.right, r.bottom}, c);
    }
    void Dot(int x, int y, std::uint32_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
    }
};

// A red disc with a white cross.
void PaintErrorIcon(Canvas& c, const RECT& r) {
    const int size = r.right - r.left;
    const int cx2 = r.left * 2 + size, cy2 = r.top * 2 + size;  // doubled centre
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
            if (dx * dx + dy * dy <= size * size) c.Dot(x, y, kIconRed);
        }
    for (int i = size / 4; i < size - size / 4; ++i)
        for (int t = -1; t <= 1; ++t) {
            c.Dot(r.left + i + t, r.top + i, kWhite);
            c.Dot(r.right - 1 - i + t, r.top + i, kWhite);
        }
}

}  // namespace

std::vector<std::uint32_t> PaintMessageBox(const BoxLayout& layout, const BoxPaintState& state, IBoxFont& font) {
    Canvas c{std::vector<std::uint32_t>(static_cast<size_t>(layout.size.cx) * layout.size.cy, kFace),
             static_cast<int>(layout.size.cx), static_cast<int>(layout.size.cy)};
    if (!IsRectEmpty(&layout.icon)) PaintErrorIcon(c, layout.icon);
    int y = layout.textOrigin.y;
    for (const auto& line : layout.lines) {
        font.Draw(c.px.data(), c.w, c.h, layout.textOrigin.x, y, line);
        y += layout.lineHeight;
    }
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        const BoxButton& b = layout.buttons[i];
        const bool focused = static_cast<int>(i) == state.focused;
        c.Fill(b.rect, static_cast<int>(i) == state.pressed ? kButtonPressed : kButtonFace);
        c.Frame(b.rect, focused ? kFocus : kBorder, focused ? 2 : 1);
        const SIZE s = font.Measure(b.label);
        font.Draw(c.px.data(), c.w, c.h, b.rect.left + (b.rect.right - b.rect.left - s.cx) / 2,
                  b.rect.top + (b.rect.bottom - b.rect.top - s.cy) / 2, b.label);
    }
    return c.px;
}
