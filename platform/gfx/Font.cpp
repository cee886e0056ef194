/*
 * Turns a LOGFONT into a font handle: the face name picks a file, then file, height and boldness
 * pick a shared FontInstance, and the finished object enters the GDI table. CreateFont packs its
 * arguments into a LOGFONT and takes the same route. Text metrics come from the instance of the
 * DC's font, or of a stock font made on first need.
 */
#include <cstring>

#include "platform/gfx/FontFile.h"
#include "platform/gfx/FontInstance.h"
#include "platform/gfx/GdiTable.h"

namespace {

// Weights from this one up are drawn emboldened.
constexpr LONG kBoldWeight = 600;

}  // namespace

HFONT CreateFontIndirect(const LOGFONT* plf) {
    if (!plf) return nullptr;
    LOGFONT lf = *plf;
    // A name filling all 32 bytes would have no NUL; cutting the copy to 31 keeps the lookup
    // inside the array.
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    // Boldness is a yes or no: weights 600 and 700 share one instance and its glyphs, 599 gets the
    // regular one.
    auto instance = FontInstance::Get(FontFileForFace(lf.lfFaceName), lf.lfHeight, lf.lfWeight >= kBoldWeight);
    if (!instance) return nullptr;
    auto font = std::make_unique<GdiFont>();
    font->lf = lf;
    font->instance = std::move(instance);
    return static_cast<HFONT>(gdi::Add(std::move(font)));
}

HFONT CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, DWORD bItalic,
                 DWORD bUnderline, DWORD bStrikeOut, DWORD nCharSet, DWORD nOutPrecision, DWORD nClipPrecision,
                 DWORD nQuality, DWORD nPitchAndFamily, const char* pszFace) {
    LOGFONT lf;
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = nWeight;
    lf.lfItalic = static_cast<BYTE>(bItalic);
    lf.lfUnderline = static_cast<BYTE>(bUnderline);
    lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
    lf.lfCharSet = static_cast<BYTE>(nCharSet);
    lf.lfOutPrecision = static_cast<BYTE>(nOutPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(nClipPrecision);
    lf.lfQuality = static_cast<BYTE>(nQuality);
    lf.lfPitchAndFamily = static_cast<BYTE>(nPitchAndFamily);
    // At most 31 bytes are copied, so the last zero of the initialised array stays as terminator.
    if (pszFace) std::strncpy(lf.lfFaceName, pszFace, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

namespace gdi {

// A DC without a selected font draws with the stock font: the proportional gothic face at
// 12 pixels. It is selected forever, so DeleteObject refuses it.
HFONT FontOf(const GdiDC& dc) {
    if (dc.font) return dc.font;
    static HFONT stock = [] {
        LOGFONT lf;
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        HFONT f = CreateFontIndirect(&lf);
        // The static is initialised once, so a failed creation stays null for the rest of the
        // process.
        if (f) ++f->nSelected;
        return f;
    }();
    return stock;
}

}  // namespace gdi

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* ptm) {
    GdiDC* dc = gdi::FindDC(hdc);
    if (!dc || !ptm) return FALSE;
    GdiFont* f = gdi::FindFont(gdi::FontOf(*dc));
    if (!f) return FALSE;
    const FontMetrics& m = f->instance->Metrics();
    *ptm = TEXTMETRIC{};
    ptm->tmHeight = m.height;
    ptm->tmAscent = m.ascent;
    ptm->tmDescent = m.descent;
    ptm->tmInternalLeading = m.internalLeading;
    ptm->tmAveCharWidth = m.aveCharWidth;
    ptm->tmMaxCharWidth = m.maxCharWidth;
    // A weight of 0 (FW_DONTCARE) is reported as 400; others are reported as they were asked for.
    ptm->tmWeight = f->lf.lfWeight ? f->lf.lfWeight : FW_NORMAL;
    ptm->tmCharSet = f->lf.lfCharSet;
    return TRUE;
}
