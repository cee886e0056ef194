#pragma once
// Device contexts, DIB sections, fonts and regions: the small part of GDI the engine uses.
//
// Handles are pointers into a process-wide object table, as in the old API: an object lives from
// its Create call to DeleteObject (DeleteDC for a memory DC); a DC of a surface comes from
// CDDSurface::GetDC and goes back with ReleaseDC. Every call checks its handles, so a stale or
// foreign handle fails (FALSE, null, CLR_INVALID) instead of touching memory. Text is Shift-JIS.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Types.h"
#include "platform/gfx/SurfaceFormat.h"

struct GdiObject;
struct GdiBitmap;
struct GdiFont;
struct GdiRegion;
struct GdiDC;
using HGDIOBJ = GdiObject*;
using HBITMAP = GdiBitmap*;
using HFONT = GdiFont*;
using HRGN = GdiRegion*;
using HDC = GdiDC*;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// ---- bitmaps

enum : DWORD { BI_RGB = 0, BI_BITFIELDS = 3 };
enum : UINT { DIB_RGB_COLORS = 0 };

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType = 0;
    DWORD bfSize = 0;
    WORD bfReserved1 = 0;
    WORD bfReserved2 = 0;
    DWORD bfOffBits = 0;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0;  // > 0 bottom-up rows, < 0 top-down
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = BI_RGB;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};

// The header and, for BI_BITFIELDS, the red, green and blue masks right after it.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[3];
};

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr;
};

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3] = {0, 0, 0};
    void* dshSection = nullptr;
    DWORD dsOffset = 0;
};

// A DIB section of 16, 24 or 32 bits (16-bit: 5-5-5 unless BI_BITFIELDS gives 5-6-5; 32-bit:
// B, G, R, X), rows padded to 4 bytes, bottom-up for a positive height. The header is read
// byte-wise, so it may lie at any address. *ppvBits receives the rows (first row in memory
// first), zero-filled. hdc, hSection and dwOffset are ignored.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                         void* hSection = nullptr, DWORD dwOffset = 0);
// A top-down bitmap in the format of the DC's current target (the display format for null).
HBITMAP CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight);
// BITMAP (sizeof(BITMAP)) or, for a DIB section, DIBSECTION; a font gives its LOGFONT.
// Returns the bytes written, 0 on a bad handle or a buffer too small for the smallest form.
int GetObject(HGDIOBJ h, int nSize, void* pv);

// ---- fonts

enum : LONG { FW_DONTCARE = 0, FW_NORMAL = 400, FW_SEMIBOLD = 600, FW_BOLD = 700, FW_HEAVY = 900 };
enum : BYTE { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SHIFTJIS_CHARSET = 128 };

constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    LONG lfHeight = 0;  // < 0: an em of -lfHeight pixels; > 0: a cell (ascent + descent) of that many
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;  // 600 and above draw emboldened
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};  // Shift-JIS, NUL-terminated
};

struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    BYTE tmCharSet = 0;
};

// The face is looked up by its Shift-JIS name: the four Japanese system faces map to the IPA
// fonts, other names go through fontconfig, and a face that cannot be found falls back to
// IPAGothic. Null only when no font file can be loaded at all or the argument is null.
HFONT CreateFontIndirect(const LOGFONT* plf);
HFONT CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                 DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD nCharSet,
                 DWORD nOutPrecision, DWORD nClipPrecision, DWORD nQuality, DWORD nPitchAndFamily,
                 const char* pszFace);

// ---- the objects behind the handles (opaque to engine code; fields are for platform/gfx)

class FontInstance;

struct GdiObject {
    enum Kind { BITMAP_OBJ, FONT_OBJ, REGION_OBJ };
    explicit GdiObject(Kind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    const Kind kind;
    int nSelected = 0;  // DCs it is selected into; such an object cannot be deleted
};

struct GdiBitmap : GdiObject {
    GdiBitmap() : GdiObject(BITMAP_OBJ) {}
    int width = 0;
    int height = 0;
    SurfaceFormat format;
    int stride = 0;         // bytes per row in memory
    bool bottomUp = false;  // the first row in memory is the bottom row
    bool isDibSection = false;
    DWORD compression = 0;
    std::vector<BYTE> bits;
};

struct GdiFont : GdiObject {
    GdiFont() : GdiObject(FONT_OBJ) {}
    LOGFONT lf;
    std::shared_ptr<FontInstance> instance;  // the face at its pixel size, with its glyph cache
};

struct GdiRegion : GdiObject {
    GdiRegion() : GdiObject(REGION_OBJ) {}
    // Y-x banded: bands sorted by top, rectangles in a band sorted by left, disjoint, touching
    // rectangles of a band merged, equal adjacent bands merged.
    std::vector<RECT> rects;
};

// ---- device contexts

// A memory DC holding a 1x1 bitmap until another is selected; hdc is ignored.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);

// Selects a bitmap or a font into the DC and returns the one it replaces (null on failure).
// A bitmap can be selected into one memory DC at a time; surface DCs take fonts only.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
// FALSE for a bad handle and for an object still selected into a DC (it stays valid).
BOOL DeleteObject(HGDIOBJ h);

enum : int { TRANSPARENT = 1, OPAQUE = 2 };

COLORREF SetTextColor(HDC hdc, COLORREF cr);  // returns the previous colour
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF cr);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int nMode);  // returns the previous mode, 0 on failure
int GetBkMode(HDC hdc);

