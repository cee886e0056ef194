/*
 * Draws and measures text on a device context by blending glyph coverage straight into its pixels.
 * Each call builds a TextContext, which finds the DC, font and pixel target, then splits the bytes
 * into character codes and adds up glyph advances for widths. Drawing goes through a Painter,
 * whose clip lies inside the target; backgrounds must be filled before the glyphs, since Blend
 * mixes with what is already there. DrawText also strips prefixes and breaks lines before it
 * measures or paints. Positions and widths are summed in 64 bits and clamped before they are
 * narrowed.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/Blitter.h"
#include "platform/gfx/FontInstance.h"
#include "platform/gfx/GdiTable.h"

namespace {

// Bound on coordinates, 268,435,456. Two such values add up to 2^29, so simple sums of clamped
// positions still fit a 32-bit int.
constexpr int kCoordLimit = 1 << 28;

// The lead and trail ranges are those of Shift-JIS. Bytes 0xA0 to 0xDF are not lead bytes and
// stand alone as single characters.
bool IsLeadByte(BYTE b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrailByte(BYTE b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
// Works because SplitCodes stores a pair as lead * 256 + trail: bytes 82 A0 give 0x82A0, while a
// lone byte stays at 0xFF or below.
bool IsDoubleByte(std::uint32_t code) { return code > 0xFF; }

// One code per character: a lead byte with a valid trail byte makes a pair; anything else,
// including a lead byte at the end, stands alone (and draws the substitute when it does not
// decode).
std::vector<std::uint32_t> SplitCodes(const char* s, size_t n) {
    std::vector<std::uint32_t> codes;
    // One code per byte is the upper bound, so the vector never reallocates.
    codes.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const BYTE b = static_cast<BYTE>(s[i]);
        if (IsLeadByte(b) && i + 1 < n && IsTrailByte(static_cast<BYTE>(s[i + 1]))) {
            codes.push_back((static_cast<std::uint32_t>(b) << 8) | static_cast<BYTE>(s[i + 1]));
            ++i;
        } else {
            codes.push_back(b);
        }
    }
    return codes;
}

// Holds a plain pointer to the font, so it must not outlive the font instance taken from the DC.
struct Painter {
    PixelTarget target;
    RECT clip;  // inside the target
    FontInstance* font;
    COLORREF color;

    void Blend(int penX, int baseline, const Glyph& g) const {
        // The glyph's top counts upwards from the baseline, while y grows downwards, hence the
        // subtraction.
        const int x0 = penX + g.left, y0 = baseline - g.top;
        const int cx0 = std::max<int>(x0, clip.left), cx1 = std::min<int>(x0 + g.width, clip.right);
        const int cy0 = std::max<int>(y0, clip.top), cy1 = std::min<int>(y0 + g.height, clip.bottom);
        // Must come before any pointer is formed: with an empty intersection, cx0 or cy0 may lie
        // outside both glyph and target.
        if (cx0 >= cx1 || cy0 >= cy1) return;
        const int bpp = target.Bpp();
        const int tr = GetRValue(color), tg = GetGValue(color), tb = GetBValue(color);
        for (int y = cy0; y < cy1; ++y) {
            // Coverage is one byte per pixel, g.width bytes per row, so columns clipped on the
            // left are skipped by cx0 - x0.
            const BYTE* cov = g.coverage.data() + static_cast<std::ptrdiff_t>(y - y0) * g.width + (cx0 - x0);
            BYTE* p = target.At(cx0, y);
            for (int x = cx0; x < cx1; ++x, ++cov, p += bpp) {
                const int a = *cov;
                if (a == 0) continue;
                const COLORREF d = target.format.ToColor(ReadRaw(p, bpp));
                // Weighted mean with rounding: text 255 over 0 at coverage 128 gives (32640 + 127)
                // / 255 = 128. Coverage 255 yields exactly the text colour.
                auto mix = [a](int dv, int tv) { return (dv * (255 - a) + tv * a + 127) / 255; };
                WriteRaw(p, bpp,
                         target.format.FromColor(RGB(mix(GetRValue(d), tr), mix(GetGValue(d), tg), mix(GetBValue(d), tb))));
            }
        }
    }

    // Draws the characters with the cell's top-left at (x, y); returns the pen's travel.
    long long Draw(long long x, int y, const std::vector<std::uint32_t>& codes, const int* pDx = nullptr) const {
        const int baseline = y + font->Metrics().ascent;
        // The pen is 64-bit because a long string or large pDx steps can carry it past the int
        // range.
        long long pen = x;
        for (size_t i = 0; i < codes.size(); ++i) {
            const Glyph& g = font->GlyphFor(codes[i]);
            // Skips glyphs wholly outside the clip horizontally. This also makes the cast below
            // fit, since only a pen close to the clip gets through.
            if (pen + g.left < clip.right && pen + g.left + g.width > clip.left)
                Blend(static_cast<int>(pen), baseline, g);
            // pDx is indexed by character, not by byte, so it needs codes.size() entries and a
            // two-byte pair uses one. It replaces the glyph's own advance.
            pen += pDx ? pDx[i] : g.advance;
        }
        return pen - x;
    }

    void Fill(const RECT& r, COLORREF cr) const {
        RECT c;
        // Without an overlap nothing is filled, so callers may pass rectangles partly or wholly
        // outside the target.
        if (IntersectRect(&c, &r, &clip)) FillPixels(target, c, target.format.FromColor(cr));
    }
};

long long Width(FontInstance& font, const std::vector<std::uint32_t>& codes, size_t from = 0, size_t to = SIZE_MAX) {
    long long w = 0;
    // The end is cut to the number of codes, which lets the default SIZE_MAX mean the whole line.
    for (size_t i = from; i < std::min(to, codes.size()); ++i) w += font.GlyphFor(codes[i]).advance;
    return w;
}

// The context every text call needs: the DC, its font and the pixels, or null parts on failure.
struct TextContext {
    GdiDC* dc = nullptr;
    FontInstance* font = nullptr;
    PixelTarget target;
    // Set last, once DC, font and target are all filled in; callers must test it before using the
    // other fields.
    bool ok = false;
    explicit TextContext(HDC hdc) {
        dc = gdi::FindDC(hdc);
        if (!dc) return;
        GdiFont* f = gdi::FindFont(gdi::FontOf(*dc));
        if (!f || !f->instance) return;
        font = f->instance.get();
        target = gdi::TargetOf(*dc);
        ok = true;
    }
    Painter PainterFor(const RECT* clipTo) const {
        RECT clip = target.Bounds();
        // No overlap gives an all-zero clip, which makes Blend and Fill do nothing.
        if (clipTo && !IntersectRect(&clip, &clip, clipTo)) clip = RECT{};
        return Painter{target, clip, font, dc->textColor};
    }
};

int ClampCoord(int v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

// Each edge is clamped after the 64-bit sum, so a very wide run still gives an ordered rectangle.
RECT CellRect(long long x, int y, long long w, int h) {
    auto c = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, -kCoordLimit, kCoordLimit)); };
    return RECT{c(x), c(y), c(x + w), c(static_cast<long long>(y) + h)};
}

// "&x" shows x and "&&" shows "&"; the trail byte of a pair is never taken for a prefix.
std::string StripPrefixes(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const BYTE b = static_cast<BYTE>(s[i]);
        // Copies the pair whole, so its second byte is not examined as a character of its own.
        if (IsLeadByte(b) && i + 1 < s.size()) {
            out += s[i];
            out += s[++i];
        } else if (s[i] == '&') {
            // Drop the marker; "&&" keeps one "&". What follows is taken as it is.
            if (i + 1 < s.size() && s[i + 1] == '&') out += s[++i];
        } else {
            out += s[i];
        }
    }
    return out;
}

using Line = std::vector<std::uint32_t>;

// Greedy wrapping at spaces and around double-byte characters; a word longer than the line is
// split where it overflows. Spaces at a break are dropped.
void WrapInto(std::vector<Line>& lines, const Line& para, long long limit, FontInstance& font) {
    Line cur;
    long long curW = 0;
    for (std::uint32_t c : para) {
        const int adv = font.GlyphFor(c).advance;
        // Spaces never force a break, so they may hang past the limit. The test for an empty line
        // lets a character wider than the limit have a line to itself instead of looping.
        if (!cur.empty() && c != ' ' && curW + adv > limit) {
            // The last place in cur + c where a break is allowed.
            auto allowed = [&](size_t i) {
                // Index i means a break before position i; at cur.size() the next character is c,
                // which is not in cur yet.
                const std::uint32_t prev = cur[i - 1], next = i < cur.size() ? cur[i] : c;
                return prev == ' ' || IsDoubleByte(prev) || IsDoubleByte(next);
            };
            size_t brk = 0;
            // Searches backwards so the line keeps as much as possible. With advance 10 and limit
            // 50, "aaa bbb" overflows at the second b; the break falls after the space, giving
            // "aaa" and a new line starting with "b".
            for (size_t i = cur.size(); i > 0 && brk == 0; --i)
                if (allowed(i)) brk = i;
            // A single unbroken word: all of cur becomes the line, and c starts the next one.
            if (brk == 0) brk = cur.size();
            Line head(cur.begin(), cur.begin() + static_cast<std::ptrdiff_t>(brk));
            Line rest(cur.begin() + static_cast<std::ptrdiff_t>(brk), cur.end());
            while (!head.empty() && head.back() == ' ') head.pop_back();
            while (!rest.empty() && rest.front() == ' ') rest.erase(rest.begin());
            lines.push_back(std::move(head));
            cur = std::move(rest);
            // Recounted because both the head and any dropped spaces have left the line.
            curW = Width(font, cur);
        }
        cur.push_back(c);
        curW += adv;
    }
    // Also runs for an empty paragraph, so a blank line in the text keeps its height.
    lines.push_back(std::move(cur));
}

// Leaves out trailing spaces, so they neither shift centred or right-aligned text nor widen the
// measured rectangle.
long long VisibleWidth(FontInstance& font, const Line& l) {
    size_t end = l.size();
    while (end > 0 && l[end - 1] == ' ') --end;
    return Width(font, l, 0, end);
}

}  // namespace

BOOL TextOut(HDC hdc, int x, int y, const char* psz, int nCount) {
    // A zero or negative count draws nothing but still succeeds if the DC and font are found.
    return ExtTextOut(hdc, x, y, 0, nullptr, psz, nCount > 0 ? static_cast<UINT>(nCount) : 0, nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* prc, const char* psz, UINT nCount, const int* pDx) {
    TextContext tc(hdc);
    if (!tc.ok || (nCount && !psz)) return FALSE;
    // Both flags refer to the rectangle, so either one makes it required.
    if ((options & (ETO_OPAQUE | ETO_CLIPPED)) && !prc) return FALSE;
    x = ClampCoord(x);
    y = ClampCoord(y);
    Painter p = tc.PainterFor((options & ETO_CLIPPED) ? prc : nullptr);
    if (options & ETO_OPAQUE) {
        // The rectangle is filled before the empty-text test, so a call with no characters can
        // serve as a plain fill.
        Painter fill = tc.PainterFor(nullptr);
        fill.Fill(*prc, tc.dc->bkColor);
    }
    const Line codes = SplitCodes(psz ? psz : "", nCount);
    if (codes.empty()) return TRUE;
    if (tc.dc->bkMode == OPAQUE) {
        long long w = 0;
        // Adds the same steps Draw will take, so the background ends where the pen does.
        for (size_t i = 0; i < codes.size(); ++i) w += pDx ? pDx[i] : tc.font->GlyphFor(codes[i]).advance;
        p.Fill(CellRect(x, y, w, tc.font->Metrics().height), tc.dc->bkColor);
    }
    p.Draw(x, y, codes, pDx);
    return TRUE;
}

int DrawText(HDC hdc, const char* psz, int nCount, RECT* prc, UINT format) {
    TextContext tc(hdc);
    if (!tc.ok || !psz || !prc) return 0;
    // A negative count means a null-terminated string; otherwise exactly nCount bytes are read.
    std::string text(psz, nCount < 0 ? std::strlen(psz) : static_cast<size_t>(nCount));
    if (!(format & DT_NOPREFIX)) text = StripPrefixes(text);
    FontInstance& font = *tc.font;
    const int lineH = font.Metrics().height;
    const Line all = SplitCodes(text.data(), text.size());

    std::vector<Line> lines;
    if (format & DT_SINGLELINE) {
        Line l;
        // A single line drops line breaks without putting a space in their place.
        for (std::uint32_t c : all)
            if (c != '\r' && c != '\n') l.push_back(c);
        lines.push_back(std::move(l));
    } else {
        const long long limit = static_cast<long long>(prc->right) - prc->left;
        Line para;
        // Runs one step past the end so the last paragraph is flushed too. "a\n" therefore gives
        // two lines, the second one empty.
        for (size_t i = 0; i <= all.size(); ++i) {
            const bool end = i == all.size();
            if (!end && all[i] != '\r' && all[i] != '\n') {
                para.push_back(all[i]);
                continue;
            }
            if (format & DT_WORDBREAK) WrapInto(lines, para, limit, font);
            else lines.push_back(para);
            para.clear();
            // Takes CR LF as one break; a lone CR or LF also ends a line.
            if (!end && all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
        }
    }
    const int height = static_cast<int>(std::min<long long>(static_cast<long long>(lines.size()) * lineH, kCoordLimit));

    if (format & DT_CALCRECT) {
        long long w = 0;
        for (const Line& l : lines) w = std::max(w, VisibleWidth(font, l));
        // Only right and bottom change and nothing is drawn. Right follows the widest line, so it
        // can move inwards as well as outwards.
        prc->right = static_cast<LONG>(std::min<long long>(prc->left + w, kCoordLimit));
        prc->bottom = static_cast<LONG>(std::min<long long>(static_cast<long long>(prc->top) + height, kCoordLimit));
        return height;
    }

    long long y = prc->top;
    if (format & DT_SINGLELINE) {
        // Vertical alignment applies to single lines only. A 16-pixel line in a 20-pixel rectangle
        // starts 2 pixels down; a taller line sticks out evenly above and below.
        if (format & DT_VCENTER) y = prc->top + (static_cast<long long>(prc->bottom) - prc->top - lineH) / 2;
        else if (format & DT_BOTTOM) y = static_cast<long long>(prc->bottom) - lineH;
    }
    const Painter p = tc.PainterFor((format & DT_NOCLIP) ? nullptr : prc);
    for (const Line& l : lines) {
        // y only grows from here, so all later lines lie beyond the limit too.
        if (y > kCoordLimit) break;
        const long long w = VisibleWidth(font, l);
        long long x = prc->left;
        if (format & DT_CENTER) x = prc->left + (static_cast<long long>(prc->right) - prc->left - w) / 2;
        else if (format & DT_RIGHT) x = static_cast<long long>(prc->right) - w;
        x = std::clamp<long long>(x, -kCoordLimit, kCoordLimit);
        if (tc.dc->bkMode == OPAQUE) p.Fill(CellRect(x, static_cast<int>(y), w, lineH), tc.dc->bkColor);
        // Skips lines above or below the clip, but y still advances for them.
        if (y + lineH > p.clip.top && y < p.clip.bottom) p.Draw(x, static_cast<int>(y), l);
        y += lineH;
    }
    return height;
}

BOOL GetTextExtentPoint32(HDC hdc, const char* psz, int nCount, SIZE* pSize) {
    TextContext tc(hdc);
    if (!tc.ok || !pSize || nCount < 0 || (nCount && !psz)) return FALSE;
    const Line codes = SplitCodes(psz ? psz : "", static_cast<size_t>(nCount));
    // Counts trailing spaces, unlike the measuring in DrawText.
    pSize->cx = static_cast<LONG>(std::min<long long>(Width(*tc.font, codes), kCoordLimit));
    pSize->cy = tc.font->Metrics().height;
    return TRUE;
}
