#pragma once
// The text subsystem's share of the engine view: the message font and grid, the text colour,
// the typewriter, the piece queue, the backlog, the layers the text lays over the scene, the
// choices and the click map.
#include <vector>

#include "platform/core/CString.h"
#include "platform/gfx/Gdi.h"
#include "text/BacklogFile.h"
#include "text/ChoiceList.h"
#include "text/ClickMap.h"
#include "text/FontFaces.h"
#include "text/TextPiece.h"

// The fields OnInitialUpdate sets to their start values (a fresh copy of this struct).
struct TextStartValues {
    BOOL m_bChoiceFullRedraw = TRUE;
    BOOL m_bFullTextRedraw = TRUE;
    int m_nFontSize = 30;
    CString m_strFontFace = kMessageFontFace;
    int m_nNovelCols = 40;
    int m_nNovelRows = 20;
    COLORREF m_crText = kNormalTextColor;
    // The ruby slots of the piece being typed; the typewriter frees each entry once drawn.
    RubySlots m_apCurRuby;
    // The keyboard's choice: a position in m_choiceRects from 1, -1 none.
    int m_nChoiceKeySel = -1;

    // What is laid over the scene when the screen is presented: the novel text (or the message
    // window), the choice menus, and the click map's highlight.
    BOOL m_bNovelMode = FALSE;
    BOOL m_bNovelTextHidden = FALSE;
    BOOL m_bMsgWindowShown = FALSE;
    BOOL m_bTextChoiceActive = FALSE;  // style 61 on screen
    BOOL m_bChoiceBoxActive = FALSE;   // style 29 or 66 on screen
    // 0 while the player still chooses a region (the hovered one is highlighted).
    BOOL m_bRegionHighlight = FALSE;
    int m_nHoverRegion = -1;
};

struct CTextPart : TextStartValues {
    void ResetStartValues() { static_cast<TextStartValues&>(*this) = TextStartValues{}; }

    // Message pieces still to run, first in, first out.
    TextPieceQueue m_textPieces;

    // The typewriter: the piece being typed, the next character (in 2-byte units) and the
    // position, all from 0.
    CString m_strCurPiece;
    int m_nTextCharIndex = 0;
    int m_nTextLine = 0;
    int m_nTextColumn = 0;
    // The last piece ended exactly at the end of a line: a new-line piece right after it only
    // clears this.
    BOOL m_bJustWrapped = FALSE;

    // The window layout's font and the command panel's ("ＭＳ ゴシック" -20 and -14, weight 900).
    CFont m_fontBold20;
    CFont m_fontBold14;

    CBacklog m_backlog;

    // Choices: the items on screen (until ClearChoices) and the rectangles of the last drawing.
    ChoiceList m_choices;
    std::vector<ChoiceHitRect> m_choiceRects;
    int m_nChoiceStyle = 0;
    int m_nChoiceHover = 0;
    int m_nSubChoiceHover = 0;
    int m_nPrevChoiceHover = 0;
    int m_nPrevSubChoiceHover = 0;
    BOOL m_bInSubChoice = FALSE;
    int m_nChoiceButtonW = 0;
    int m_nChoiceButtonH = 0;

    // Click maps.
    CClickMap m_clickMap;
    CString m_strClickMapName;
};