// CLR_INVALID outside the target.
COLORREF GetPixel(HDC hdc, int x, int y);
// Stores the colour truncated to the target's channels; returns the colour stored (-1 outside).
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF cr);
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF cr);

enum : DWORD { SRCCOPY = 0x00CC0020, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062 };
// Copies w x h pixels from (xSrc, ySrc) to (x, y), converting between formats, clipped to both
// targets (the clipped part of the source moves with the destination). SRCCOPY, BLACKNESS and
// WHITENESS only.
BOOL BitBlt(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int xSrc, int ySrc, DWORD rop);

// ---- text

// Draws nCount bytes with the cell's top-left at (x, y); in OPAQUE mode the cell is filled with
// the background colour first. Antialiased glyphs are blended over the target. A byte pair that
// does not decode draws a substitute glyph and the text goes on.
BOOL TextOut(HDC hdc, int x, int y, const char* psz, int nCount);
inline BOOL TextOutA(HDC hdc, int x, int y, const char* psz, int n) { return TextOut(hdc, x, y, psz, n); }

enum : UINT { ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004 };
// ETO_OPAQUE fills *prc with the background colour; ETO_CLIPPED keeps the text inside *prc.
// pDx, when given, holds the advance of each character (one entry per byte pair or byte).
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* prc, const char* psz, UINT nCount,
                const int* pDx = nullptr);

enum : UINT {
    DT_TOP = 0x0000,
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_NOCLIP = 0x0100,
    DT_CALCRECT = 0x0400,
    DT_NOPREFIX = 0x0800,
};
// Draws (or with DT_CALCRECT measures into *prc) the text in the rectangle; nCount -1 means up to
// the NUL. Lines break at CR/LF unless DT_SINGLELINE, and with DT_WORDBREAK also where a word
// (or a double-byte character) would pass the right edge. "&x" underlines nothing but drops the
// "&" ("&&" is "&") unless DT_NOPREFIX. Returns the height of the text, 0 on failure.
int DrawText(HDC hdc, const char* psz, int nCount, RECT* prc, UINT format);
inline int DrawTextA(HDC hdc, const char* psz, int n, RECT* prc, UINT f) { return DrawText(hdc, psz, n, prc, f); }

// Width of the characters' advances and the font's cell height.
BOOL GetTextExtentPoint32(HDC hdc, const char* psz, int nCount, SIZE* pSize);
inline BOOL GetTextExtentPoint32A(HDC hdc, const char* psz, int n, SIZE* p) { return GetTextExtentPoint32(hdc, psz, n, p); }
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* ptm);

// ---- regions

enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
enum : DWORD { RDH_RECTANGLES = 1 };

struct RGNDATAHEADER {
    DWORD dwSize = sizeof(RGNDATAHEADER);
    DWORD iType = RDH_RECTANGLES;
    DWORD nCount = 0;
    DWORD nRgnSize = 0;
    RECT rcBound;
};
static_assert(sizeof(RGNDATAHEADER) == 32);

// The header followed by nCount RECTs.
struct RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
};

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* prc);
// A region from a rectangle list; nBytes is the size of the block, which must hold the header
// and the nCount rectangles it claims (null otherwise). The transform must be null.
HRGN ExtCreateRegion(const void* pXform, DWORD nBytes, const RGNDATA* pData);
// dest := src1 op src2 (src2 unused for RGN_COPY). dest may be src1 or src2. Returns the kind of
// the result (NULLREGION, SIMPLEREGION, COMPLEXREGION) or RGN_ERROR.
int CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int mode);
BOOL PtInRegion(HRGN hrgn, int x, int y);
int GetRgnBox(HRGN hrgn, RECT* prc);
int OffsetRgn(HRGN hrgn, int dx, int dy);
BOOL EqualRgn(HRGN a, HRGN b);
// The region as y-x banded rectangles; with nBytes too small (or pData null) only the needed size.
DWORD GetRegionData(HRGN hrgn, DWORD nBytes, RGNDATA* pData);

// ---- framework-style owners

// Owns one GDI object handle and deletes it on destruction.
template <typename H>
class CGdiObjectT {
public:
    CGdiObjectT() = default;
    ~CGdiObjectT() { DeleteObject(); }
    CGdiObjectT(const CGdiObjectT&) = delete;
    CGdiObjectT& operator=(const CGdiObjectT&) = delete;

    operator H() const { return m_h; }
    H GetSafeHandle() const { return m_h; }
    BOOL Attach(H h) { DeleteObject(); m_h = h; return h != nullptr; }
    H Detach() { H h = m_h; m_h = nullptr; return h; }
    BOOL DeleteObject() {
        if (!m_h) return FALSE;
        BOOL ok = ::DeleteObject(m_h);
        m_h = nullptr;
        return ok;
    }

protected:
    H m_h = nullptr;
};

class CFont : public CGdiObjectT<HFONT> {
public:
    BOOL CreateFontIndirect(const LOGFONT* plf) { return Attach(::CreateFontIndirect(plf)); }
};

class CBitmap : public CGdiObjectT<HBITMAP> {
public:
    BOOL CreateCompatibleBitmap(HDC hdc, int w, int h) { return Attach(::CreateCompatibleBitmap(hdc, w, h)); }
};

class CRgn : public CGdiObjectT<HRGN> {
public:
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    int CombineRgn(HRGN a, HRGN b, int mode) { return ::CombineRgn(m_h, a, b, mode); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(m_h, x, y); }
};
