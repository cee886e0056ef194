/*
 * Independent helpers with no shared state: they read one pixel, measure text, turn integers into
 * ASCII or full-width Shift-JIS digits, classify a name by its first character, trim a copy of a
 * string and swap two integers.
 */
#include "display/ImageUtilities.h"

#include "display/DibImage.h"

COLORREF GetDibPixel(const CDibImage& image, int x, int y, BYTE* pRed, BYTE* pGreen, BYTE* pBlue) {
    if (image.IsEmpty() || x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return CLR_INVALID;
    const COLORREF c = image.GetPixel(x, y);
    if (pRed) *pRed = static_cast<BYTE>(GetRValue(c));
    if (pGreen) *pGreen = static_cast<BYTE>(GetGValue(c));
    if (pBlue) *pBlue = static_cast<BYTE>(GetBValue(c));
    return c;
}

SIZE MeasureText(HDC hdc, const char* pszText) {
    RECT rc{};
    // DT_CALCRECT only fills rc and draws nothing; -1 makes DrawText take the text up to its
    // terminating null.
    DrawText(hdc, pszText, -1, &rc, DT_CALCRECT);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

CString IntToString(int n) { return CString::Formatted("%d", n); }

CString ToFullWidthNumerals(int n) {
    const CString digits = IntToString(n);
    CString out;
    for (int i = 0; i < digits.GetLength(); ++i) {
        const char c = digits[i];
        if (c < '0' || c > '9') continue;
        // Shift-JIS "０" is 0x82 0x4F; the other numerals follow it.
        out += static_cast<char>(0x82);
        // For '7' the second byte is 0x4F + 7 = 0x56.
        out += static_cast<char>(0x4F + (c - '0'));
    }
    return out;
}

int VarKindFromName(const char* pszName) {
    if (!pszName) return 16;
    switch (pszName[0]) {
        case '#': return 1;
        case '@': return 4;
        default: return 16;
    }
}

CString TrimString(const CString& str) {
    CString s = str;
    s.Trim();
    return s;
}

void SwapInts(int* a, int* b) {
    const int t = *a;
    *a = *b;
    *b = t;
}
