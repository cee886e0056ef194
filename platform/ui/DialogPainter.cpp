/*
 * Paints the controls of a dialog one after another into a single canvas and returns its pixels,
 * so a later control covers an earlier one where they overlap. Each kind has its own painter,
 * which gets the control's rectangle from the layout and its current state. Text goes through a
 * scratch canvas the size of its area, which clips it, and is then carried over to the dialog.
 * Nothing is kept between calls: every repaint starts from a fresh canvas.
 */
#include "platform/ui/DialogPainter.h"

#include <algorithm>
#include <string>

#include "platform/ui/DialogCanvas.h"
#include "platform/ui/DialogControlParts.h"

namespace {

// Colours are 0xRRGGBB with the top byte zero; icon pixels are masked to the same form before they
// are drawn.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kEdge = 0xADADAD;
constexpr std::uint32_t kDarkEdge = 0x7A7A7A;
constexpr std::uint32_t kFocusColour = 0x0078D7;
constexpr std::uint32_t kGroupLine = 0xDCDCDC;
constexpr std::uint32_t kChannel = 0xE7EAEA;
constexpr std::uint32_t kThumb = 0x0078D7;
constexpr std::uint32_t kThumbIdle = 0x6D6D6D;
constexpr std::uint32_t kSelection = 0xCCE4F7;  // light blue behind selected text
constexpr std::uint32_t kBarTrack = 0xF0F0F0;
constexpr std::uint32_t kBarThumb = 0xC2C3C9;
constexpr std::uint32_t kBarArrow = 0x606060;

std::string LineOf(const std::string& s, size_t begin, size_t end) { return s.substr(begin, end - begin); }

// Left-aligned (or right-aligned) lines broken at newlines, clipped to the control.
void PaintStatic(DialogCanvas& c, const RECT& r, const CString& text, bool right, IBoxFont& font) {
    DialogCanvas area(r.right - r.left, r.bottom - r.top);
    int y = 0;
    std::string line;
    const std::string& s = text.str();
    // The loop runs one step past the text so that its end closes the last line as a newline
    // would. "A\nB" thus draws two lines, and "A\n" draws A and an empty one.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != '\n') {
            if (s[i] != '\r') line += s[i];
            // A double-byte character stays whole.
            if (IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size()) line += s[++i];
            continue;
        }
        // An empty line is measured as a space, so it still moves y down by a full line.
        const SIZE size = font.Measure(line.empty() ? " " : line);
        // A right-aligned line wider than the control gets a negative x and loses its beginning,
        // not its end.
        font.Draw(area.px.data(), area.w, area.h, right ? area.w - (line.empty() ? 0 : static_cast<int>(size.cx)) : 0, y,
                  line);
        y += size.cy;
        line.clear();
    }
    c.Paste(area, r.left, r.top);
}

void PaintIcon(DialogCanvas& c, const RECT& r, const DialogIcon& icon) {
    // A picture with fewer pixels than its size claims is left undrawn, which keeps the index
    // below within the array.
    if (icon.pixels.size() < static_cast<size_t>(icon.width) * icon.height) return;
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            const std::uint32_t p = icon.pixels[static_cast<size_t>(y) * icon.width + x];
            // The top byte is a plain on/off mask without blending: any value but 0 draws the
            // pixel in full colour.
            if (p >> 24) c.Dot(r.left + x, r.top + y, p & 0xFFFFFF);
        }
}

// Text in its own clip area.
void PaintText(DialogCanvas& c, const RECT& clip, int x, int y, const std::string& text, IBoxFont& font) {
    // The scratch canvas starts in the face colour, which serves as the transparent key below; x
    // and y are shifted to be relative to the clip's corner.
    DialogCanvas area(clip.right - clip.left, clip.bottom - clip.top);
    font.Draw(area.px.data(), area.w, area.h, x - clip.left, y - clip.top, text);
    // Only the text's own pixels: the face under it stays as painted.
    for (int yy = 0; yy < area.h; ++yy)
        for (int xx = 0; xx < area.w; ++xx) {
            const std::uint32_t p = area.px[static_cast<size_t>(yy) * area.w + xx];
            if (p != kDialogFaceColour) c.Dot(clip.left + xx, clip.top + yy, p);
        }
}

