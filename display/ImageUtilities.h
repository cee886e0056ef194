#pragma once
// Small shared helpers of the display and text code: DIB pixel reads, text measuring, number
// and name conversions.
#include "platform/core/CString.h"
#include "platform/core/Types.h"
#include "platform/gfx/Gdi.h"

class CDibImage;

// The pixel at (x, y) from the image's top left as RGB; each given out-pointer receives its
// channel. CLR_INVALID (out-pointers untouched) for a point outside the image or an empty one.
COLORREF GetDibPixel(const CDibImage& image, int x, int y, BYTE* pRed = nullptr, BYTE* pGreen = nullptr,
                     BYTE* pBlue = nullptr);

// The width and height the text takes in the DC's font.
SIZE MeasureText(HDC hdc, const char* pszText);
CString IntToString(int n);
// The digits of n as full-width numerals; the minus sign is dropped.
CString ToFullWidthNumerals(int n);
// The bit width of a variable kind by the name's first character: "#" 1, "@" 4, else 16.
int VarKindFromName(const char* pszName);
CString TrimString(const CString& str);
void SwapInts(int* a, int* b);
