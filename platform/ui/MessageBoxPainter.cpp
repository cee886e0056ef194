/*
 * Paints the icon, then the text rows, then the buttons, at the positions the layout already
 * holds; nothing is measured or moved here.
 */
#include "platform/ui/MessageBoxPainter.h"

#include "platform/ui/DialogCanvas.h"

namespace {

constexpr std::uint32_t kIconRed = 0xE81123;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A red disc with a white cross.
void PaintErrorIcon(DialogCanvas& c, const RECT& r) {
    const int size = r.right - r.left;
    // Doubling keeps the centre between pixels in whole numbers: for a 32-pixel icon dx runs from
    // -31 to 31, and the radius becomes size. The icon is taken to be square.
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
    DialogCanvas c(layout.size.cx, layout.size.cy);
    if (!IsRectEmpty(&layout.icon)) PaintErrorIcon(c, layout.icon);
    int y = layout.textOrigin.y;
    for (const auto& line : layout.lines) {
        font.Draw(c.px.data(), c.w, c.h, layout.textOrigin.x, y, line);
        y += layout.lineHeight;
    }
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        const BoxButton& b = layout.buttons[i];
        // The index is compared as int so that a pressed value of -1 matches no button.
        PaintPushButton(c, b.rect, b.label, static_cast<int>(i) == state.focused, static_cast<int>(i) == state.pressed, font);
    }
    return c.px;
}
