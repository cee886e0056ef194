#pragma once
// One step of the typewriter: draws the next character of the current piece (two when a
// character that may not start a line hangs at the end of the line), its rubies that are due,
// and moves the position on. The view wraps it with the shutdown tests, the present and the
// delay of the text speed.
#include "platform/core/Types.h"

class ITextCanvas;
struct CTextPart;

struct TypedChars {
    int nChars = 0;       // characters consumed (0 for a piece already finished)
    RECT rcDirty;         // what changed, for m_rcDirty
    BOOL bFinished = TRUE;  // no characters of the piece are left
};

// sizeMsgWnd: the window text surface (m_nMsgWndW x m_nMsgWndH), the dirty rectangle of the
// window layout. Uses the part's m_strCurPiece, m_nTextCharIndex, m_nTextLine, m_nTextColumn,
// m_apCurRuby, m_crText, m_bNovelMode, m_nNovelCols, m_nNovelRows, m_bFullTextRedraw and
// m_bJustWrapped.
TypedChars TypeMessageChar(CTextPart& text, SIZE sizeMsgWnd, ITextCanvas& canvas);

// Starts typing a text piece: its text and ruby entries become the current ones.
struct TextPiece;
void StartTypingPiece(CTextPart& text, TextPiece&& piece);
// The position after a new-line piece: the next line, unless the last piece ended exactly at the
// end of a line.
void NewTextLine(CTextPart& text);
// The position after a new-page piece (the view clears the layout's text surface too).
void NewTextPage(CTextPart& text);
