#pragma once
// Message text to text pieces: the save title and variables are expanded, then the text is cut
// at its escapes ("\b<e>", "\c", "\e", "\n", "\s", "\w<e>") into pieces, ruby annotations
// ('BASE'RUBY') reduced to their base text. Every search steps over double-byte characters, so
// the trail byte 0x5C of a character such as "ソ" is never taken for a backslash.
#include <functional>
#include <vector>

#include "platform/core/CString.h"
#include "text/TextPiece.h"

// The value of an expression as the view evaluates it (errors are the variable store's).
using MessageEvalFn = std::function<int(const char* pszExpr)>;

struct ParsedMessage {
    TextPieceQueue pieces;
    // The entries for the backlog file in order: each text run (base text only) and "\r\n" for
    // each "\c", "\e" and "\n".
    std::vector<CString> backlog;
};

// Every "\u" replaced by the save title (empty when no save was loaded).
CString ExpandSaveTitle(const CString& strText, const CString& strSaveTitle);
// Every "\$<name>" replaced by the full-width numerals of the value of "$name". A "\$" that does
// not open a complete "\$<name>" stays as it is.
CString ExpandVariables(const CString& strText, const MessageEvalFn& evalValue);
// The scan of an expanded text into pieces and backlog entries. "\b" and "\w" take the text
// from the third character after the backslash to the next ">" as their expression; one with no
// ">" after it is typed as text together with the rest of the message.
ParsedMessage ScanMessageText(const CString& strText, const MessageEvalFn& evalValue);
// The three steps in the message command's order.
ParsedMessage ParseMessage(const CString& strText, const CString& strSaveTitle, const MessageEvalFn& evalValue);

// A text run with its ruby annotations reduced to base text; the entries go into the slots in
// text order. Annotations past the twentieth, and an apostrophe without two more after it, stay
// in the text as typed characters.
struct RubyRun {
    CString strText;
    RubySlots apRuby;
    int nRubyCount = 0;
};
RubyRun ResolveRuby(const CString& strRun);
