/*
 * Paints a page's texts through GDI: the surface is filled white, its device context is borrowed
 * for the captions and the rate, then handed back.
 */
#include "save/SaveLoadPage.h"

#include <cstdio>

#include "display/Surfaces.h"
#include "platform/gfx/Gdi.h"

namespace {

// "ＭＳ Ｐゴシック".
constexpr char kPageFontFace[] = "\x82l\x82r \x82o\x83S\x83V\x83" "b\x83N";
// Negative, so GDI takes it as the character height without internal leading.
constexpr int kPageFontHeight = -25;
constexpr int kCaptionLeft = 170;
constexpr int kCaptionFirstTop = 105;
constexpr int kCaptionPitch = 70;
constexpr int kCaptionHeight = 50;

void DrawIn(HDC hdc, const CString& text, RECT rc) { DrawText(hdc, text, -1, &rc, DT_LEFT | DT_TOP); }

}  // namespace

RECT SlotCaptionRect(int nSlot) {
    // The second modulo keeps the row in 0 to 3 for slots below 1: slot 0 gives -1, then row 3.
    // Slot 6 gives row 1 and top 175.
    const int row = ((nSlot - 1) % kSlotsPerPage + kSlotsPerPage) % kSlotsPerPage;
    const int top = kCaptionFirstTop + kCaptionPitch * row;
    return RECT{kCaptionLeft, top, kPageWidth, top + kCaptionHeight};
}

BOOL DrawSavePageText(const SurfacePtr& pPage, const SavePageText& text) {
    if (!pPage) return FALSE;
    FillSurface(pPage, RGB(255, 255, 255));
    LOGFONT lf{};
    lf.lfHeight = kPageFontHeight;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", kPageFontFace);
    CFont font;
    font.CreateFontIndirect(&lf);
    HDC hdc = nullptr;
    if (pPage->GetDC(&hdc) != DD_OK) return FALSE;
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkMode(hdc, TRANSPARENT);
    const HGDIOBJ old = SelectObject(hdc, font.GetSafeHandle());
    if (text.captions)
        for (int i = 0; i < kSlotsPerPage; ++i)
            DrawIn(hdc, (*text.captions)[static_cast<size_t>(i)], SlotCaptionRect(text.nFirstSlot + i));
    DrawIn(hdc, text.strRate, kRateRect);
    // The font has to leave the device context before its destructor deletes it, and before the
    // context is released.
    SelectObject(hdc, old);
    pPage->ReleaseDC(hdc);
    return TRUE;
}
