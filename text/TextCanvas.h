#pragma once
// What the typewriter draws through: the device context of the current layout's text surface,
// with a transparent background. The view implements it over its surfaces and fonts; tests
// record the calls.
#include <string_view>

#include "platform/core/Types.h"

enum class TextFont {
    Layout,  // the layout's font: m_fontBold20 in the window layout, m_fontMessage in novel mode
    Ruby,    // g_fontSmall
};

class ITextCanvas {
public:
    virtual ~ITextCanvas() = default;
    virtual void SelectFont(TextFont font) = 0;
    virtual void SetTextColor(COLORREF cr) = 0;
    // TextOutA of the bytes with the cell's top-left at (x, y).
    virtual void TextOut(int x, int y, std::string_view bytes) = 0;
    // DrawTextA of the bytes into the 50 x 50 rectangle at (x, y), single line, no clipping.
    virtual void DrawTextBox(int x, int y, std::string_view bytes) = 0;
    // Width and height of the bytes in the selected font.
    virtual SIZE MeasureText(std::string_view bytes) = 0;
};
