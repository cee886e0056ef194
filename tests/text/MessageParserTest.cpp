// Message text to pieces: the escape language, ruby annotations, the save title and variables,
// with Shift-JIS texts made from UTF-8 by iconv.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "TextTestSupport.h"
#include "text/MessageParser.h"

namespace {

using tessel::test::Sjis;
using tessel::test::Utf8;

// Expressions are numbers, "$3" holds 120; every expression evaluated is recorded.
struct Evaluator {
    std::vector<std::string> seen;
    MessageEvalFn Fn() {
        return [this](const char* e) {
            seen.emplace_back(e);
            if (std::string(e) == "$3") return 120;
            if (std::string(e) == "$neg") return -45;
            return static_cast<int>(std::strtol(e, nullptr, 10));
        };
    }
};

// The pieces as "T<text>{ruby@first-end}" for text, "C" click wait, "P" new page, "L" new line,
// "W<n>" timed wait, "H" highlight, "N" normal colour; texts in UTF-8.
std::string Describe(const ParsedMessage& m) {
    std::string out;
    for (const TextPiece& p : m.pieces) {
        if (!out.empty()) out += ' ';
        switch (p.nKind) {
            case TP_TEXT:
                out += "T" + Utf8(p.strText.str());
                for (int k = 0; k < p.nRubyCount; ++k) {
                    const RubyEntry& r = *p.apRuby[static_cast<size_t>(k)];
                    out += "{" + Utf8(r.strRuby.str()) + "@" + std::to_string(r.nFirstChar) + "-" + std::to_string(r.nEndChar) + "}";
                }
                break;
            case TP_CLICK_WAIT: out += "C"; break;
            case TP_NEW_PAGE: out += "P"; break;
            case TP_NEW_LINE: out += "L"; break;
            case TP_TIMED_WAIT: out += "W" + p.strText.str(); break;
            case TP_COLOR_HIGHLIGHT: out += "H"; break;
            case TP_COLOR_NORMAL: out += "N"; break;
            default: out += "?"; break;
        }
    }
    return out;
}

std::string Backlog(const ParsedMessage& m) {
    std::string out;
    for (const CString& e : m.backlog) {
        if (!out.empty()) out += '|';
        out += e == "\r\n" ? std::string("RN") : Utf8(e.str());
    }
    return out;
}

TEST(MessageParser, EscapesCutTheTextIntoPieces) {
    const struct {
        std::string text;  // UTF-8 unless raw
        std::string pieces;
        std::string backlog;
    } cases[] = {
        {"", "", ""},
        {"あ\\cい", "Tあ C P Tい", "あ|RN|い"},
        {"あ\\sい\\eう\\nえ", "Tあ C Tい P Tう L Tえ", "あ|い|RN|う|RN|え"},
        {"\\b<1>黄\\b<0>白", "H T黄 N T白", "黄|白"},
        // The character after the letter is not examined.
        {"\\bx1>黄", "H T黄", "黄"},
        {"\\w<5>\\w<0>\\w<-4>", "W5 W0 W-4", ""},
        {"\\b>a", "N Ta", "a"},
        // Trail bytes 0x5C of "ソ" and "表" are never a backslash.
        {"ソn表c", "Tソn表c", "ソn表c"},
        {"ソ\\n表", "Tソ L T表", "ソ|RN|表"},
        // Half-width katakana are one byte each: the backslash after one still escapes.
        {"ｱ\\nｲ", "Tｱ L Tｲ", "ｱ|RN|ｲ"},
        // Other letters are typed.
        {"a\\xb\\\\c", "Ta\\xb\\ C P", "a\\xb\\|RN"},
        // An unclosed expression types the rest of the text as it stands.
        {"あ\\b<1い\\nう", "Tあ\\b<1い\\nう", "あ\\b<1い\\nう"},
        {"\\w", "T\\w", "\\w"},
        {"x\\", "Tx\\", "x\\"},
        {"'漢字'かんじ'の", "T漢字の{かんじ@0-2}", "漢字の"},
        {"'字'じ'あ'字'じ'", "T字あ字{じ@0-1}{じ@2-3}", "字あ字"},
        // A one-byte base gives an empty span; a one-byte ruby is kept.
        {"'a'b'い", "Taい{b@0-0}", "aい"},
        // One or two apostrophes are typed.
        {"あ'い", "Tあ'い", "あ'い"},
        {"'あ'い", "T'あ'い", "'あ'い"},
        {"'あ'い'う'え", "Tあう'え{い@0-1}", "あう'え"},
    };
    for (const auto& c : cases) {
        Evaluator eval;
        const ParsedMessage m = ScanMessageText(Sjis(c.text), eval.Fn());
        EXPECT_EQ(Describe(m), c.pieces) << c.text;
        EXPECT_EQ(Backlog(m), c.backlog) << c.text;
    }
}

TEST(MessageParser, ExpressionsAreTheTextBetweenTheLetterAndTheNextCloser) {
    Evaluator eval;
    ScanMessageText(Sjis("\\b<A+1>\\w<$3*2>x\\b<>"), eval.Fn());
    EXPECT_EQ(eval.seen, (std::vector<std::string>{"A+1", "$3*2", ""}));
}

TEST(MessageParser, MoreThanTwentyRubiesTypeTheRestAsWritten) {
    std::string text;
    for (int k = 0; k < 22; ++k) text += "'字'じ'";
    Evaluator eval;
    const ParsedMessage m = ScanMessageText(Sjis(text), eval.Fn());
    ASSERT_EQ(m.pieces.size(), 1u);
    const TextPiece& p = m.pieces.front();
    EXPECT_EQ(p.nRubyCount, 20);
    std::string expect;
    for (int k = 0; k < 20; ++k) expect += "字";
    expect += "'字'じ''字'じ'";
    EXPECT_EQ(Utf8(p.strText.str()), expect);
    EXPECT_EQ(p.apRuby[19]->nFirstChar, 19);
    EXPECT_EQ(p.apRuby[19]->nEndChar, 20);
}

TEST(MessageParser, SaveTitleAndVariablesAreExpandedFirst) {
    const struct {
        std::string text;
        std::string title;
        std::string expanded;
    } cases[] = {
        {"\\u様", "", "様"},
        {"[\\u][\\u]", "題", "[題][題]"},
        {"ソu", "題", "ソu"},
        {"\\$<3>円", "", "１２０円"},
        {"\\$<3>と\\$<3>", "", "１２０と１２０"},
        {"\\$<neg>", "", "４５"},
        // Incomplete references stay and the expansion goes on after them.
        {"\\$x\\$<3>", "", "\\$x１２０"},
        {"あ\\$<3", "", "あ\\$<3"},
        {"\\$3>\\$<3>", "", "\\$3>１２０"},
        {"\\$", "", "\\$"},
        {"表$<3>", "", "表$<3>"},
    };
    for (const auto& c : cases) {
        Evaluator eval;
        const CString out = ExpandVariables(ExpandSaveTitle(Sjis(c.text), Sjis(c.title)), eval.Fn());
        EXPECT_EQ(Utf8(out.str()), c.expanded) << c.text;
    }
    Evaluator eval;
    const ParsedMessage m = ParseMessage(Sjis("\\$<3>\\u\\c"), Sjis("題"), eval.Fn());
    EXPECT_EQ(Describe(m), "T１２０題 C P");
}

TEST(MessageParser, TimedWaitsAreSixteenMillisecondsAUnitWithinTheTimerRange) {
    EXPECT_EQ(TimedWaitMilliseconds("5"), 80u);
    EXPECT_EQ(TimedWaitMilliseconds("0"), 0u);
    EXPECT_EQ(TimedWaitMilliseconds("-4"), 0u);
    EXPECT_EQ(TimedWaitMilliseconds("268435455"), 4294967280u);
    EXPECT_EQ(TimedWaitMilliseconds("2147483647"), UINT_MAX);
}

}  // namespace
