// The text surfaces, the message window and the choice box laid over the scene.
#include "display/view/MessageWindow.h"

#include <cstdio>

#include "display/PixelEffects.h"
#include "display/Surfaces.h"
#include "host/StepTrace.h"
#include "host/VornithView.h"

namespace {

constexpr RECT kScreen{0, 0, 640, 480};

// An unscaled blit of src's rectangle to dest's rectangle of the same size, cut to the
// destination surface (and the source rectangle with it) so that a part off the edge does not
// refuse the whole copy.
void ClippedBlt(const SurfacePtr& pDest, RECT dest, const SurfacePtr& pSrc, RECT src, DWORD dwFlags) {
    if (!pDest || !pSrc) return;
    const RECT destBounds{0, 0, pDest->Width(), pDest->Height()};
    const RECT srcBounds{0, 0, pSrc->Width(), pSrc->Height()};
    RECT d;
    if (!IntersectRect(&d, &dest, &destBounds)) return;
    // What the destination edge cuts off is skipped in the source as well: with dest.left at -12
    // and src.left at 0, d.left is 0 and s.left becomes 12, so the remaining pixels keep their
    // places.
    RECT s{src.left + (d.left - dest.left), src.top + (d.top - dest.top), 0, 0};
    s.right = s.left + (d.right - d.left);
    s.bottom = s.top + (d.bottom - d.top);
    RECT sc;
    if (!IntersectRect(&sc, &s, &srcBounds)) return;
    // The second cut works back from the source: columns 28 to 668 of a 640-pixel surface lose
    // their last 28, so d narrows from 640 to 612. A cut at the left or top moves d by the same
    // amount.
    OffsetRect(&d, sc.left - s.left, sc.top - s.top);
    d.right = d.left + (sc.right - sc.left);
    d.bottom = d.top + (sc.bottom - sc.top);
    pDest->Blt(&d, pSrc, &sc, dwFlags | DDBLT_WAIT, nullptr);
}

// Black is the colour both text layers are keyed with, so a cleared surface shows nothing. The two
// layouts share one cursor, and it goes back even when the surface is missing.
void ClearTextSurface(CVornithView& v, const SurfacePtr& s) {
    if (s) FillSurface(s, RGB(0, 0, 0));
    v.m_text.m_nTextLine = 0;
    v.m_text.m_nTextColumn = 0;
}

int MsgWndLeft(const CDisplayPart& d) { return (640 - d.m_nMsgWndW) / 2; }

}  // namespace

void CreateNovelTextSurface(CVornithView& v) {
    CreateOffscreenSurface(&v.m_display.m_pMsgSurfaceFull, 640, 480);
    ClearNovelText(v);
}

void CreateWindowTextSurface(CVornithView& v) {
    CDisplayPart& d = v.m_display;
    d.m_pMsgSurface.reset();
    const int w = d.m_pImgStext ? d.m_pImgStext->Width() : 0;
    const int hFull = d.m_pImgStext ? d.m_pImgStext->Height() : 0;
    d.m_nMsgWndW = w;
    // The "stext" image stacks two panels: the upper one goes into the window's background, the
    // lower one is the frame drawn over the text. An image 240 rows high gives a window of 120.
    // Without the image both sizes are 0 and no text surface is made, so the image must be loaded
    // first.
    d.m_nMsgWndH = hFull / 2;
    if (w > 0 && hFull > 0) CreateOffscreenSurface(&d.m_pMsgSurface, w, hFull);
    ClearWindowText(v);
}

void ClearNovelText(CVornithView& v) { ClearTextSurface(v, v.m_display.m_pMsgSurfaceFull); }
void ClearWindowText(CVornithView& v) { ClearTextSurface(v, v.m_display.m_pMsgSurface); }