void PaintGroupBox(DialogCanvas& c, const RECT& r, const CString& text, IBoxFont& font) {
    const SIZE s = font.Measure(text.IsEmpty() ? " " : text.str());
    // The top edge runs through the middle of the caption: with r.top 20 and a text height of 12
    // it lies at 26. Without a caption the height of a space keeps it at the same place.
    const int lineY = r.top + s.cy / 2;
    c.Frame(RECT{r.left, lineY, r.right, r.bottom}, kGroupLine);
    if (text.IsEmpty()) return;
    const int x = r.left + 6;
    // Opens a gap in the edge, two pixels wider than the caption on both sides but short of the
    // right corner. It has to come after the frame and before the text.
    c.Fill(RECT{x - 2, lineY, std::min<LONG>(x + s.cx + 2, r.right - 1), lineY + 1}, kDialogFaceColour);
    PaintText(c, r, x, r.top, text.str(), font);
}

void PaintRadio(DialogCanvas& c, const RECT& r, const CDialogControl& ctl, bool focused, IBoxFont& font) {
    constexpr int kDiameter = 13;
    const int top = r.top + (r.bottom - r.top - kDiameter) / 2;
    const double centre = (kDiameter - 1) / 2.0;
    for (int y = 0; y < kDiameter; ++y)
        for (int x = 0; x < kDiameter; ++x) {
            const double d2 = (x - centre) * (x - centre) + (y - centre) * (y - centre);
            // With centre 6 the limit is 42, close to 6.5 squared, which takes in the outer half
            // pixel: an offset of (6, 2) gives 40 and is drawn, (6, 3) gives 45 and is not. The
            // rim is what lies beyond 25, the dot what lies within 6.25.
            if (d2 > centre * centre + centre) continue;
            const bool rim = d2 > (centre - 1) * (centre - 1);
            const bool dot = ctl.checked && d2 <= 2.5 * 2.5;
            c.Dot(r.left + x, top + y, rim ? (focused ? kFocusColour : kDarkEdge) : (dot ? kBlack : kWhite));
        }
    const SIZE s = font.Measure(ctl.text.IsEmpty() ? " " : ctl.text.str());
    PaintText(c, r, r.left + kDiameter + 4, r.top + (r.bottom - r.top - s.cy) / 2, ctl.text.str(), font);
}

void PaintTrackbar(DialogCanvas& c, const RECT& r, const CDialogControl& ctl, bool focused) {
    const TrackbarParts p = TrackbarPartsOf(r, ctl);
    // Channel, ticks and thumb are painted in this order so that the thumb stays on top.
    c.Fill(p.channel, kChannel);
    c.Frame(p.channel, kEdge);
    if (ctl.tmpl.style & TBS_AUTOTICKS)
        for (int v = ctl.rangeMin; v <= ctl.rangeMax; ++v) {
            const int x = TrackbarX(p, ctl, v);
            // The ticks at both ends of the range are one pixel longer than those between.
            const bool end = v == ctl.rangeMin || v == ctl.rangeMax;
            c.Fill(RECT{x, p.tickTop, x + 1, p.tickTop + (end ? 4 : 3)}, kBlack);
        }
    c.Fill(p.thumb, focused ? kThumb : kThumbIdle);
    if (focused) c.Frame(RECT{r.left, r.top, r.right, r.bottom}, kGroupLine);
}

void PaintArrow(DialogCanvas& c, const RECT& r, bool up) {
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // The rows are 1, 3, 5 and 7 pixels wide from the tip. Both directions fill cy - 2 to cy + 1,
    // so the two arrows sit alike in their buttons.
    for (int row = 0; row < 4; ++row) {
        const int y = up ? cy - 2 + row : cy + 1 - row;
        c.Fill(RECT{cx - row, y, cx + row + 1, y + 1}, kBarArrow);
    }
}

