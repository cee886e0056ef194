#pragma once
// Draws a laid-out message box into a BGRX pixel buffer: face, icon, text and buttons, with one
// button marked as focused and one as pressed.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/MessageBoxLayout.h"

// The box's text face.
class IBoxFont {
public:
    virtual ~IBoxFont() = default;
    virtual SIZE Measure(const std::string& cp932) = 0;
    // Draws black text with its top-left corner at (x, y), clipped to the buffer.
    virtual void Draw(std::uint32_t* pixels, int width, int height, int x, int y, const std::string& cp932) = 0;
};

// The font boxes use: the system's Japanese gothic face, or, when no font can be loaded, a
// stand-in that measures in half-width cells and draws nothing.
std::unique_ptr<IBoxFont> CreateBoxFont();
// The same for another face and height (a LOGFONT height: negative for an em of that many pixels).
std::unique_ptr<IBoxFont> CreateBoxFont(const char* face, int height);

struct BoxPaintState {
    int focused = 0;  // index into buttons
    int pressed = -1;
};

std::vector<std::uint32_t> PaintMessageBox(const BoxLayout& layout, const BoxPaintState& state, IBoxFont& font);
