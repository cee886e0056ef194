#pragma once
// Where the typewriter puts characters: the message window (24 columns of 19 x 29 pixels) or
// the novel grid over the whole screen (560 x 400 pixels cut into cols x rows cells at (40, 40),
// each character centred in its cell as a full-width space would be).
#include <string_view>

#include "platform/core/Types.h"

class ITextCanvas;

inline constexpr int kWindowTextCols = 24;
inline constexpr int kWindowCellWidth = 19;
inline constexpr int kWindowLinePitch = 29;
inline constexpr int kWindowTextLeft = 58;
inline constexpr int kWindowTextTop = 17;
inline constexpr int kNovelAreaWidth = 560;
inline constexpr int kNovelAreaHeight = 400;
inline constexpr int kNovelOrigin = 40;
inline constexpr COLORREF kTextShadowColor = 0x030303;
// "　", the character every novel cell is centred on.
inline constexpr std::string_view kFullWidthSpace = "\x81\x40";
// The smallest ruby pitch; a ruby character is taken to be this wide.
inline constexpr int kRubyMinPitch = 10;

// A grid count as used: 0 or below counts as 1 (a grid command or a loaded save may set any value).
constexpr int GridCount(int n) { return n > 0 ? n : 1; }

struct TextLayout {
    BOOL bNovel = FALSE;
    int nCols = kWindowTextCols;
    int nCellWidth = kWindowCellWidth;   // the pitch of columns
    int nLinePitch = kWindowLinePitch;
    int nOriginX = kWindowTextLeft;      // left of column 0 in ruby spans
    SIZE em;                             // novel: "　" in the message font

    // Top-left of the character at (line, col).
    POINT CharPosition(int nLine, int nCol) const;
    // The ruby band above a character drawn at y: 11 pixels in the window, 12 in novel mode.
    int RubyTop(int y) const { return y - (bNovel ? 12 : 11); }
};

TextLayout WindowTextLayout();
// cw = 560 / cols, ch = 400 / rows (integer divisions, counts as GridCount).
TextLayout NovelTextLayout(int nCols, int nRows, SIZE em);

// Draws a ruby over the base span left..right at top: characters spread evenly, at least
// nMinPitch apart, the whole ruby centred on the span when it is wider. A ruby of one odd byte
// is one character; an empty one draws nothing.
void DrawRuby(ITextCanvas& canvas, std::string_view ruby, const RECT& rcBase, int nMinPitch);
// The text-speed setting's delay after each character in ms (0, 2, 30, 50); settings outside 0..3
// count as the nearest one.
int TypewriterDelay(int nSpeedSetting);
