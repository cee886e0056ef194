/*
 * Draws into a flat row-by-row pixel array. Fill and Dot hold the clipping against the canvas
 * edges; Frame is built on Fill and Paste on Dot, so both inherit it. PaintPushButton lays a face,
 * a border and a centred label over one another, in that order.
 */
#include "platform/ui/DialogCanvas.h"

#include <algorithm>

#include "platform/ui/MessageBoxPainter.h"

namespace {

constexpr std::uint32_t kButtonFace = 0xE1E1E1;
constexpr std::uint32_t kButtonPressed = 0xCCE4F7;
constexpr std::uint32_t kBorder = 0xADADAD;
constexpr std::uint32_t kFocus = 0x0078D7;

}  // namespace

// px is declared before w and h and so is initialised first; its size therefore has to come from
// the parameters, not the members. Negative sizes count as 0.
DialogCanvas::DialogCanvas(int width, int height, std::uint32_t colour)
    : px(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), colour),
      w(std::max(width, 0)),
      h(std::max(height, 0)) {}

void DialogCanvas::Fill(RECT r, std::uint32_t colour) {
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, w);
    r.bottom = std::min<LONG>(r.bottom, h);
    for (LONG y = r.top; y < r.bottom; ++y)
        std::fill(px.begin() + y * w + r.left, px.begin() + y * w + r.right, colour);
}

// The edges grow inwards from r, so a thicker frame covers more of the face and leaves the outer
// size alone.
void DialogCanvas::Frame(const RECT& r, std::uint32_t colour, int t) {
    Fill({r.left, r.top, r.right, r.top + t}, colour);
    Fill({r.left, r.bottom - t, r.right, r.bottom}, colour);
    Fill({r.left, r.top, r.left + t, r.bottom}, colour);
    Fill({r.right - t, r.top, r.right, r.bottom}, colour);
}

void DialogCanvas::Dot(int x, int y, std::uint32_t colour) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = colour;
}

void DialogCanvas::Paste(const DialogCanvas& from, int x, int y) {
    for (int sy = 0; sy < from.h; ++sy)
        for (int sx = 0; sx < from.w; ++sx) Dot(x + sx, y + sy, from.px[static_cast<size_t>(sy) * from.w + sx]);
}

void PaintPushButton(DialogCanvas& c, const RECT& rect, const char* label, bool focused, bool pressed, IBoxFont& font) {
    c.Fill(rect, pressed ? kButtonPressed : kButtonFace);
    c.Frame(rect, focused ? kFocus : kBorder, focused ? 2 : 1);
    const std::string text = label ? label : "";
    const SIZE s = font.Measure(text);
    // Halves the spare room: a label 40 wide in a button 100 wide starts 30 from its left edge.
    font.Draw(c.px.data(), c.w, c.h, rect.left + (rect.right - rect.left - s.cx) / 2,
              rect.top + (rect.bottom - rect.top - s.cy) / 2, text);
}
