// The typewriter in both layouts against a recording canvas: positions, line-end hanging, the
// end-of-line flag, rubies, dirty rectangles and novel cells.
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "text/LineEndRules.h"
#include "text/MessageParser.h"
#include "text/TextLayout.h"
#include "text/TextPart.h"
#include "text/Typewriter.h"

namespace {

using tessel::test::DrawCall;
using tessel::test::RecordingCanvas;
using tessel::test::Sjis;
using tessel::test::Utf8;

// In the window layout this whole size comes back as the dirty rectangle. Novel cells do not
// follow it: their expected numbers come from an area of 560 by 400 pixels that starts at (40,
// 40).
constexpr SIZE kMsgWnd{600, 130};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Starts typing a piece written with ruby annotations.
void StartPiece(CTextPart& t, const std::string& utf8) {
    // The annotations have the form 'base'ruby', and the text holds the base characters alone, so
    // column counts in the tests leave the ruby out. Conversion to Shift-JIS comes first, as the
    // typewriter works on those bytes.
    RubyRun run = ResolveRuby(Sjis(utf8));
    TextPiece piece;
    piece.strText = run.strText;
    piece.apRuby = std::move(run.apRuby);
    StartTypingPiece(t, std::move(piece));
}

// Types a whole piece written with ruby annotations; returns the steps.
std::vector<TypedChars> TypePiece(CTextPart& t, RecordingCanvas& canvas, const std::string& utf8) {
    StartPiece(t, utf8);
    std::vector<TypedChars> steps;
    // The bound keeps a typewriter that never reports its end from hanging the test run. One step
    // may type two characters, so the number of steps can be smaller than the number of
    // characters.
    for (int guard = 0; guard < 1000; ++guard) {
        steps.push_back(TypeMessageChar(t, kMsgWnd, canvas));
        if (steps.back().bFinished) break;
    }
    return steps;
}

// "x,y:text" of the characters drawn in the text colour (the shadow calls are checked apart).
std::vector<std::string> TextCalls(const RecordingCanvas& canvas, TextFont font = TextFont::Layout) {
    std::vector<std::string> out;
    // Calls are told apart by colour and font, not by kind, so both the window layout's and the
    // novel mode's drawing calls pass. A test must therefore not give the text the shadow's
    // colour, or its calls would vanish here.
    for (const DrawCall& c : canvas.calls)
        if (c.font == font && c.cr != kTextShadowColor)
            out.push_back(std::to_string(c.x) + "," + std::to_string(c.y) + ":" + Utf8(c.bytes));
    return out;
}

// A missing call turns into a text that matches no expectation, so a case with too few calls fails
// with its name and the other cases still run.
std::string At(const std::vector<std::string>& calls, size_t i) { return i < calls.size() ? calls[i] : "(none)"; }

TEST(Typewriter, EveryCharacterHasItsShadowFirst) {
    CTextPart t;
    t.m_crText = 0x123456;
    RecordingCanvas canvas;
    TypePiece(t, canvas, "あい");
    // Two characters give two calls each, shadow then text, so the texts are at indexes 1 and 3.
    // The shadow lies one pixel right of and below its text; drawn second, it would cover part of
    // it.
    ASSERT_EQ(canvas.calls.size(), 4u);
    const DrawCall& shadow = canvas.calls[0];
    const DrawCall& text = canvas.calls[1];
    EXPECT_EQ(shadow.kind, DrawCall::textOut);
    EXPECT_EQ(shadow.cr, kTextShadowColor);
    EXPECT_EQ(shadow.x, 59);
    EXPECT_EQ(shadow.y, 18);
    EXPECT_EQ(text.cr, 0x123456u);
    EXPECT_EQ(text.x, 58);
    EXPECT_EQ(text.y, 17);
    EXPECT_EQ(text.bytes, Sjis("あ"));
    // The second character starts one column further on: 58 + 19 = 77.
    EXPECT_EQ(canvas.calls[3].x, 77);
}

// Line ends in the window layout (24 columns) and in novel mode, with what a new-line piece
// after the run then does.
TEST(Typewriter, LineEndsHangClosingCharacters) {
    const struct {
        const char* name;
        BOOL bNovel;
        std::string piece;
        size_t nCall;           // a text call to look at
        std::string call;       // "x,y:text"
        int line, col;          // after the piece
        BOOL bJustWrapped;
        int lineAfterNewLine;   // after a new-line piece
    } cases[] = {
        {"full stop hangs", FALSE, Repeat("あ", 23) + "い。う", 23, "495,17:い。", 1, 1, FALSE, 2},
        {"next line after a hang", FALSE, Repeat("あ", 23) + "い。う", 24, "58,46:う", 1, 1, FALSE, 2},
        {"two closers do not hang", FALSE, Repeat("あ", 23) + "い。」う", 23, "495,17:い", 1, 3, FALSE, 2},
        {"the closers start the line", FALSE, Repeat("あ", 23) + "い。」う", 24, "58,46:。", 1, 3, FALSE, 2},
        {"a closer ending the piece hangs", FALSE, Repeat("あ", 23) + "い」", 23, "495,17:い」", 1, 0, TRUE, 1},
        {"a full line", FALSE, Repeat("あ", 24), 23, "495,17:あ", 1, 0, TRUE, 1},
        {"a line part-filled", FALSE, Repeat("あ", 5), 4, "134,17:あ", 0, 5, FALSE, 1},
        {"novel full stop hangs", TRUE, Repeat("あ", 39) + "い。", 39, "578,35:い。", 1, 0, TRUE, 1},
    };
    for (const auto& c : cases) {
        CTextPart t;
        t.m_bNovelMode = c.bNovel;
        RecordingCanvas canvas;
        TypePiece(t, canvas, c.piece);
        EXPECT_EQ(At(TextCalls(canvas), c.nCall), c.call) << c.name;
        EXPECT_EQ(t.m_nTextLine, c.line) << c.name;
        EXPECT_EQ(t.m_nTextColumn, c.col) << c.name;
        EXPECT_EQ(t.m_bJustWrapped, c.bJustWrapped) << c.name;
        // A line that has just filled up has already moved on, so the new line only clears the
        // flag and the line number stays at 1. Without the flag a full line followed by a line
        // break would leave a blank line.
        NewTextLine(t);
        EXPECT_EQ(t.m_nTextLine, c.lineAfterNewLine) << c.name;
        EXPECT_EQ(t.m_nTextColumn, 0) << c.name;
        EXPECT_FALSE(t.m_bJustWrapped) << c.name;
    }
}

// Rubies: in the window layout a ruby comes with the character before its last base character
// (with the first when it starts the piece); in novel mode with its last base character.
TEST(Typewriter, RubiesAreDrawnOverTheirBase) {
    const struct {
        const char* name;
        BOOL bNovel;
        std::string piece;
        int nDrawnAt;                  // the call (character index) that draws the ruby
        std::vector<std::string> ruby; // the ruby characters drawn
    } cases[] = {
        {"window, one base character", FALSE, "あいう'え'るび'お", 2, {"114,6:る", "124,6:び"}},
        {"window, one base character first", FALSE, "'え'るび'お", 0, {"57,6:る", "67,6:び"}},
        {"window, two base characters", FALSE, "'漢字'かん'の", 0, {"62,6:か", "81,6:ん"}},
        {"window, three base characters", FALSE, "'春夏秋'しゅう'の", 1, {"62,6:し", "81,6:ゅ", "100,6:う"}},
        {"novel, one base character", TRUE, "あいう'え'るび'お", 3, {"79,23:る", "89,23:び"}},
        {"novel, two base characters", TRUE, "'漢字'かん'の", 1, {"42,23:か", "56,23:ん"}},
        {"novel, three base characters", TRUE, "'春夏秋'しゅう'の", 2, {"42,23:し", "56,23:ゅ", "70,23:う"}},
    };
    for (const auto& c : cases) {
        CTextPart t;
        t.m_bNovelMode = c.bNovel;
        RecordingCanvas canvas;
        StartPiece(t, c.piece);
        int drawnAt = -1;
        // Ten steps are more than the longest piece here needs. Comparing the call count before
        // and after each step tells which step drew the ruby first.
        for (int i = 0; i < 10; ++i) {
            const size_t before = canvas.calls.size();
            const TypedChars step = TypeMessageChar(t, kMsgWnd, canvas);
            for (size_t k = before; k < canvas.calls.size(); ++k)
                if (canvas.calls[k].font == TextFont::Ruby && drawnAt < 0) drawnAt = i;
            if (step.bFinished) break;
        }
        EXPECT_EQ(drawnAt, c.nDrawnAt) << c.name;
        EXPECT_EQ(TextCalls(canvas, TextFont::Ruby), c.ruby) << c.name;
        // Once a ruby is drawn its slot must be empty again, or a later character could draw it a
        // second time.
        for (const auto& slot : t.m_apCurRuby) EXPECT_EQ(slot, nullptr) << c.name;
    }
}

// Novel mode, a hung pair whose second character ends a ruby: the pair's call draws it.
TEST(Typewriter, AHungPairDrawsTheRubyOfEitherCharacter) {
    CTextPart t;
    t.m_bNovelMode = TRUE;
    t.m_nNovelCols = 20;
    // With 20 columns each cell is 560 / 20 = 28 pixels wide. Starting at column 18 puts the
    // second character in the last column, 19, where the closer after it hangs.
    t.m_nTextColumn = 18;
    RecordingCanvas canvas(SIZE{20, 20});
    StartPiece(t, "あい'」'かぎ'う");
    TypeMessageChar(t, kMsgWnd, canvas);
    EXPECT_TRUE(TextCalls(canvas, TextFont::Ruby).empty());
    const TypedChars pair = TypeMessageChar(t, kMsgWnd, canvas);
    EXPECT_EQ(pair.nChars, 2);
    // The ruby spans the hung character's cell, right of the last column.
    EXPECT_EQ(TextCalls(canvas, TextFont::Ruby), (std::vector<std::string>{"602,28:か", "616,28:ぎ"}));
    // The dirty rectangle covers both cells of the pair, 572 to 628, although the grid itself ends
    // at 600.
    EXPECT_EQ(pair.rcDirty.left, 19 * 28 + 40);
    EXPECT_EQ(pair.rcDirty.right, 19 * 28 + 40 + 56);
}

TEST(Typewriter, NovelCellsFollowTheGrid) {
    const struct {
        int cols, rows;
        int line, col;
        std::string call;
        RECT dirty;
    } cases[] = {
        {40, 20, 0, 0, "37,40:あ", {40, 40, 54, 60}},
        {40, 20, 3, 7, "135,100:あ", {138, 100, 152, 120}},
        {20, 10, 0, 0, "44,50:あ", {40, 40, 68, 80}},
        {20, 10, 2, 19, "576,130:あ", {572, 120, 600, 160}},
        // Grid values of 0 and below count as 1.
        {0, -3, 0, 0, "310,230:あ", {40, 40, 600, 440}},
    };
    for (const auto& c : cases) {
        CTextPart t;
        t.m_bNovelMode = TRUE;
        // With the flag left set, the first step would report the whole screen instead of the one
        // cell.
        t.m_bFullTextRedraw = FALSE;
        t.m_nNovelCols = c.cols;
        t.m_nNovelRows = c.rows;
        t.m_nTextLine = c.line;
        t.m_nTextColumn = c.col;
        RecordingCanvas canvas(SIZE{20, 20});
        const auto steps = TypePiece(t, canvas, "あ");
        EXPECT_EQ(At(TextCalls(canvas), 0), c.call) << c.cols << "x" << c.rows;
        EXPECT_EQ(canvas.calls.at(0).kind, DrawCall::textBox);
        EXPECT_EQ(steps.at(0).rcDirty, c.dirty) << c.cols << "x" << c.rows;
    }
}

// The window layout reports its whole window, while novel mode reports the full screen once and
// then only the typed cell: column 1 spans 40 + 14 = 54 to 68. A new page sets the flag again, so
// the next step covers everything.
TEST(Typewriter, DirtyRectanglesAndTheFullRedrawFlag) {
    CTextPart t;
    RecordingCanvas canvas;
    EXPECT_EQ(TypePiece(t, canvas, "あ").at(0).rcDirty, (RECT{0, 0, 600, 130}));
    EXPECT_FALSE(t.m_bFullTextRedraw);

    CTextPart n;
    n.m_bNovelMode = TRUE;
    const auto steps = TypePiece(n, canvas, "あい");
    EXPECT_EQ(steps.at(0).rcDirty, (RECT{0, 0, 640, 480}));
    EXPECT_EQ(steps.at(1).rcDirty, (RECT{54, 40, 68, 60}));
    NewTextPage(n);
    EXPECT_TRUE(n.m_bFullTextRedraw);
    EXPECT_EQ(n.m_nTextLine, 0);
    EXPECT_EQ(n.m_nTextColumn, 0);
}

// Pieces of odd byte counts (ASCII, half-width kana) and empty ones never read past the text.
TEST(Typewriter, OddAndEmptyPiecesStayInsideTheText) {
    CTextPart t;
    RecordingCanvas canvas;
    TypePiece(t, canvas, "abc");
    EXPECT_EQ(TextCalls(canvas), (std::vector<std::string>{"58,17:ab", "77,17:c"}));

    CTextPart edge;
    // Column 23 is the last one, where a step looks beyond its own character for a closer to hang.
    // What follows here is no closer, so the step types one character and the rest takes a second
    // step.
    edge.m_nTextColumn = 23;
    RecordingCanvas c2;
    const auto steps = TypePiece(edge, c2, "xy" + Sjis("。").substr(0, 1));
    EXPECT_EQ(steps.at(0).nChars, 1);
    EXPECT_EQ(steps.size(), 2u);

    CTextPart empty;
    RecordingCanvas c3;
    // This is an annotation with neither base nor ruby, so the first step has to finish without
    // drawing and leave no ruby waiting.
    StartPiece(empty, "'''");
    const TypedChars step = TypeMessageChar(empty, kMsgWnd, c3);
    EXPECT_TRUE(step.bFinished);
    EXPECT_EQ(step.nChars, 0);
    EXPECT_TRUE(c3.calls.empty());
    EXPECT_EQ(empty.m_apCurRuby[0], nullptr);
}

// Each ruby character gets an equal share of the span, but no less than the minimum pitch, and the
// row is centred. Three characters over 19 pixels would get 6 each, so they stand 10 apart and
// begin at 94, left of the base. A single one sits in the middle, and an empty ruby draws nothing.
TEST(DrawRuby, SpreadsTheRubyOverItsSpan) {
    const struct {
        std::string ruby;
        RECT base;
        std::vector<int> xs;
    } cases[] = {
        {"あいう", {100, 89, 119, 100}, {94, 104, 114}},
        {"あ", {100, 89, 176, 100}, {133}},
        {"a", {100, 89, 119, 100}, {104}},
        {"", {100, 89, 119, 100}, {}},
    };
    for (const auto& c : cases) {
        RecordingCanvas canvas;
        DrawRuby(canvas, Sjis(c.ruby), c.base, kRubyMinPitch);
        std::vector<int> xs;
        for (const DrawCall& call : canvas.calls) {
            xs.push_back(call.x);
            EXPECT_EQ(call.y, 89);
        }
        EXPECT_EQ(xs, c.xs) << c.ruby;
    }
}

TEST(LineEndRules, TheFifteenClosersAndTheNineOpeners) {
    const std::string closers = Sjis("、。，．？！）〕］｝〉》」』】");
    const std::string openers = Sjis("（〔［｛〈《「『【");
    // Fifteen characters of two bytes each; the loops below step by two and rely on this.
    ASSERT_EQ(closers.size(), 30u);
    for (size_t i = 0; i < closers.size(); i += 2) {
        EXPECT_EQ(IsNoLineStartChar(closers.substr(i, 2)), 1) << i;
        EXPECT_EQ(IsNoLineEndChar(closers.substr(i, 2)), 0) << i;
    }
    for (size_t i = 0; i < openers.size(); i += 2) {
        EXPECT_EQ(IsNoLineEndChar(openers.substr(i, 2)), 1) << i;
        EXPECT_EQ(IsNoLineStartChar(openers.substr(i, 2)), 0) << i;
    }
    EXPECT_EQ(IsNoLineStartChar(Sjis("あ")), 0);
    // Only exactly one whole character can match: half of one, one and a half, and empty text all
    // give 0.
    EXPECT_EQ(IsNoLineStartChar(closers.substr(0, 1)), 0);
    EXPECT_EQ(IsNoLineStartChar(closers.substr(0, 3)), 0);
    EXPECT_EQ(IsNoLineStartChar(""), 0);
}

// The table has the settings 0 to 3. A value below takes the first entry and one above takes the
// last, so -1 gives 0 and 9 gives 50.
TEST(TypewriterDelay, SpeedSettingsClampToTheTable) {
    EXPECT_EQ(TypewriterDelay(0), 0);
    EXPECT_EQ(TypewriterDelay(1), 2);
    EXPECT_EQ(TypewriterDelay(2), 30);
    EXPECT_EQ(TypewriterDelay(3), 50);
    EXPECT_EQ(TypewriterDelay(-1), 0);
    EXPECT_EQ(TypewriterDelay(9), 50);
}

}  // namespace
