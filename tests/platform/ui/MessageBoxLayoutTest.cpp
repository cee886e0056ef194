/*
 * Checks message boxes in two stages. The layout tests use a fixed text measure, so their results
 * do not depend on a font, and look at buttons, lines and wrapping. The painter tests pass a
 * layout on to PaintMessageBox with the real box font and inspect the returned pixels, which run
 * row by row at the layout's width.
 */
#include <gtest/gtest.h>

#include "platform/ui/MessageBoxLayout.h"
#include "platform/ui/MessageBoxPainter.h"

namespace tessel::test {
namespace {

// Six pixels per byte, so a double-byte character is 12 wide, twice an ASCII one.
SIZE FixedMeasure(const std::string& s) { return SIZE{static_cast<LONG>(s.size() * 6), 12}; }

MessageBoxRequest Box(const char* text, UINT type) { return MessageBoxRequest{kAppTitle, text, type}; }

TEST(MessageBoxLayout, ButtonsAndEscapeFollowTheType) {
    struct Case { UINT type; std::vector<int> ids; int cancel; };
    // A yes/no box has no answer for Escape, which CancelAnswer reports as 0.
    for (const Case& c : {Case{MB_OK, {IDOK}, IDOK}, Case{MB_OKCANCEL, {IDOK, IDCANCEL}, IDCANCEL},
                          Case{MB_YESNO | MB_ICONERROR, {IDYES, IDNO}, 0}}) {
        SCOPED_TRACE(c.type);
        const BoxLayout l = LayoutMessageBox(Box("text", c.type), FixedMeasure);
        std::vector<int> ids;
        for (auto& b : l.buttons) {
            ids.push_back(b.id);
            EXPECT_GE(b.rect.left, 0);
            EXPECT_LE(b.rect.right, l.size.cx);
            EXPECT_LE(b.rect.bottom, l.size.cy);
            // The middle of each button must hit that same button, which would fail if two
            // overlapped there.
            const POINT centre{(b.rect.left + b.rect.right) / 2, (b.rect.top + b.rect.bottom) / 2};
            ASSERT_NE(ButtonAt(l, centre), nullptr);
            EXPECT_EQ(ButtonAt(l, centre)->id, b.id);
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(CancelAnswer(c.type), c.cancel);
        // The icon rectangle is empty exactly when the type is not MB_ICONERROR.
        EXPECT_EQ(IsRectEmpty(&l.icon), (c.type & MB_ICONMASK) != MB_ICONERROR);
    }
}

TEST(MessageBoxLayout, LinesSplitOnNewlinesWithDoubleByteCharactersKeptWhole) {
    // "表\n示" where the trail byte of 表 (0x95 0x5C) is a backslash.
    const BoxLayout l = LayoutMessageBox(Box("\x95\x5c\n\x8e\xa6\r\nlast", MB_OK), FixedMeasure);
    // The second break is a carriage return and newline pair; it must end one line and leave no
    // stray byte on it.
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[0], "\x95\x5c");
    EXPECT_EQ(l.lines[1], "\x8e\xa6");
    EXPECT_EQ(l.lines[2], "last");
}

TEST(MessageBoxLayout, LongLinesWrapBetweenCharactersAndLoseNothing) {
    // 150 double-byte characters (12 px each at the fixed measure) and an ASCII tail.
    std::string text;
    // 150 * 12 = 1800 pixels, far over the 640 limit, so the text has to wrap.
    for (int i = 0; i < 150; ++i) text += "\x95\x5c";
    text += "tail";
    for (UINT icon : {0u, static_cast<UINT>(MB_ICONERROR)}) {
        const BoxLayout l = LayoutMessageBox(Box(text.c_str(), MB_OK | icon), FixedMeasure);
        EXPECT_LE(l.size.cx, 640);
        ASSERT_GT(l.lines.size(), 1u);
        std::string joined;
        for (const auto& line : l.lines) {
            // Counted from the text origin, because an icon leaves less room for each line.
            EXPECT_LE(l.textOrigin.x + FixedMeasure(line).cx, l.size.cx);
            joined += line;
        }
        EXPECT_EQ(joined, text);
        // Every line but the last holds whole double-byte characters only.
        for (size_t i = 0; i + 1 < l.lines.size(); ++i) EXPECT_EQ(l.lines[i].size() % 2, 0u) << "split inside a character";
    }
}

TEST(MessageBoxPainter, ErrorIconIsDrawnOnlyForErrorBoxes) {
    auto font = CreateBoxFont();
    for (UINT icon : {0u, static_cast<UINT>(MB_ICONERROR)}) {
        const BoxLayout l = LayoutMessageBox(Box("a", MB_OK | icon), FixedMeasure);
        const auto px = PaintMessageBox(l, BoxPaintState{}, *font);
        ASSERT_EQ(px.size(), static_cast<size_t>(l.size.cx * l.size.cy));
        const int x = 16 + 16, y = 16 + 6;  // inside the icon, off its cross
        // Checks both ways: the icon colour must be there with the icon and absent without it.
        EXPECT_EQ(px[y * l.size.cx + x] == 0xE81123u, icon != 0);
    }
}

TEST(MessageBoxPainter, JapaneseTextAndButtonLabelsAreDrawnDark) {
    auto font = CreateBoxFont();
    // "タイトルに戻ります。" on the first line.
    const MessageBoxRequest r = Box("\x83\x5e\x83\x43\x83\x67\x83\x8b\x82\xc9\x96\xdf\x82\xe8\x82\xdc\x82\xb7\x81\x42", MB_OKCANCEL);
    // Measured with the font that paints, so the layout fits the drawn glyphs.
    const BoxLayout l = LayoutMessageBox(r, [&](const std::string& s) { return font->Measure(s); });
    EXPECT_GT(l.size.cx, 10 * 10);  // ten full-width characters
    const auto px = PaintMessageBox(l, BoxPaintState{}, *font);
    // Counts pixels whose low byte is under 0x60, which is enough to tell dark glyphs from a light
    // background.
    auto darkIn = [&](const RECT& area) {
        int dark = 0;
        for (LONG y = area.top; y < area.bottom; ++y)
            for (LONG x = area.left; x < area.right; ++x)
                if ((px[y * l.size.cx + x] & 0xFF) < 0x60) ++dark;
        return dark;
    };
    const RECT text{l.textOrigin.x, l.textOrigin.y, l.size.cx, l.textOrigin.y + l.lineHeight};
    EXPECT_GT(darkIn(text), 40);
    // Three pixels in from each side, so the button's border does not count as text.
    const RECT inner{l.buttons[1].rect.left + 3, l.buttons[1].rect.top + 3, l.buttons[1].rect.right - 3,
                     l.buttons[1].rect.bottom - 3};
    EXPECT_GT(darkIn(inner), 20);  // "キャンセル"
}

}  // namespace
}  // namespace tessel::test
