/*
 * Computes character positions for the window and novel layouts, spreads ruby over its base text
 * and maps the speed setting to a delay. Both layouts share one structure, whose mode flag selects
 * the position formula.
 */
#include "text/TextLayout.h"

#include <algorithm>

#include "text/TextCanvas.h"

POINT TextLayout::CharPosition(int nLine, int nCol) const {
    // A loaded save may hold any line: wide arithmetic, clamped to the coordinate range.
    auto clamp = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30)); };
    if (!bNovel)
        return POINT{clamp(1LL * nCol * nCellWidth + kWindowTextLeft), clamp(1LL * nLine * nLinePitch + kWindowTextTop)};
    // Half a cell minus half of em centres the character: with cells 28 wide and em.cx 20, column
    // 1 starts at 28 + 14 - 10 + 40 = 72.
    return POINT{clamp(1LL * nCol * nCellWidth + nCellWidth / 2 - em.cx / 2 + kNovelOrigin),
                 clamp(1LL * nLine * nLinePitch + nLinePitch / 2 - em.cy / 2 + kNovelOrigin)};
}

TextLayout WindowTextLayout() { return TextLayout{}; }

TextLayout NovelTextLayout(int nCols, int nRows, SIZE em) {
    TextLayout layout;
    layout.bNovel = TRUE;
    layout.nCols = GridCount(nCols);
    // The division drops the remainder: 24 columns give cells of 23, leaving 8 pixels unused at
    // the right.
    layout.nCellWidth = kNovelAreaWidth / layout.nCols;
    layout.nLinePitch = kNovelAreaHeight / GridCount(nRows);
    layout.nOriginX = kNovelOrigin;
    layout.em = em;
    return layout;
}

void DrawRuby(ITextCanvas& canvas, std::string_view ruby, const RECT& rcBase, int nMinPitch) {
    const int k = static_cast<int>((ruby.size() + 1) / 2);
    if (k == 0) return;
    const float span = static_cast<float>(rcBase.right - rcBase.left);
    const float pitch = std::max(static_cast<float>(nMinPitch), span / static_cast<float>(k));
    int left = rcBase.left;
    // Six characters at pitch 10 over a span of 38 need 60, so the start moves left by 11.
    if (static_cast<float>(k) * pitch > span)
        left = static_cast<int>(static_cast<float>(left) - (static_cast<float>(k) * pitch - span) * 0.5f);
    for (int j = 0; j < k; ++j) {
        // Centres a character nMinPitch wide within its share of the pitch.
        const int x = left + static_cast<int>(static_cast<float>(j) * pitch) + static_cast<int>(pitch * 0.5f) - nMinPitch / 2;
        canvas.TextOut(x, rcBase.top, ruby.substr(static_cast<size_t>(j) * 2, 2));
    }
}

int TypewriterDelay(int nSpeedSetting) {
    static constexpr int kDelays[] = {0, 2, 30, 50};
    return kDelays[std::clamp(nSpeedSetting, 0, 3)];
}
