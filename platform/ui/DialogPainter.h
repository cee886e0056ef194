#pragma once
// Draws a dialog that is up into a BGRX pixel buffer of its client size: the face and every
// visible control (static texts, icons, push buttons, group boxes, radio buttons, trackbars, edit
// boxes with their scroll bars), the control with the focus marked and one push button pressed.
#include <cstdint>
#include <vector>

#include "platform/ui/DialogLayout.h"
#include "platform/ui/MessageBoxPainter.h"

struct DialogPaintState {
    int focused = -1;  // control index
    int pressed = -1;
};

std::vector<std::uint32_t> PaintDialog(const DialogLayout& layout, const std::vector<CDialogControl>& controls,
                                       const DialogPaintState& state, IBoxFont& font);
