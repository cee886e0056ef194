#pragma once
// The portrait board: up to eight small portraits with captions, drawn into a background whose
// name ends in "MUGBG". Scripts fill the rows; the board is part of the background image, so a
// change shows only when such a background is loaded again.
#include <array>

#include "platform/core/CString.h"
#include "platform/core/Types.h"
#include "platform/gfx/DDraw.h"
#include "platform/gfx/Gdi.h"

class CArcFile;

struct PortraitBoardRow {
    CString m_strImage;  // empty: the board ends here
    int m_nFrame = 0;    // 0 the top half of the image, 1 the bottom half; any other shows none
    CString m_strCaption;
};

constexpr int kPortraitBoardRows = 8;
extern std::array<PortraitBoardRow, kPortraitBoardRows> g_portraitBoard;
// The captions' font ("ＭＳ ゴシック", 10 pixels, weight 400), made at start-up; a plain handle, so
// that nothing of it is left to run after the GDI objects are gone at exit.
extern HFONT g_fontSmall;

// Makes g_fontSmall (again); DeleteSmallFont deletes it.
void CreateSmallFont();
void DeleteSmallFont();
// The number of leading rows with an image name.
int PortraitBoardCount();
// The top-left corner of portrait nIndex on a board of nCount portraits.
POINT PortraitBoardPos(int nCount, int nIndex);
// The portrait number of a portrait image name; -1 for names without one.
int BustIndexFromName(const CString& strName);
// Draws the rows in use into the background (portraits from the image archive).
void DrawPortraitBoard(const SurfacePtr& pBackground, CArcFile* pImages);
