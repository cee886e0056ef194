/*
 * Draws captioned portraits into a background surface and owns the rows and the font they use. The
 * leading filled rows are counted, the count selects a table of positions, and each row gets its
 * portrait by Blt and then its caption through GDI. CreateSmallFont has to run before drawing, or
 * captions come out in the font the device context already has. BustIndexFromName takes no part in
 * the drawing and only maps image names to numbers.
 */
#include "scene/PortraitBoard.h"

#include <cstdio>
#include <cstdlib>

#include "display/GpsSurface.h"

std::array<PortraitBoardRow, kPortraitBoardRows> g_portraitBoard;
HFONT g_fontSmall = nullptr;

namespace {

// "ＭＳ ゴシック"
constexpr char kCaptionFace[] = "\x82l\x82r \x83S\x83V\x83""b\x83N";
// Offsets from the portrait's top-left corner. A portrait at (280, 136) has its caption box from
// (260, 219) to (370, 264).
constexpr int kCaptionLeft = -20, kCaptionTop = 83, kCaptionRight = 90, kCaptionBottom = 128;

}  // namespace

void CreateSmallFont() {
    LOGFONT lf{};
    // A negative height asks for the height of the characters themselves, not of the cell with its
    // internal leading.
    lf.lfHeight = -10;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", kCaptionFace);
    // The old font goes first, so that a repeated call does not leak a GDI object.
    DeleteSmallFont();
    g_fontSmall = CreateFontIndirect(&lf);
}

void DeleteSmallFont() {
    if (g_fontSmall) DeleteObject(g_fontSmall);
    // The null makes a second delete harmless and tells DrawPortraitBoard that there is no font to
    // select.
    g_fontSmall = nullptr;
}

int PortraitBoardCount() {
    // The first empty name ends the count: with rows 0, 1 and 3 filled the result is 2, and row 3
    // is not drawn.
    int n = 0;
    while (n < kPortraitBoardRows && !g_portraitBoard[static_cast<size_t>(n)].m_strImage.IsEmpty()) ++n;
    return n;
}

POINT PortraitBoardPos(int nCount, int nIndex) {
    // Counts 1 and 2 sit in the middle of the one-row layout: a single portrait in the centre
    // column of three, two in the middle columns of four.
    static constexpr POINT k1[] = {{280, 136}};
    static constexpr POINT k2[] = {{216, 136}, {344, 136}};
    static constexpr POINT k3[] = {{103, 136}, {280, 136}, {457, 136}};
    static constexpr POINT k4[] = {{88, 136}, {216, 136}, {344, 136}, {472, 136}};
    // From five portraits on there are two lines, at y 76 and 201; a shorter second line is
    // centred under the first.
    static constexpr POINT k5[] = {{103, 76}, {280, 76}, {457, 76}, {191, 201}, {368, 201}};
    static constexpr POINT k6[] = {{103, 76}, {280, 76}, {457, 76}, {103, 201}, {280, 201}, {457, 201}};
    static constexpr POINT k7[] = {{88, 76}, {216, 76}, {344, 76}, {472, 76}, {153, 201}, {280, 201}, {407, 201}};
    static constexpr POINT k8[] = {{88, 76}, {216, 76}, {344, 76}, {472, 76}, {88, 201}, {216, 201}, {344, 201}, {472, 201}};
    static constexpr const POINT* kTables[] = {nullptr, k1, k2, k3, k4, k5, k6, k7, k8};
    // This check also keeps the null entry for count 0 from being indexed.
    if (nCount < 1 || nCount > kPortraitBoardRows || nIndex < 0 || nIndex >= nCount) return POINT{0, 0};
    return kTables[nCount][nIndex];
}

int BustIndexFromName(const CString& strName) {
    // Tested before the switch, where its digits 05 would give 7.
    if (strName == CString("bst0521")) return 26;
    // Characters 4 and 5 (counting from 1) as a decimal number.
    const CString digits = strName.Mid(3, 2);
    // The first three characters are not checked. "bst0701" yields 07 and so 36; text that is no
    // number reads as 0 and ends in the default.
    switch (std::atoi(digits.c_str())) {
        case 1: case 20: case 61: case 62: case 63: return 34;
        case 3: case 67: return 32;
        case 4: case 55: case 56: case 57: case 64: return 26;
        case 5: case 68: return 7;
        case 6: case 58: case 59: case 60: return 30;
        case 7: return 36;
        case 8: return 3;
        case 9: return 5;
        case 11: case 21: return 28;
        case 14: case 70: return 27;
        case 15: return 4;
        case 16: case 71: return 1;
        case 17: case 65: case 66: return 6;
        case 18: return 11;
        case 19: case 69: return 29;
        case 22: return 21;
        case 23: return 35;
        case 24: return 0;
        case 72: return 31;
        default: return -1;
    }
}

void DrawPortraitBoard(const SurfacePtr& pBackground, CArcFile* pImages) {
    if (!pBackground) return;
    const int n = PortraitBoardCount();
    for (int i = 0; i < n; ++i) {
        const PortraitBoardRow& row = g_portraitBoard[static_cast<size_t>(i)];
        const SurfacePtr image = LoadGpsSurface(row.m_strImage.c_str(), nullptr, pImages);
        const POINT at = PortraitBoardPos(n, i);
        // A frame other than 0 or 1 asks for a half outside the image: nothing is drawn for it.
        if (image && (row.m_nFrame == 0 || row.m_nFrame == 1)) {
            // The two halves lie one above the other: in an image 200 high, frame 1 is rows 100 to
            // 200. An odd last row is left out.
            const int w = image->Width(), h2 = image->Height() / 2;
            const RECT src{0, row.m_nFrame * h2, w, (row.m_nFrame + 1) * h2};
            const RECT dst{at.x, at.y, at.x + w, at.y + h2};
            pBackground->Blt(&dst, image, &src, DDBLT_WAIT, nullptr);
        }
        HDC dc = nullptr;
        // The device context is taken only after the Blt and given back before the next row, since
        // the surface cannot be blitted to while it is out. If it is refused, only this caption is
        // lost.
        if (pBackground->GetDC(&dc) != DD_OK) continue;
        const HGDIOBJ oldFont = g_fontSmall ? SelectObject(dc, g_fontSmall) : nullptr;
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        RECT box{at.x + kCaptionLeft, at.y + kCaptionTop, at.x + kCaptionRight, at.y + kCaptionBottom};
        DrawText(dc, row.m_strCaption.c_str(), -1, &box, DT_WORDBREAK);
        // The previous font goes back in so that g_fontSmall is not still selected when
        // DeleteSmallFont deletes it.
        if (oldFont) SelectObject(dc, oldFont);
        pBackground->ReleaseDC(dc);
    }
}