void DrawShadowText(CVornithView& v, HDC hdc, const char* pszText, int x, int y) {
    SetTextColor(hdc, RGB(3, 3, 3));  // pure black would be the text surfaces' transparent colour
    // The 50-pixel box only anchors the top left corner, since DT_NOCLIP lets a larger glyph run
    // past it. The shadow is drawn first so that the character covers it where they overlap.
    RECT shadow{x + 1, y + 1, x + 50, y + 50};
    DrawText(hdc, pszText, -1, &shadow, DT_NOCLIP | DT_SINGLELINE);
    SetTextColor(hdc, v.m_text.m_crText);
    RECT cell{x, y, x + 50, y + 50};
    DrawText(hdc, pszText, -1, &cell, DT_NOCLIP | DT_SINGLELINE);
}

void DrawShadowTextWide(CVornithView& v, HDC hdc, const char* pszText, int x, int y) {
    if (!pszText) return;
    // Two bytes, or fewer when the text ends before them.
    const int n = pszText[0] == '\0' ? 0 : pszText[1] == '\0' ? 1 : 2;
    SetTextColor(hdc, RGB(1, 1, 1));
    TextOut(hdc, x + 1, y + 1, pszText, n);
    SetTextColor(hdc, v.m_text.m_crText);
    TextOut(hdc, x, y, pszText, n);
}

void DrawNovelText(CVornithView& v, const SurfacePtr& pDest) {
    CDisplayPart& d = v.m_display;
    if (!d.m_pMsgSurfaceFull || !pDest) return;
    d.m_pMsgSurfaceFull->SetColorKey(DDCKEY_SRCBLT, &g_ckBlack);
    RECT region = kScreen;
    // In dirty mode 2 PresentScreen has renewed just the dirty rectangle of the composition, so
    // the text is laid over that part alone. A rectangle wholly off the screen leaves the region
    // empty and nothing is drawn.
    if (d.m_nDirtyMode == 2 && !IntersectRect(&region, &d.m_rcDirty, &kScreen)) region = RECT{};
    if (!IsRectEmpty(&region)) ClippedBlt(pDest, region, d.m_pMsgSurfaceFull, region, DDBLT_KEYSRC);
    d.m_pMsgSurfaceFull->SetColorKey(DDCKEY_SRCBLT, nullptr);
}

void DrawMessageWindow(CVornithView& v, const SurfacePtr& pDest, int yOffset) {
    CDisplayPart& d = v.m_display;
    if (!d.m_pMsgSurface || !d.m_pImgStext || !pDest) return;
    const int x = MsgWndLeft(d), y = kMsgWndTop + yOffset;
    const RECT dest{x, y, x + d.m_nMsgWndW, y + d.m_nMsgWndH};
    const RECT top{0, 0, d.m_nMsgWndW, d.m_nMsgWndH};
    // The order sets the depth: the background covers the scene unkeyed, the text leaves its black
    // pixels open, and the frame goes on top with its green pixels open. Each key is removed again
    // afterwards, so the surfaces carry none between calls.
    if (d.m_pMsgWndBack) ClippedBlt(pDest, dest, d.m_pMsgWndBack, top, 0);
    d.m_pMsgSurface->SetColorKey(DDCKEY_SRCBLT, &g_ckBlack);
    ClippedBlt(pDest, dest, d.m_pMsgSurface, top, DDBLT_KEYSRC);
    d.m_pImgStext->SetColorKey(DDCKEY_SRCBLT, &g_ckGreen);
    ClippedBlt(pDest, dest, d.m_pImgStext, RECT{0, d.m_nMsgWndH, d.m_nMsgWndW, 2 * d.m_nMsgWndH}, DDBLT_KEYSRC);
    d.m_pImgStext->SetColorKey(DDCKEY_SRCBLT, nullptr);
    d.m_pMsgSurface->SetColorKey(DDCKEY_SRCBLT, nullptr);
}

