#pragma once
// The drawing that message boxes and dialogs share: a BGRX pixel canvas with fills and frames,
// and the push button in its focused and pressed looks.
#include <cstdint>
#include <vector>

#include "platform/core/Types.h"

class IBoxFont;

// The face of boxes and dialogs.
constexpr std::uint32_t kDialogFaceColour = 0xF0F0F0;

struct DialogCanvas {
    DialogCanvas(int width, int height, std::uint32_t colour = kDialogFaceColour);

    // Clipped to the canvas.
    void Fill(RECT r, std::uint32_t colour);
    void Frame(const RECT& r, std::uint32_t colour, int thickness = 1);
    void Dot(int x, int y, std::uint32_t colour);
    // Copies another canvas with its top-left corner at (x, y), clipped.
    void Paste(const DialogCanvas& from, int x, int y);

    std::vector<std::uint32_t> px;
    int w, h;
};

void PaintPushButton(DialogCanvas& c, const RECT& rect, const char* label, bool focused, bool pressed, IBoxFont& font);
