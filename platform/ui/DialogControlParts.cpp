/*
 * Turns a control's rectangle and state into the rectangles of its parts, and turns mouse
 * coordinates back into trackbar positions and first lines. Nothing is stored: callers compute the
 * parts afresh from the current state. TrackbarX and TrackbarPosAt are inverses up to rounding, as
 * are ScrollBarPartsOf and ScrollFirstAt, so a change to one mapping needs the same change in its
 * partner.
 */
#include "platform/ui/DialogControlParts.h"

#include <algorithm>

namespace {

constexpr int kTrackInset = 8;
constexpr int kThumbHalfWidth = 5;
constexpr int kEditBorder = 2;
constexpr int kMinThumbLength = 8;

}  // namespace

TrackbarParts TrackbarPartsOf(const RECT& r, const CDialogControl& c) {
    TrackbarParts p;
    p.left = r.left + kTrackInset;
    // In a control too narrow for both insets the travel shrinks to one point instead of turning
    // negative.
    p.right = std::max<int>(p.left, r.right - kTrackInset - 1);
    const int height = r.bottom - r.top;
    const int thumbHeight = std::clamp(height - 8, 6, 18);
    const int top = r.top + 2;
    // TrackbarX reads p.left and p.right, so both must be set before this call.
    const int x = TrackbarX(p, c, c.pos);
    p.thumb = RECT{x - kThumbHalfWidth, top, x + kThumbHalfWidth + 1, top + thumbHeight};
    const int mid = top + thumbHeight / 2;
    p.channel = RECT{p.left - 2, mid - 2, p.right + 3, mid + 2};
    p.tickTop = p.thumb.bottom + 1;
    return p;
}

int TrackbarX(const TrackbarParts& p, const CDialogControl& c, int pos) {
    const int span = c.rangeMax - c.rangeMin;
    if (span <= 0) return p.left;
    // The product is taken in 64 bits because a wide range times the pixel width can exceed an
    // int.
    return p.left + static_cast<int>(static_cast<long long>(std::clamp(pos, c.rangeMin, c.rangeMax) - c.rangeMin) *
                                     (p.right - p.left) / span);
}

int TrackbarPosAt(const TrackbarParts& p, const CDialogControl& c, int x) {
    const int span = c.rangeMax - c.rangeMin;
    const int width = p.right - p.left;
    if (span <= 0 || width <= 0) return c.rangeMin;
    const long long offset = std::clamp(x - p.left, 0, width);
    // Adding half the width rounds to the nearest position: with range 0 to 10 over 100 pixels,
    // offset 24 gives 2 and offset 26 gives 3.
    return c.rangeMin + static_cast<int>((offset * span + width / 2) / width);
}

int TrackbarPage(const CDialogControl& c) {
    if (c.pageSize > 0) return c.pageSize;
    return std::max(1, (c.rangeMax - c.rangeMin) / 5);
}

EditParts EditPartsOf(const RECT& r, DWORD style) {
    EditParts p;
    const RECT inner{r.left + kEditBorder, r.top + kEditBorder, r.right - kEditBorder, r.bottom - kEditBorder};
    LONG textRight = inner.right;
    if (style & WS_VSCROLL) {
        // Without WS_VSCROLL the bar stays all zero, which no point hits.
        p.bar = RECT{std::max<LONG>(inner.left, inner.right - kScrollBarWidth), inner.top, inner.right, inner.bottom};
        textRight = p.bar.left;
    }
    p.text = RECT{inner.left + 2, inner.top + 1, std::max<LONG>(inner.left + 2, textRight - 1), inner.bottom - 1};
    return p;
}

int EditVisibleLines(const EditParts& p, int lineHeight) {
    return std::max(1, static_cast<int>(p.text.bottom - p.text.top) / std::max(1, lineHeight));
}

int EditLastFirstLine(const CDialogControl& c, int visibleLines) {
    return std::max(0, static_cast<int>(c.lines.size()) - visibleLines);
}

ScrollBarParts ScrollBarPartsOf(const RECT& bar, int first, int total, int visible) {
    ScrollBarParts p;
    const int height = bar.bottom - bar.top;
    // A bar under two arrows high splits its height between them: at height 20 each gets 10 and no
    // track is left, so there is no thumb.
    const int arrow = std::min(kScrollBarWidth, height / 2);
    p.up = RECT{bar.left, bar.top, bar.right, bar.top + arrow};
    p.down = RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom};
    p.track = RECT{bar.left, p.up.bottom, bar.right, p.down.top};
    const int track = p.track.bottom - p.track.top;
    if (total <= visible || track <= 0) return p;
    const int length = std::min(track, std::max(kMinThumbLength, static_cast<int>(static_cast<long long>(track) * visible / total)));
    const int top = p.track.top + static_cast<int>(static_cast<long long>(track - length) *
                                                   std::clamp(first, 0, total - visible) / (total - visible));
    p.thumb = RECT{bar.left, top, bar.right, top + length};
    return p;
}

int ScrollFirstAt(const ScrollBarParts& p, int y, int total, int visible) {
    // Only the track left over by the thumb is travel, so its far end means the last page.
    const int room = (p.track.bottom - p.track.top) - (p.thumb.bottom - p.thumb.top);
    if (total <= visible || room <= 0) return 0;
    const long long offset = std::clamp<long long>(y - p.track.top, 0, room);
    return static_cast<int>((offset * (total - visible) + room / 2) / room);
}