// The background is a snapshot of the scene's present surface, so it has to be made again after
// that picture changes; ToggleScreenMode therefore calls this after Compose and before presenting.
void UpdateMessageWindowBack(CVornithView& v) {
    TraceStep("UpdateMessageWindowBack");
    CDisplayPart& d = v.m_display;
    CScene* shown = v.m_scene.m_pDisplayScene;
    if (!d.m_pMsgWndBack || !d.m_pImgStext || !shown || !shown->m_pPresentSurface) return;
    const int w = d.m_pMsgWndBack->Width(), h = d.m_pMsgWndBack->Height();
    SurfacePtr a, b;
    if (CreateOffscreenSurface(&a, w, h) != DD_OK || CreateOffscreenSurface(&b, w, h) != DD_OK) return;
    // The screen behind the window, as far as the sample lies on the screen.
    ClippedBlt(a, RECT{0, 0, w, h}, shown->m_pPresentSurface,
               RECT{kMsgWndSampleX, kMsgWndTop, kMsgWndSampleX + w, kMsgWndTop + h}, 0);
    // a keeps the bare screen and b gets the panel over it. Where the panel is green, both hold
    // the same pixels, so the mix has nothing to tint there.
    CopySurface(b, a);
    d.m_pImgStext->SetColorKey(DDCKEY_SRCBLT, &g_ckGreen);
    ClippedBlt(b, RECT{0, 0, w, h}, d.m_pImgStext, RECT{0, 0, w, h}, DDBLT_KEYSRC);
    d.m_pImgStext->SetColorKey(DDCKEY_SRCBLT, nullptr);
    // The level is the weight of b, the picture with the panel: a rate of 0 gives 255 (panel at
    // full strength), 2 gives 127, and 4 gives 0 (the bare screen).
    const int level = static_cast<int>(255.0 - v.m_host.m_nTransRate * 0.25 * 255.0);
    CrossFade(d.m_pMsgWndBack, a, b, level);
}

void DrawChoiceBox(CVornithView& v) {
    CDisplayPart& d = v.m_display;
    if (v.m_text.m_choices.GetCount() <= 0 || !d.m_pChoiceSurface || !d.m_pComposeSurface) return;
    const int style = v.m_text.m_nChoiceStyle, w = v.m_text.m_nChoiceButtonW;
    d.m_pChoiceSurface->SetColorKey(DDCKEY_SRCBLT, style == 66 ? &g_ckGreen : &g_ckBlack);
    switch (style) {
        case 29: {
            // Style 29 is a centred column, and the same rectangle serves as source and
            // destination, so the choice surface is laid out in screen coordinates. A width of 300
            // gives columns 170 to 470.
            const RECT r{(640 - w) / 2, 30, (640 - w) / 2 + w, 480};
            ClippedBlt(d.m_pComposeSurface, r, d.m_pChoiceSurface, r, DDBLT_KEYSRC);
            break;
        }
        case 61: ClippedBlt(d.m_pComposeSurface, kScreen, d.m_pChoiceSurface, kScreen, DDBLT_KEYSRC); break;
        case 66:
            // Style 66 is laid out from the surface's own corner instead and moved by (10, 70):
            // with a width of 100, the source 200x410 lands on columns 10 to 210, rows 70 to 480.
            ClippedBlt(d.m_pComposeSurface, RECT{10, 70, 10 + 2 * w, 480}, d.m_pChoiceSurface, RECT{0, 0, 2 * w, 410},
                       DDBLT_KEYSRC);
            break;
        default: break;
    }
    d.m_pChoiceSurface->SetColorKey(DDCKEY_SRCBLT, nullptr);
}

void CreateMessageFont(CVornithView& v) {
    // The size is at least 1: the size command takes less as 1 and a load refuses it.
    LOGFONT lf{};
    // A negative height asks GDI for the character height without the internal leading; a positive
    // one would mean the whole cell and give smaller glyphs.
    lf.lfHeight = -v.m_text.m_nFontSize;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    // A face name too long for the fixed array is cut, and the terminating zero is still written.
    std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", v.m_text.m_strFontFace.c_str());
    v.m_display.m_fontMessage.DeleteObject();
    v.m_display.m_fontMessage.CreateFontIndirect(&lf);
}
