#pragma once
// The text subsystem's share of the engine view: the message font and grid, the text colour and
// the redraw flags of the message window and the choice box.
#include "platform/core/CString.h"
#include "text/FontFaces.h"

// The fields OnInitialUpdate sets to their start values (a fresh copy of this struct).
struct TextStartValues {
    BOOL m_bChoiceFullRedraw = TRUE;
    BOOL m_bFullTextRedraw = TRUE;
    int m_nFontSize = 30;
    CString m_strFontFace = kMessageFontFace;
    int m_nNovelCols = 40;
    int m_nNovelRows = 20;
    COLORREF m_crText = 0xFFFFFF;
};

struct CTextPart : TextStartValues {
    void ResetStartValues() { static_cast<TextStartValues&>(*this) = TextStartValues{}; }
};
