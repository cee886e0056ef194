#pragma once
// Lines of a multi-line edit box: the text is broken at its line breaks ("\r\n", or a lone "\n")
// and wrapped at the box's width, at the last place that still fits where a line may end (after
// a blank, before or after a double-byte character), else (one long word) before the character
// that does not fit.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Types.h"

struct EditLine {
    size_t start = 0;   // byte offset into the text
    size_t length = 0;  // bytes shown, without the line break
};

// The width of one character (one or two Shift-JIS bytes) in pixels.
using CharWidth = std::function<int(const std::string& character)>;

// Always at least one line (an empty text has one empty line).
std::vector<EditLine> WrapEditText(const std::string& text, int width, const CharWidth& charWidth);
// The line that holds byte offset pos (a position just after a line's last byte belongs to it).
int EditLineOf(const std::vector<EditLine>& lines, size_t pos);
