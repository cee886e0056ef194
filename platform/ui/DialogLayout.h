#pragma once
// Dialog units to pixels. A horizontal unit is a quarter of the dialog font's average character
// width, a vertical unit an eighth of its character height; the layout places every control of
// a template in pixels of the dialog's client area.
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBoxLayout.h"

// The dialog font's average character width and height in pixels.
struct DialogBaseUnits {
    int cx = 0;
    int cy = 0;
};

// The LOGFONT height of a face of pointSize points on the 96-dpi screen.
int DialogFontHeight(int pointSize);
// The base units of a font: the average width of the 52 Latin letters, rounded, and the height.
DialogBaseUnits BaseUnitsOf(const TextMeasure& measure);
// A rectangle of dialog units (x, y, width, height) in pixels.
RECT DialogUnitsToPixels(const DialogBaseUnits& base, int x, int y, int cx, int cy);

struct DialogLayout {
    SIZE size{};                // client area in pixels
    std::vector<RECT> controls; // one per template control, in template order
    int lineHeight = 1;         // of the dialog's font
};

DialogLayout LayoutDialog(const DialogTemplate& tmpl, const DialogBaseUnits& base);
// The layout in the template's own face and size.
DialogLayout LayoutDialogInItsFont(const DialogTemplate& tmpl);
// The index of the visible, enabled push button under p, or -1.
int ButtonIndexAt(const DialogLayout& layout, const std::vector<CDialogControl>& controls, POINT p);
