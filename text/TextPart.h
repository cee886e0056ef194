#pragma once
// The text subsystem's share of the engine view: the message font and grid, the text colour and
// the redraw flags of the message window and the choice box, and the backlog file.
#include "platform/core/CString.h"
#include "platform/core/File.h"
#include "text/BacklogHandOver.h"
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

    // The backlog file "rbtmp" (open for appending from the script load to the engine's release),
    // the number of entries written to it, and its hand-over to the viewer.
    CFile m_fileBacklog;
    int m_nBacklogCount = 0;
    CBacklogHandOver m_backlogHandOver;
};
