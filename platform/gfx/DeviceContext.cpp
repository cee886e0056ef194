/*
 * Implements device contexts: selecting bitmaps and fonts, colours, single pixels and BitBlt.
 * Handles are resolved through the gdi table, and a call whose DC is not found reports failure. A
 * memory DC draws into its selected bitmap, and the nSelected counts link selection to deletion,
 * since DeleteObject refuses an object still in use. BitBlt clamps and clips its rectangles, then
 * leaves the pixels to the Blitter loops.
 */
#include <algorithm>
#include <utility>

#include "platform/gfx/Blitter.h"
#include "platform/gfx/DDraw.h"
#include "platform/gfx/GdiTable.h"

namespace {

// Coordinates beyond this are clamped before any arithmetic, so sums cannot overflow.
constexpr int kCoordLimit = 1 << 28;

int Clamp(int v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

}  // namespace

HDC CreateCompatibleDC(HDC) {
    auto dc = std::make_unique<GdiDC>();
    // A new DC gets a 1x1 bitmap in the display format, so it has a valid target before anything
    // is selected.
    HBITMAP one = CreateCompatibleBitmap(nullptr, 1, 1);
    if (!one) return nullptr;
    GdiBitmap* bm = gdi::FindBitmap(one);
    ++bm->nSelected;
    dc->bitmap = one;
    dc->defaultBitmap = one;
    dc->target = gdi::TargetOf(*bm);
    return gdi::AddDC(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
    GdiDC* dc = gdi::FindDC(hdc);
    if (!dc || dc->surface) return FALSE;  // a surface DC goes back through ReleaseDC
    gdi::RemoveDC(hdc);
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    GdiDC* dc = gdi::FindDC(hdc);
    GdiObject* obj = gdi::Find(h);
    if (!dc || !obj) return nullptr;
    if (obj->kind == GdiObject::FONT_OBJ) {
        // A null dc->font means the default font, so the caller is given the one FontOf finds and
        // can select it back later.
        HGDIOBJ old = dc->font ? static_cast<HGDIOBJ>(dc->font) : static_cast<HGDIOBJ>(gdi::FontOf(*dc));
        // The old count drops before the new one rises, so selecting the same font again leaves
        // its count unchanged.
        if (dc->font) --dc->font->nSelected;
        dc->font = static_cast<HFONT>(obj);
        ++obj->nSelected;
        return old;
    }
    if (obj->kind == GdiObject::BITMAP_OBJ) {
        if (dc->surface) return nullptr;
        auto* bm = static_cast<GdiBitmap*>(obj);
        // Must come before the count test: the DC's own bitmap already has a count above 0 and
        // would be refused as taken.
        if (bm == dc->bitmap) return bm;
        if (bm->nSelected > 0) return nullptr;  // in another DC
        HBITMAP old = dc->bitmap;
        --old->nSelected;
        dc->bitmap = bm;
        ++bm->nSelected;
        // The target describes the selected bitmap's pixels, so it has to change together with
        // dc->bitmap.
        dc->target = gdi::TargetOf(*bm);
        return old;
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ h) {
    GdiObject* obj = gdi::Find(h);
    // Deleting a selected bitmap would leave its DC's target pointing at freed pixels.
    if (!obj || obj->nSelected > 0) return FALSE;
    gdi::Remove(h);
    return TRUE;
}

COLORREF SetTextColor(HDC hdc, COLORREF cr) {
    GdiDC* dc = gdi::FindDC(hdc);
    if (!dc) return CLR_INVALID;
    // Masking to 24 bits keeps CLR_INVALID from being stored, so a later call cannot return it as
    // an old colour.
    return std::exchange(dc->textColor, cr & 0xFFFFFF);
}

COLORREF GetTextColor(HDC hdc) {
    GdiDC* dc = gdi::FindDC(hdc);
    return dc ? dc->textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF cr) {
    GdiDC* dc = gdi::FindDC(hdc);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->bkColor, cr & 0xFFFFFF);
}

COLORREF GetBkColor(HDC hdc) {
    GdiDC* dc = gdi::FindDC(hdc);
    return dc ? dc->bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int nMode) {
    GdiDC* dc = gdi::FindDC(hdc);
    if (!dc || (nMode != TRANSPARENT && nMode != OPAQUE)) return 0;
    return std::exchange(dc->bkMode, nMode);
}

int GetBkMode(HDC hdc) {
    GdiDC* dc = gdi::FindDC(hdc);
    return dc ? dc->bkMode : 0;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    GdiDC* dc = gdi::FindDC(hdc);
    if (!dc) return CLR_INVALID;
    const PixelTarget t = gdi::TargetOf(*dc);
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return CLR_INVALID;
    return t.format.ToColor(ReadRaw(t.At(x, y), t.Bpp()));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF cr) {
    GdiDC* dc = gdi::FindDC(hdc);
    if (!dc) return CLR_INVALID;
    const PixelTarget t = gdi::TargetOf(*dc);
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return CLR_INVALID;
    const DWORD raw = t.format.FromColor(cr);
    WriteRaw(t.At(x, y), t.Bpp(), raw);
    // Returns the colour as stored, which can differ from cr when the format has fewer bits per
    // channel.
    return t.format.ToColor(raw);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF cr) { return SetPixel(hdc, x, y, cr) != CLR_INVALID; }

BOOL BitBlt(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int xSrc, int ySrc, DWORD rop) {
    GdiDC* d = gdi::FindDC(hdcDest);
    if (!d) return FALSE;
    const PixelTarget dt = gdi::TargetOf(*d);
    x = Clamp(x);
    y = Clamp(y);
    w = Clamp(w);
    h = Clamp(h);
    // Negative sizes do not mirror; like empty ones they draw nothing and succeed, whatever the
    // rop.
    if (w <= 0 || h <= 0) return TRUE;
    // Solid fills are handled before hdcSrc is looked up, so they need no source DC.
    if (rop == BLACKNESS || rop == WHITENESS) {
        RECT r{x, y, x + w, y + h}, clipped;
        const RECT b = dt.Bounds();
        if (IntersectRect(&clipped, &r, &b))
            FillPixels(dt, clipped, dt.format.FromColor(rop == BLACKNESS ? RGB(0, 0, 0) : RGB(255, 255, 255)));
        return TRUE;
    }
    if (rop != SRCCOPY) return FALSE;
    GdiDC* s = gdi::FindDC(hdcSrc);
    if (!s) return FALSE;
    const PixelTarget st = gdi::TargetOf(*s);
    xSrc = Clamp(xSrc);
    ySrc = Clamp(ySrc);
    RECT src{xSrc, ySrc, xSrc + w, ySrc + h};
    // Destination pixels whose source lies outside the source bitmap stay untouched, and a blit
    // clipped away entirely still returns TRUE.
    if (ClipCopy(dt, &x, &y, st, &src)) ConvertPixels(dt, x, y, st, src);
    return TRUE;
}
