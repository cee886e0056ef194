/*
 * Renders text with GDI-style calls into in-memory surfaces and checks the resulting pixels,
 * extents and metrics. A Font builds the face, a Canvas selects it into a surface's DC, and the
 * tests read the surface back after drawing. Most checks compare two renderings of the same text,
 * or bound the amount of ink, so they do not depend on exact glyph shapes; the final sample pins a
 * checksum instead. Declare a Font before the Canvas that uses it, so that the Canvas goes first
 * and deselects the font before it is deleted.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Encoding.h"
#include "platform/gfx/FontFile.h"
#include "platform/gfx/FontInstance.h"
#include "platform/gfx/FontSmoothing.h"
#include "tests/platform/gfx/GfxTestSupport.h"

using namespace gfxtest;

namespace {

// Face names as the game spells them.
const std::string kGothic = Utf8ToCp932("ＭＳ ゴシック");
const std::string kPGothic = Utf8ToCp932("ＭＳ Ｐゴシック");
const std::string kMincho = Utf8ToCp932("ＭＳ 明朝");

struct Font {
    CFont font;
    // The face name is expected in CP932 bytes, and snprintf cuts it to fit LF_FACESIZE with its
    // terminator. A negative height asks for the em size, a positive one for the height of the
    // whole cell.
    Font(const std::string& face, int height, int weight = FW_NORMAL) {
        LOGFONT lf;
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face.c_str());
        font.CreateFontIndirect(&lf);
    }
};

// A surface of one format with a DC holding a font; pixels start black.
struct Canvas {
    // Declared first, so the surface exists before the constructor asks it for a DC and outlives
    // the destructor body that gives the DC back.
    GuardedSurface s;
    HDC hdc = nullptr;
    HGDIOBJ oldFont = nullptr;
    Canvas(DisplayFormat f, int w, int h, HFONT font) : s(f, w, h) {
        s.surface->GetDC(&hdc);
        oldFont = SelectObject(hdc, font);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, RGB(255, 255, 255));
    }
    ~Canvas() {
        // The old font goes back in before the release, so the test's own font is no longer
        // selected when its CFont is destroyed.
        SelectObject(hdc, oldFont);
        s.surface->ReleaseDC(hdc);
    }
    // The raw value is in the surface's own pixel format, not a COLORREF. The DC keeps its font,
    // colours and mode, so a test can draw again straight away.
    void Clear(DWORD raw = 0) {
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) s.Put(x, y, raw);
    }
    // Ink: pixels that differ from raw value `bg`.
    int Ink(DWORD bg = 0) {
        int n = 0;
        for (DWORD v : s.Pixels()) n += v != bg;
        return n;
    }
};

// Full-width characters take two bytes each here, and the text calls count bytes: a length of 2 is
// one kana or kanji, and 3 is one of them plus a Latin letter.
std::string Sjis(const char* utf8) { return Utf8ToCp932(utf8); }

TEST(Text, FullWidthAdvancesAnEmAndHalfWidthHalfOfIt) {
    Font f(kGothic, -20);
    ASSERT_NE(f.font.GetSafeHandle(), nullptr);
    Canvas c(DF_BGRX32, 80, 30, f.font);
    SIZE sz;
    const std::string full = Sjis("あ"), half = "A";
    ASSERT_TRUE(GetTextExtentPoint32(c.hdc, full.c_str(), 2, &sz));
    EXPECT_EQ(sz.cx, 20);
    ASSERT_TRUE(GetTextExtentPoint32(c.hdc, "A", 1, &sz));
    EXPECT_EQ(sz.cx, 10);

    // Rendered: each character of a run lands where drawing it alone at the summed advance puts it.
    const std::string run = full + half + full;
    // The run is 5 bytes with advances 20, 10 and 20, so its parts start at x = 0, 20 and 30,
    // which is where the separate calls below draw them.
    TextOut(c.hdc, 0, 0, run.c_str(), static_cast<int>(run.size()));
    const auto together = c.s.Pixels();
    c.Clear();
    TextOut(c.hdc, 0, 0, full.c_str(), 2);
    TextOut(c.hdc, 20, 0, "A", 1);
    TextOut(c.hdc, 30, 0, full.c_str(), 2);
    EXPECT_EQ(c.s.Pixels(), together);
    // Without this, two blank canvases would compare equal and pass.
    EXPECT_GT(c.Ink(), 50);
}

TEST(Text, WithoutFontSmoothingGlyphsHaveHardEdgesAndWithItTheyAreBlended) {
    Font f(kGothic, -20);
    Canvas c(DF_BGRX32, 24, 24, f.font);
    const std::string ei = Sjis("永");
    // Pixels of white ink on black that are neither black nor white.
    auto blended = [&] {
        int n = 0;
        // The mask drops the top byte, which carries no colour in this format. White on black
        // leaves a pixel strictly between the two only where an edge was blended.
        for (DWORD v : c.s.Pixels()) n += (v & 0xFFFFFF) != 0 && (v & 0xFFFFFF) != 0xFFFFFF;
        return n;
    };
    TextOut(c.hdc, 0, 0, ei.c_str(), 2);
    EXPECT_GT(blended(), 10);
    // The setting takes no DC or font, yet the next draw through the same DC must already follow
    // it. The test turns it on again further down, so later tests do not inherit hard edges.
    SetFontSmoothing(FALSE);
    c.Clear();
    TextOut(c.hdc, 0, 0, ei.c_str(), 2);
    EXPECT_EQ(blended(), 0);
    // Shows that the zero count above comes from hard edges and not from an empty canvas.
    EXPECT_GT(c.Ink(), 30);
    // The glyph drawn smoothed before is not taken from the cache for the other setting.
    SetFontSmoothing(TRUE);
    c.Clear();
    TextOut(c.hdc, 0, 0, ei.c_str(), 2);
    EXPECT_GT(blended(), 10);
}

TEST(Text, MonospacedAndProportionalFacesMapToDifferentFonts) {
    Font gothic(kGothic, -20), pgothic(kPGothic, -20), mincho(kMincho, -20), other("NoSuchFace", -20);
    ASSERT_NE(pgothic.font.GetSafeHandle(), nullptr);
    ASSERT_NE(other.font.GetSafeHandle(), nullptr);  // falls back instead of failing
    Canvas c(DF_BGRX32, 10, 10, gothic.font);
    SIZE i, w;
    GetTextExtentPoint32(c.hdc, "i", 1, &i);
    GetTextExtentPoint32(c.hdc, "W", 1, &w);
    EXPECT_EQ(i.cx, w.cx);
    // Extents follow whichever font is selected, so the same canvas can measure the second face.
    SelectObject(c.hdc, pgothic.font);
    GetTextExtentPoint32(c.hdc, "i", 1, &i);
    GetTextExtentPoint32(c.hdc, "W", 1, &w);
    EXPECT_LT(i.cx, w.cx);

    // Gothic and Mincho draw the same character differently.
    const std::string ka = Sjis("永");
    Canvas a(DF_BGRX32, 24, 24, gothic.font), b(DF_BGRX32, 24, 24, mincho.font);
    TextOut(a.hdc, 0, 0, ka.c_str(), 2);
    TextOut(b.hdc, 0, 0, ka.c_str(), 2);
    EXPECT_NE(a.s.Pixels(), b.s.Pixels());
}

// Fonts made and deleted for every draw (the choice box, the save page) find their face still
// open, with the glyphs drawn so far; only the most recently asked-for faces stay.
TEST(Text, AFaceStaysOpenAfterItsLastFontIsDeleted) {
    const std::string file = FontFileForFace(kGothic.c_str());
    // Only a weak pointer is kept. The shared pointer returned by Get is gone after this
    // statement, so if the face is still alive, something other than the test holds it.
    const std::weak_ptr<FontInstance> face = FontInstance::Get(file, -31, false);
    ASSERT_FALSE(face.expired());
    EXPECT_EQ(FontInstance::Get(file, -31, false), face.lock());
    // Sixteen other sizes push it out.
    for (int height = -32; height > -48; --height) ASSERT_TRUE(FontInstance::Get(file, height, false));
    // Heights -32 down to -47 are the sixteen newer requests. The test holds none of the faces, so
    // being pushed out is enough to destroy this one.
    EXPECT_TRUE(face.expired());
}

TEST(Text, PositiveHeightIsTheCellAndMetricsAgreeWithExtents) {
    // The same number with opposite signs: -20 makes the em 20 px and the cell at least that tall,
    // while 20 makes the cell itself about 20 px.
    Font em(kGothic, -20), cell(kGothic, 20);
    Canvas c(DF_BGRX32, 4, 4, em.font);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(c.hdc, &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GE(tm.tmHeight, 20);
    SIZE sz;
    GetTextExtentPoint32(c.hdc, "A", 1, &sz);
    EXPECT_EQ(sz.cy, tm.tmHeight);
    SelectObject(c.hdc, cell.font);
    ASSERT_TRUE(GetTextMetrics(c.hdc, &tm));
    // One pixel of slack, because scaling a face to a given cell height involves rounding.
    EXPECT_NEAR(tm.tmHeight, 20, 1);
}

class TextFormats : public ::testing::TestWithParam<DisplayFormat> {};
// The generator puts the format's name in each test's name, so a failure shows which pixel format
// broke.
INSTANTIATE_TEST_SUITE_P(AllFormats, TextFormats, ::testing::ValuesIn(kAllFormats),
                         [](const auto& info) { return std::string(FormatName(info.param)); });

TEST_P(TextFormats, TransparentTextTouchesOnlyInkAndOpaqueFillsTheCell) {
    Font f(kGothic, -20);
    Canvas c(GetParam(), 60, 30, f.font);
    const std::string text = Sjis("字a");
    TextOut(c.hdc, 5, 3, text.c_str(), 3);
    // Serves as a mask: drawn in white on black, a zero pixel is one the glyphs did not touch. The
    // second draw must use the same position and text for the mask to fit.
    const auto ink = c.s.Pixels();  // non-zero where the glyphs cover

    // A pattern instead of a flat colour, so that a stray write is unlikely to match what was
    // there before.
    c.s.FillPattern();
    const auto pattern = c.s.Pixels();
    TextOut(c.hdc, 5, 3, text.c_str(), 3);
    const auto drawn = c.s.Pixels();
    int changed = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (ink[i] == 0) {
            EXPECT_EQ(drawn[i], pattern[i]) << i;
        }
        changed += drawn[i] != pattern[i];
    }
    EXPECT_GT(changed, 20);

    // Opaque: the cell (advance x height) takes the background colour, nothing outside changes.
    c.s.FillPattern();
    SetBkMode(c.hdc, OPAQUE);
    SetBkColor(c.hdc, RGB(0, 0, 255));
    SetTextColor(c.hdc, RGB(255, 0, 0));
    TextOut(c.hdc, 5, 3, text.c_str(), 3);
    SIZE sz;
    GetTextExtentPoint32(c.hdc, text.c_str(), 3, &sz);
    // Converted to the surface's format, because the comparison below is made on raw pixels.
    const DWORD blue = c.s.fmt.FromColor(RGB(0, 0, 255));
    int bg = 0;
    for (int y = 0; y < c.s.height; ++y)
        for (int x = 0; x < c.s.width; ++x) {
            // The cell is half-open on the right and bottom. The text advances 20 + 10 = 30 px, so
            // it covers x from 5 to 34.
            const bool inCell = x >= 5 && x < 5 + sz.cx && y >= 3 && y < 3 + sz.cy;
            if (!inCell) {
                EXPECT_EQ(c.s.Raw(x, y), c.s.Pattern(x, y));
            } else {
                bg += c.s.Raw(x, y) == blue;
            }
        }
    // Glyph pixels inside the cell are not pure blue, so only a majority of background is
    // required.
    EXPECT_GT(bg, sz.cx * sz.cy / 2);
    EXPECT_TRUE(c.s.GuardsIntact());
}

TEST_P(TextFormats, TextAtTheEdgesIsClippedToTheTarget) {
    Font f(kGothic, -20);
    Canvas c(GetParam(), 16, 16, f.font);
    const std::string text = Sjis("全角テキスト");
    // The text is 120 px wide on a 16 px target. The first position overhangs on all sides but the
    // bottom at least leaves rows to draw, the second runs off right and bottom, and the third
    // ends far to the left. The last is 15 below the largest int, so adding the text width in 32
    // bits would overflow.
    for (auto [x, y] : {std::pair{-15, -15}, std::pair{10, 10}, std::pair{-100000, 5}, std::pair{0x7FFFFFF0, 0x7FFFFFF0}})
        TextOut(c.hdc, x, y, text.c_str(), static_cast<int>(text.size()));
    RECT r{8, 8, 100, 100};
    // DT_NOCLIP lifts the clip to the rectangle, which itself reaches past the surface, so the
    // surface's own bounds are all that limits the drawing.
    DrawText(c.hdc, text.c_str(), -1, &r, DT_NOCLIP | DT_WORDBREAK);
    EXPECT_GT(c.Ink(), 0);
    EXPECT_TRUE(c.s.GuardsIntact());
}

TEST(Text, UndecodableBytesDrawASubstituteAndTheTextGoesOn) {
    Font f(kGothic, -20);
    Canvas c(DF_BGRX32, 80, 24, f.font);
    // advanceBefore is the x where the trailing "A" must start. A substitute takes 20 px; in the
    // second case the space after the bad lead byte survives as its own 10 px character, which
    // gives 30.
    struct Case { std::string bytes; int advanceBefore; };
    // An unassigned pair, a lead byte with a bad trail, a lead byte at the very end.
    for (const Case& k : {Case{"\x85\x40", 20}, Case{"\x81 ", 20 + 10}, Case{"\xFF", 20}}) {
        c.Clear();
        // Joined at run time because A is a hex digit: written in the same literal right after an
        // escape such as \xFF, it would be read as part of that escape.
        const std::string text = k.bytes + "A";
        TextOut(c.hdc, 0, 0, text.c_str(), static_cast<int>(text.size()));
        const auto drawn = c.s.Pixels();
        c.Clear();
        TextOut(c.hdc, k.advanceBefore, 0, "A", 1);
        // The trailing "A" is where it belongs, and the substitute left ink before it.
        int before = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 80; ++x) {
                if (x >= k.advanceBefore) {
                    // From the "A" onwards the picture must match the "A" drawn alone; Pixels() is
                    // indexed row by row with the canvas width of 80.
                    EXPECT_EQ(drawn[y * 80 + x], c.s.Raw(x, y)) << x << "," << y;
                } else {
                    before += drawn[y * 80 + x] != 0;
                }
            }
        EXPECT_GT(before, 10);
    }
    // A lone lead byte at the end of a measured string counts as one substitute.
    SIZE sz;
    GetTextExtentPoint32(c.hdc, "A\x82", 2, &sz);
    EXPECT_EQ(sz.cx, 30);
}

TEST(Text, BoldFromWeight600KeepsAdvancesAndAddsInk) {
    // 599 and 600 (FW_SEMIBOLD) sit on either side of the threshold, so this pins where bold
    // starts.
    Font normal(kGothic, -20, FW_NORMAL), semi(kGothic, -20, 599), bold(kGothic, -20, FW_SEMIBOLD);
    const std::string text = Sjis("太字");
    auto inkOf = [&](HFONT font) {
        // A fresh canvas for each weight, so no ink carries over from one count to the next.
        Canvas c(DF_BGRX32, 50, 26, font);
        SIZE sz;
        GetTextExtentPoint32(c.hdc, text.c_str(), 4, &sz);
        EXPECT_EQ(sz.cx, 40);
        TextOut(c.hdc, 2, 2, text.c_str(), 4);
        return c.Ink();
    };
    const int n = inkOf(normal.font), s = inkOf(semi.font), b = inkOf(bold.font);
    EXPECT_EQ(n, s);
    // Bold must add more than a fifth: 200 inked pixels at normal weight would need at least 241.
    EXPECT_GT(b, n + n / 5);
}

TEST(Text, DrawTextMeasuresWrapsAndAligns) {
    Font f(kGothic, -20);
    Canvas c(DF_BGRX32, 120, 90, f.font);
    TEXTMETRIC tm;
    GetTextMetrics(c.hdc, &tm);
    const int h = tm.tmHeight;
    // width is the rectangle's width going in, which matters for wrapping; wantW and wantH are the
    // size expected back.
    struct Case { std::string text; UINT fmt; LONG width; LONG wantW, wantH; };
    // Latin letters are 10 px wide and kana 20. At width 45 two kana fit per line, so five need 3
    // lines of 40 px. "ab cd" takes 50 of 55 px and "ef" wraps. "a&&b&c" shows as "a&bc", 40 px,
    // since a doubled marker gives one ampersand and a single one takes no room. With
    // DT_SINGLELINE the line breaks add no width, leaving six letters at 60 px.
    const Case cases[] = {
        {"AB", DT_CALCRECT, 0, 20, h},
        {"", DT_CALCRECT, 0, 0, h},
        {"AB\r\nC\nDEF", DT_CALCRECT, 0, 30, 3 * h},
        {"AB\r\nC\nDEF", DT_CALCRECT | DT_SINGLELINE, 0, 60, h},
        {Sjis("あいうえお"), DT_CALCRECT | DT_WORDBREAK, 45, 40, 3 * h},
        {"ab cd ef", DT_CALCRECT | DT_WORDBREAK, 55, 50, 2 * h},
        {"abcdefgh", DT_CALCRECT | DT_WORDBREAK, 35, 30, 3 * h},  // a word too long is split
        {"a&&b&c", DT_CALCRECT, 0, 40, h},
        {"a&&b&c", DT_CALCRECT | DT_NOPREFIX, 0, 60, h},
        {"&" + Sjis("あ") + "&", DT_CALCRECT, 0, 20, h},  // the pair after a marker stays whole
    };
    for (const Case& k : cases) {
        RECT r{5, 7, 5 + k.width, 7};
        EXPECT_EQ(DrawText(c.hdc, k.text.c_str(), -1, &r, k.fmt), k.wantH) << k.text;
        EXPECT_EQ(r.right - r.left, k.wantW) << k.text;
        EXPECT_EQ(r.bottom - r.top, k.wantH) << k.text;
        EXPECT_EQ(c.Ink(), 0);  // measuring draws nothing
    }

    // Centred in both directions lands where TextOut at the computed spot draws.
    RECT box{0, 0, 100, 60};
    DrawText(c.hdc, "AB", 2, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const auto centred = c.s.Pixels();
    c.Clear();
    // "AB" is 20 px wide, so centring in 100 px gives x = (100 - 20) / 2 = 40.
    TextOut(c.hdc, 40, (60 - h) / 2, "AB", 2);
    EXPECT_EQ(c.s.Pixels(), centred);

    // Clipped to the rectangle unless DT_NOCLIP.
    c.Clear();
    RECT small{0, 0, 15, 10};
    DrawText(c.hdc, "WW", 2, &small, DT_SINGLELINE);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            if (x >= 15 || y >= 10) {
                EXPECT_EQ(c.s.Raw(x, y), 0u);
            }
    c.Clear();
    DrawText(c.hdc, "WW", 2, &small, DT_SINGLELINE | DT_NOCLIP);
    c.s.Put(0, 0, 0);
    int outside = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 15; x < 120; ++x) outside += c.s.Raw(x, y) != 0;
    // The second "W" spans x from 10 to 20, so part of it lies past the rectangle's right edge at
    // 15.
    EXPECT_GT(outside, 0);
}

TEST(Text, ExtTextOutOpaqueFillsItsRectangle) {
    Font f(kGothic, -20);
    Canvas c(DF_RGB565, 20, 20, f.font);
    SetBkColor(c.hdc, RGB(255, 0, 0));
    RECT r{2, 3, 12, 9};
    // The text is empty and the canvas's background mode is TRANSPARENT, so the fill comes from
    // ETO_OPAQUE alone. Columns 2 to 11 and rows 3 to 8 turn red, 0xF800 in RGB565.
    ASSERT_TRUE(ExtTextOut(c.hdc, 0, 0, ETO_OPAQUE, &r, "", 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(c.s.Raw(x, y), (x >= 2 && x < 12 && y >= 3 && y < 9) ? 0xF800u : 0u);
    EXPECT_FALSE(ExtTextOut(c.hdc, 0, 0, ETO_OPAQUE, nullptr, "", 0));
}

// Writes the surface as an 8-bit RGB PNG. If the file cannot be opened, the ASSERT returns from
// this helper only, and the calling test carries on.
void WritePng(const std::string& path, GuardedSurface& s) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, fp);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One buffer of three bytes per pixel, refilled for each row; without interlacing a single
    // pass from top to bottom is enough.
    std::vector<BYTE> row(static_cast<size_t>(s.width) * 3);
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const COLORREF cr = s.Color(x, y);
            row[x * 3] = static_cast<BYTE>(GetRValue(cr));
            row[x * 3 + 1] = static_cast<BYTE>(GetGValue(cr));
            row[x * 3 + 2] = static_cast<BYTE>(GetBValue(cr));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
}

// FNV-1a over the colours, row by row.
std::uint64_t Checksum(GuardedSurface& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // Hashes the converted colour, not the raw pixel, so bits that carry no colour do not
            // affect the result.
            const COLORREF cr = s.Color(x, y);
            for (int k = 0; k < 3; ++k) {
                // COLORREF keeps red in its low byte, so the order is red, green, blue.
                h ^= (cr >> (8 * k)) & 0xFF;
                h *= 1099511628211ull;
            }
        }
    return h;
}

// A message line at the game's sizes: ruby (10 px) over the 30 px message font, a bold 20 px
// caption, shadowed as the typewriter draws it. The PNG lands in the build folder for a look.
TEST(Text, SampleSentenceRendersAsPinned) {
    Font message(kGothic, -30), ruby(kGothic, -10), caption(kGothic, -20, FW_HEAVY), mincho(kMincho, -30);
    Canvas c(DF_BGRX32, 400, 150, message.font);
    DDBLTFX fx;
    fx.dwFillColor = c.s.fmt.FromColor(RGB(40, 48, 96));
    // DirectDraw keeps a surface busy while a DC on it is out, so the DC is released around the
    // colour fill. The new one is stored in c.hdc, where the Canvas destructor looks for it, and
    // font, mode and colour are set again.
    c.s.surface->ReleaseDC(c.hdc);
    c.s.surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    c.s.surface->GetDC(&c.hdc);
    SelectObject(c.hdc, caption.font);
    SetBkMode(c.hdc, TRANSPARENT);
    SetTextColor(c.hdc, RGB(255, 220, 120));
    const std::string title = Sjis("第一章　はじまり");
    TextOut(c.hdc, 10, 6, title.c_str(), static_cast<int>(title.size()));

    const std::string line = Sjis("今日は晴天なり。Tessel 1.0");
    // The near-black shadow is drawn first, one pixel right and down, and the white text over it.
    // In the other order the shadow would cover the text.
    for (auto [dx, cr] : {std::pair{1, RGB(3, 3, 3)}, std::pair{0, RGB(255, 255, 255)}}) {
        SelectObject(c.hdc, message.font);
        SetTextColor(c.hdc, cr);
        RECT r{10 + dx, 50 + dx, 400, 100};
        DrawText(c.hdc, line.c_str(), -1, &r, DT_NOCLIP | DT_SINGLELINE);
    }
    SelectObject(c.hdc, ruby.font);
    const std::string kana = Sjis("きょう");
    TextOut(c.hdc, 15, 38, kana.c_str(), static_cast<int>(kana.size()));
    const std::string tenki = Sjis("せいてん");
    TextOut(c.hdc, 100, 38, tenki.c_str(), static_cast<int>(tenki.size()));
    SelectObject(c.hdc, mincho.font);
    SetTextColor(c.hdc, RGB(160, 255, 160));
    // The undecodable pair in the middle brings the substitute glyph into the pinned picture.
    const std::string m = Sjis("明朝体の行と") + "\x85\x40" + Sjis("の代わり");
    TextOut(c.hdc, 10, 100, m.c_str(), static_cast<int>(m.size()));

    // Written before the checksum is compared, so a rendering that fails the check can still be
    // looked at.
    if (const char* dir = std::getenv("TESSEL_BINARY_DIR")) WritePng(std::string(dir) + "/gfx_text_sample.png", c.s);
    EXPECT_EQ(Checksum(c.s), 735950108302944754ull);  // looked at by eye in gfx_text_sample.png
}

}  // namespace
