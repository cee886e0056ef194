#pragma once
// Where the parts of a message box go: the text lines, the icon and the buttons, and which
// answer a key or a click gives. Shared by every backend that draws its own boxes.
#include <functional>
#include <string>
#include <vector>

#include "platform/msg/MessageBox.h"

struct BoxButton {
    int id;            // IDOK, IDCANCEL, IDYES, IDNO
    const char* label; // Shift-JIS
    RECT rect;         // box client coordinates
};

struct BoxLayout {
    SIZE size;
    RECT icon{};                    // empty without an icon
    std::vector<std::string> lines; // Shift-JIS, one per row
    POINT textOrigin{};
    int lineHeight = 0;
    std::vector<BoxButton> buttons;
};

// Measures a Shift-JIS string in pixels at the box font.
using TextMeasure = std::function<SIZE(const std::string&)>;

BoxLayout LayoutMessageBox(const MessageBoxRequest& request, const TextMeasure& measure);

// The answer when the box is closed from its title bar, or by Escape; 0 when it may not be
// closed that way (Yes/No).
int CancelAnswer(UINT type);
// The button under a point, or null.
const BoxButton* ButtonAt(const BoxLayout& layout, POINT p);
