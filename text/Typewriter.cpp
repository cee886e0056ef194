#include "text/Typewriter.h"

#include <algorithm>
#include <string_view>

#include "text/LineEndRules.h"
#include "text/TextCanvas.h"
#include "text/TextLayout.h"
#include "text/TextPart.h"
#include "text/TextPiece.h"

namespace {

// The bytes of the 2-byte character slot n of the piece, cut at its end (a piece with an odd
// byte count ends in a 1-byte slot).
std::string_view CharSlot(std::string_view s, long long n) {
    const long long at = n * 2;
    if (n < 0 || at >= static_cast<long long>(s.size())) return {};
    return s.substr(static_cast<size_t>(at), 2);
}

// Positions come from values a loaded save may set to anything: wide arithmetic, kept in range.
LONG ClampCoord(long long v) { return static_cast<LONG>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30)); }

long long CharSlots(std::string_view s) { return (static_cast<long long>(s.size()) + 1) / 2; }

void DrawShadowed(ITextCanvas& canvas, const TextLayout& layout, POINT pt, std::string_view bytes, COLORREF cr) {
    canvas.SetTextColor(kTextShadowColor);
    if (layout.bNovel) canvas.DrawTextBox(pt.x + 1, pt.y + 1, bytes);
    else canvas.TextOut(pt.x + 1, pt.y + 1, bytes);
    canvas.SetTextColor(cr);
    if (layout.bNovel) canvas.DrawTextBox(pt.x, pt.y, bytes);
    else canvas.TextOut(pt.x, pt.y, bytes);
}

// Whether a pending ruby entry is drawn by the call that draws characters i .. i + n - 1.
// Window layout: every entry up to the first that ends more than one character after them (so a
// ruby comes one character early). Novel layout: an entry whose last base character is among
// them, or already behind them. The call that ends the piece draws whatever is still pending.
bool RubyDue(const TextLayout& layout, const RubyEntry& ruby, long long i, int n, bool bLastCall, bool& bStop) {
    const long long last = static_cast<long long>(ruby.nEndChar) - 1;
    if (bLastCall) return true;
    if (!layout.bNovel) {
        if (last > i + n) {
            bStop = true;
            return false;
        }
        return true;
    }
    return last < i + n;
}

}  // namespace

void StartTypingPiece(CTextPart& text, TextPiece&& piece) {
    text.m_bJustWrapped = FALSE;
    text.m_nTextCharIndex = 0;
    text.m_strCurPiece = std::move(piece.strText);
    text.m_apCurRuby = std::move(piece.apRuby);
}

void NewTextLine(CTextPart& text) {
    if (!text.m_bJustWrapped) {
        text.m_nTextColumn = 0;
        if (text.m_nTextLine < (1 << 24)) ++text.m_nTextLine;
    }
    text.m_bJustWrapped = FALSE;
}

void NewTextPage(CTextPart& text) {
    text.m_nTextLine = 0;
    text.m_nTextColumn = 0;
    text.m_bFullTextRedraw = TRUE;
    text.m_bJustWrapped = FALSE;
}

TypedChars TypeMessageChar(CTextPart& text, SIZE sizeMsgWnd, ITextCanvas& canvas) {
    TypedChars out;
    const std::string_view s(text.m_strCurPiece.str());
    const long long i = text.m_nTextCharIndex;
    const std::string_view current = CharSlot(s, i);
    if (current.empty()) {
        // Nothing left (an empty run, or an index a save restored past the end).
        for (auto& slot : text.m_apCurRuby) slot.reset();
        return out;
    }

    canvas.SelectFont(TextFont::Layout);
    const TextLayout layout = text.m_bNovelMode
                                  ? NovelTextLayout(text.m_nNovelCols, text.m_nNovelRows, canvas.MeasureText(kFullWidthSpace))
                                  : WindowTextLayout();
    const int line = text.m_nTextLine;
    const int col = text.m_nTextColumn;

    // A character that may not start a line hangs after the last column, unless another such
    // character follows it.
    int n = 1;
    const std::string_view next = CharSlot(s, i + 1);
    if (col == layout.nCols - 1 && IsNoLineStartChar(next)) {
        const bool nextIsLast = i + 2 >= CharSlots(s);
        if (nextIsLast || !IsNoLineStartChar(CharSlot(s, i + 2))) n = 2;
    }
    const std::string_view drawn = s.substr(static_cast<size_t>(i * 2), current.size() + (n == 2 ? next.size() : 0));
    const POINT pt = layout.CharPosition(line, col);
    DrawShadowed(canvas, layout, pt, drawn, text.m_crText);

    const bool bLastCall = i + n >= CharSlots(s);
    bool bStop = false;
    for (auto& slot : text.m_apCurRuby) {
        if (!slot) continue;
        if (!RubyDue(layout, *slot, i, n, bLastCall, bStop)) {
            if (bStop) break;
            continue;
        }
        const long long left = (slot->nFirstChar - i + col) * layout.nCellWidth + layout.nOriginX;
        const long long right = (slot->nEndChar - i + col) * layout.nCellWidth + layout.nOriginX;
        const RECT rcBase{ClampCoord(left), layout.RubyTop(pt.y), ClampCoord(right), pt.y};
        canvas.SelectFont(TextFont::Ruby);
        canvas.SetTextColor(text.m_crText);
        DrawRuby(canvas, slot->strRuby.str(), rcBase, kRubyMinPitch);
        canvas.SelectFont(TextFont::Layout);
        slot.reset();
    }

    if (!layout.bNovel) {
        out.rcDirty = RECT{0, 0, sizeMsgWnd.cx, sizeMsgWnd.cy};
        text.m_bFullTextRedraw = FALSE;
    } else if (text.m_bFullTextRedraw) {
        out.rcDirty = RECT{0, 0, 640, 480};
        text.m_bFullTextRedraw = FALSE;
    } else {
        const long long left = 1LL * col * layout.nCellWidth + kNovelOrigin;
        const long long top = 1LL * line * layout.nLinePitch + kNovelOrigin;
        out.rcDirty = RECT{ClampCoord(left), ClampCoord(top), ClampCoord(left + 1LL * n * layout.nCellWidth),
                           ClampCoord(top + layout.nLinePitch)};
    }

    // A hung pair ends its line: the next character starts the next line at column 0.
    long long nextLine = line, nextCol = 1LL * col + n;
    if (nextCol >= layout.nCols) {
        nextLine += nextCol / layout.nCols;
        nextCol = n == 2 ? 0 : nextCol % layout.nCols;
    }
    if (nextCol == 0 && nextLine != line && bLastCall) text.m_bJustWrapped = TRUE;
    text.m_nTextLine = static_cast<int>(std::clamp<long long>(nextLine, 0, 1 << 24));
    text.m_nTextColumn = static_cast<int>(nextCol);
    text.m_nTextCharIndex = static_cast<int>(i + n);

    out.nChars = n;
    out.bFinished = bLastCall;
    return out;
}
