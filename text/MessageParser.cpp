#include "text/MessageParser.h"

#include <string_view>

#include "display/ImageUtilities.h"
#include "text/BacklogFile.h"

namespace {

// Bytes of the character at i: two for a lead byte with a byte after it, else one.
size_t CharLength(std::string_view s, size_t i) {
    return IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

bool IsEscapeLetter(char c) {
    return c == 'b' || c == 'c' || c == 'e' || c == 'n' || c == 's' || c == 'w';
}

// Whether an escape starts at the character boundary i.
bool IsEscapeAt(std::string_view s, size_t i) { return s[i] == '\\' && i + 1 < s.size() && IsEscapeLetter(s[i + 1]); }

// The ">" that closes the expression of "\b" or "\w" at i (the character after the letter is not
// looked at), or npos.
size_t ExpressionEnd(const CString& text, size_t i) {
    const int gt = text.Find('>', static_cast<int>(i) + 2);
    return gt < 0 ? std::string_view::npos : static_cast<size_t>(gt);
}

TextPiece MakePiece(int nKind, CString strText = CString()) {
    TextPiece piece;
    piece.nKind = nKind;
    piece.strText = std::move(strText);
    return piece;
}

}  // namespace

CString ExpandSaveTitle(const CString& strText, const CString& strSaveTitle) {
    CString out = strText;
    out.Replace("\\u", strSaveTitle);
    return out;
}

CString ExpandVariables(const CString& strText, const MessageEvalFn& evalValue) {
    CString text = strText;
    // Everything before from holds no complete reference: a "\$" that opens none is passed
    // over, so the expansion ends.
    int from = 0;
    for (;;) {
        const int at = text.Find("\\$", from);
        if (at < 0) break;
        const int gt = text.Find('>', at + 2);
        if (text[at + 2] != '<' || gt < 0) {
            from = at + 2;
            continue;
        }
        const CString name = text.Mid(at + 3, gt - (at + 3));
        const CString numerals = ToFullWidthNumerals(evalValue(("$" + name).c_str()));
        text.Replace(("\\$<" + name + ">").c_str(), numerals);
        from = at;
    }
    return text;
}

RubyRun ResolveRuby(const CString& strRun) {
    RubyRun run;
    run.strText = strRun;
    CString& s = run.strText;
    // Offsets are searched after the annotations before them were replaced, so later ones are
    // looked for from where the last base text ended.
    int from = 0;
    while (run.nRubyCount < kMaxRubyEntries) {
        const int e = s.Find('\'', from);
        if (e < 0) break;
        const int f = s.Find('\'', e + 1);
        const int g = f < 0 ? -1 : s.Find('\'', f + 1);
        if (g < 0) break;
        auto entry = std::make_unique<RubyEntry>();
        entry->strRuby = s.Mid(f + 1, g - f - 1);
        entry->nFirstChar = e / 2;
        entry->nEndChar = (f - 1) / 2;
        const CString base = s.Mid(e + 1, f - e - 1);
        s = s.Left(e) + base + s.Mid(g + 1);
        from = e + base.GetLength();
        run.apRuby[static_cast<size_t>(run.nRubyCount++)] = std::move(entry);
    }
    return run;
}

ParsedMessage ScanMessageText(const CString& strText, const MessageEvalFn& evalValue) {
    ParsedMessage out;
    const std::string_view s(strText.str());
    size_t i = 0;
    while (i < s.size()) {
        if (IsEscapeAt(s, i)) {
            const char letter = s[i + 1];
            if (letter == 'b' || letter == 'w') {
                const size_t gt = ExpressionEnd(strText, i);
                if (gt != std::string_view::npos) {
                    const CString expr = i + 3 <= gt ? strText.Mid(static_cast<int>(i) + 3, static_cast<int>(gt - i) - 3)
                                                     : CString();
                    const int value = evalValue(expr.c_str());
                    if (letter == 'b') out.pieces.push_back(MakePiece(value != 0 ? TP_COLOR_HIGHLIGHT : TP_COLOR_NORMAL));
                    else out.pieces.push_back(MakePiece(TP_TIMED_WAIT, IntToString(value)));
                    i = gt + 1;
                    continue;
                }
                // No ">" follows: the rest of the text is typed as it stands.
            } else {
                switch (letter) {
                    case 'c':
                        out.pieces.push_back(MakePiece(TP_CLICK_WAIT));
                        out.pieces.push_back(MakePiece(TP_NEW_PAGE));
                        out.backlog.emplace_back(kBacklogLineBreak);
                        break;
                    case 'e':
                        out.pieces.push_back(MakePiece(TP_NEW_PAGE));
                        out.backlog.emplace_back(kBacklogLineBreak);
                        break;
                    case 'n':
                        out.pieces.push_back(MakePiece(TP_NEW_LINE));
                        out.backlog.emplace_back(kBacklogLineBreak);
                        break;
                    default:  // 's'
                        out.pieces.push_back(MakePiece(TP_CLICK_WAIT));
                        break;
                }
                i += 2;
                continue;
            }
        }
        // A text run: up to the next escape that completes, or the end.
        const size_t start = i;
        bool toEnd = IsEscapeAt(s, i);  // an unclosed "\b" or "\w" takes the rest along
        i += CharLength(s, i);
        while (i < s.size() && !toEnd) {
            if (IsEscapeAt(s, i)) {
                const char letter = s[i + 1];
                if ((letter != 'b' && letter != 'w') || ExpressionEnd(strText, i) != std::string_view::npos) break;
                toEnd = true;
                break;
            }
            i += CharLength(s, i);
        }
        if (toEnd) i = s.size();
        RubyRun run = ResolveRuby(CString(s.substr(start, i - start)));
        TextPiece piece;
        piece.nKind = TP_TEXT;
        piece.strText = run.strText;
        piece.apRuby = std::move(run.apRuby);
        piece.nRubyCount = run.nRubyCount;
        out.backlog.push_back(run.strText);
        out.pieces.push_back(std::move(piece));
    }
    return out;
}

ParsedMessage ParseMessage(const CString& strText, const CString& strSaveTitle, const MessageEvalFn& evalValue) {
    return ScanMessageText(ExpandVariables(ExpandSaveTitle(strText, strSaveTitle), evalValue), evalValue);
}
