#pragma once
// The pieces a message is cut into: runs of characters to type, click waits, page and line
// breaks, timed pauses and colour changes, queued first in, first out.
#include <array>
#include <deque>
#include <memory>

#include "platform/core/CString.h"

enum TextPieceKind {
    TP_TEXT = 0,             // type strText
    TP_CLICK_WAIT = 1,       // wait for a click
    TP_NEW_PAGE = 2,         // clear the text area, back to line 0, column 0
    TP_NEW_LINE = 3,         // start the next line
    TP_TIMED_WAIT = 4,       // pause for strText (decimal) x 16 ms
    TP_COLOR_HIGHLIGHT = 5,  // text colour kHighlightTextColor
    TP_COLOR_NORMAL = 6,     // text colour kNormalTextColor
};

inline constexpr COLORREF kHighlightTextColor = 0x00FFFF;
inline constexpr COLORREF kNormalTextColor = 0xFFFFFF;

// One ruby annotation of a text run; indexes count 2-byte characters within the run.
struct RubyEntry {
    CString strRuby;
    int nFirstChar = 0;  // first base character
    int nEndChar = 0;    // one past the last base character
};

inline constexpr int kMaxRubyEntries = 20;
// The ruby slots of a run in text order; empty slots are null.
using RubySlots = std::array<std::unique_ptr<RubyEntry>, kMaxRubyEntries>;

struct TextPiece {
    CString strText;  // TP_TEXT: the base text; TP_TIMED_WAIT: the pause as decimal text
    int nKind = TP_TEXT;
    RubySlots apRuby;
    int nRubyCount = 0;
};

using TextPieceQueue = std::deque<TextPiece>;

// The pause of a TP_TIMED_WAIT piece in milliseconds: value x 16, a negative value 0, the
// product kept within the timer's unsigned range.
UINT TimedWaitMilliseconds(const CString& strPieceText);