void PaintEdit(DialogCanvas& c, const RECT& r, const CDialogControl& ctl, bool focused, int lineHeight, IBoxFont& font) {
    c.Fill(r, kWhite);
    c.Frame(r, focused ? kFocusColour : kDarkEdge);
    const EditParts parts = EditPartsOf(r, ctl.tmpl.style);
    const int visible = EditVisibleLines(parts, lineHeight);
    const std::string& text = ctl.text.str();
    // The selection may have been made in either direction, so its ends are put in order here;
    // equal ends mean there is only a caret.
    const size_t selFrom = static_cast<size_t>(std::min(ctl.selStart, ctl.selEnd));
    const size_t selTo = static_cast<size_t>(std::max(ctl.selStart, ctl.selEnd));
    const bool showSelection = selFrom < selTo && (focused || (ctl.tmpl.style & ES_NOHIDESEL));
    DialogCanvas area(parts.text.right - parts.text.left, parts.text.bottom - parts.text.top, kWhite);
    for (int n = 0; n < visible && ctl.firstLine + n < static_cast<int>(ctl.lines.size()); ++n) {
        const EditLine& line = ctl.lines[static_cast<size_t>(ctl.firstLine + n)];
        const int y = n * lineHeight;
        // Keeps the line within the text even if its recorded length reaches past the end.
        const size_t end = std::min(line.start + line.length, text.size());
        const std::string shown = LineOf(text, line.start, end);
        // Right-aligned text that does not fit shows its end.
        const int x = (ctl.tmpl.style & ES_RIGHT) ? area.w - static_cast<int>(font.Measure(shown).cx) : 0;
        // Pixel position of a byte offset in this line, measured from the line's start. The
        // selection and the caret both use it, so they follow the drawn text and its alignment.
        auto xAt = [&](size_t pos) { return x + (pos > line.start ? static_cast<int>(font.Measure(LineOf(text, line.start, pos)).cx) : 0); };
        // Only the part of the selection on this line is filled, before the text so that the
        // letters stay on top. For a line from 10 to 15 and a selection from 12 to 20 that is 12
        // to 15.
        if (showSelection && selFrom < end && selTo > line.start) {
            const size_t a = std::max(selFrom, line.start), b = std::min(selTo, end);
            area.Fill(RECT{xAt(a), y, xAt(b), y + lineHeight}, kSelection);
        }
        font.Draw(area.px.data(), area.w, area.h, x, y, shown);
        // The caret of a box the user types into.
        const bool caretHere = focused && !(ctl.tmpl.style & ES_READONLY) && selFrom == selTo &&
                               EditLineOf(ctl.lines, selTo) == ctl.firstLine + n;
        if (caretHere) {
            // After right-aligned text the caret would fall at area.w, just outside; the clamp
            // brings it back to the last column.
            const int cx = std::clamp(xAt(std::min(selTo, end)), 0, std::max(0, area.w - 1));
            area.Fill(RECT{cx, y, cx + 1, y + lineHeight}, kBlack);
        }
    }
    c.Paste(area, parts.text.left, parts.text.top);
    if (IsRectEmpty(&parts.bar)) return;
    const ScrollBarParts bar =
        ScrollBarPartsOf(parts.bar, ctl.firstLine, static_cast<int>(ctl.lines.size()), visible);
    c.Fill(parts.bar, kBarTrack);
    PaintArrow(c, bar.up, true);
    PaintArrow(c, bar.down, false);
    // An empty thumb leaves just the track and the arrows; otherwise it is drawn two pixels
    // narrower on each side than its rectangle.
    if (!IsRectEmpty(&bar.thumb)) c.Fill(RECT{bar.thumb.left + 2, bar.thumb.top, bar.thumb.right - 2, bar.thumb.bottom}, kBarThumb);
}

}  // namespace

std::vector<std::uint32_t> PaintDialog(const DialogLayout& layout, const std::vector<CDialogControl>& controls,
                                       const DialogPaintState& state, IBoxFont& font) {
    DialogCanvas c(layout.size.cx, layout.size.cy);
    for (size_t i = 0; i < controls.size() && i < layout.controls.size(); ++i) {
        const CDialogControl& ctl = controls[i];
        // Hidden controls are skipped but still counted, since the focused and pressed indices
        // refer to the whole list.
        if (!ctl.visible) continue;
        const RECT& r = layout.controls[i];
        const int index = static_cast<int>(i);
        const bool focused = index == state.focused;
        switch (ctl.tmpl.kind) {
            case DialogControlKind::Static: PaintStatic(c, r, ctl.text, (ctl.tmpl.style & SS_RIGHT) != 0, font); break;
            case DialogControlKind::Icon:
                if (ctl.tmpl.icon) PaintIcon(c, r, *ctl.tmpl.icon);
                break;
            case DialogControlKind::PushButton:
            case DialogControlKind::DefPushButton:
                PaintPushButton(c, r, ctl.text, focused, index == state.pressed, font);
                break;
            case DialogControlKind::GroupBox: PaintGroupBox(c, r, ctl.text, font); break;
            case DialogControlKind::RadioButton: PaintRadio(c, r, ctl, focused, font); break;
            case DialogControlKind::Trackbar: PaintTrackbar(c, r, ctl, focused); break;
            case DialogControlKind::Edit: PaintEdit(c, r, ctl, focused, layout.lineHeight, font); break;
        }
    }
    return c.px;
}
