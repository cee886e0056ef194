/*
 * Creates, copies, fills, measures and scrolls DirectDraw surfaces, and turns error codes into
 * message boxes. The creation functions share MakeSurface, which empties the caller's slot before
 * making the new surface and leaves it null on failure. Colour fills go through SurfaceColorMatch,
 * which finds the raw pixel value of a colour by writing it to the surface and reading it back.
 * DirectDraw structures are zeroed and sized by the two Init helpers before use.
 */
#include "display/Surfaces.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/Gdi.h"
#include "platform/msg/MessageBox.h"

DDCOLORKEY g_ckGreen;
DDCOLORKEY g_ckBlack;
DDCOLORKEY g_ckWhite;

namespace {

// "オフスクリーンサーフェスの作成に失敗しました"
constexpr const char kOffscreenFailed[] =
    "\x83\x49\x83\x74\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x83\x54\x81\x5b\x83\x74\x83\x46\x83\x58"
    "\x82\xcc\x8d\xec\x90\xac\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd";

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Width and height default independently, so a call with (0, 100) makes a 640 x 100 surface.
// memoryCaps chooses between system and video memory.
HRESULT MakeSurface(SurfacePtr* ppSurface, int w, int h, DWORD memoryCaps) {
    ppSurface->reset();
    DDSURFACEDESC2 ddsd;
    InitSurfaceDesc(&ddsd);
    ddsd.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    ddsd.dwWidth = static_cast<DWORD>(w == 0 ? kScreenWidth : w);
    ddsd.dwHeight = static_cast<DWORD>(h == 0 ? kScreenHeight : h);
    ddsd.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | memoryCaps;
    HRESULT hr = CreateSurface(&ddsd, ppSurface);
    if (hr != DD_OK) ppSurface->reset();
    return hr;
}

struct ErrorName {
    HRESULT hr;
    const char* name;
};

constexpr ErrorName kErrorNames[] = {
    {DDERR_UNSUPPORTED, "DDERR_UNSUPPORTED"},
    {static_cast<HRESULT>(0x80004003), ""},
    {DDERR_GENERIC, "DDERR_GENERIC"},
    {DDERR_OUTOFMEMORY, "DDERR_OUTOFMEMORY"},
    {DDERR_INVALIDPARAMS, "DDERR_INVALIDPARAMS"},
    {DDERR_INCOMPATIBLEPRIMARY, "DDERR_INCOMPATIBLEPRIMARY"},
    {DDERR_INVALIDCAPS, "DDERR_INVALIDCAPS"},
    {DDERR_INVALIDCLIPLIST, "DDERR_INVALIDCLIPLIST"},
    {DDERR_INVALIDOBJECT, "DDERR_INVALIDOBJECT"},
    {DDERR_INVALIDPIXELFORMAT, "DDERR_INVALIDPIXELFORMAT"},
    {DDERR_INVALIDRECT, "DDERR_INVALIDRECT"},
    {DDERR_NOALPHAHW, "DDERR_NOALPHAHW"},
    {DDERR_NOCLIPLIST, "DDERR_NOCLIPLIST"},
    {DDERR_NOCOOPERATIVELEVELSET, "DDERR_NOCOOPERATIVELEVELSET"},
    {DDERR_NOEXCLUSIVEMODE, "DDERR_NOEXCLUSIVEMODE"},
    {DDERR_NOFLIPHW, "DDERR_NOFLIPHW"},
    {DDERR_NOMIRRORHW, "DDERR_NOMIRRORHW"},
    {DDERR_NOOVERLAYHW, "DDERR_NOOVERLAYHW"},
    {DDERR_NORASTEROPHW, "DDERR_NORASTEROPHW"},
    {DDERR_NOROTATIONHW, "DDERR_NOROTATIONHW"},
    {DDERR_NOSTRETCHHW, "DDERR_NOSTRETCHHW"},
    {DDERR_NOZBUFFERHW, "DDERR_NOZBUFFERHW"},
    {DDERR_OUTOFVIDEOMEMORY, "DDERR_OUTOFVIDEOMEMORY"},
    {DDERR_SURFACEBUSY, "DDERR_SURFACEBUSY"},
    {DDERR_SURFACELOST, "DDERR_SURFACELOST"},
    {DDERR_WASSTILLDRAWING, "DDERR_WASSTILLDRAWING"},
    {DDERR_NODIRECTDRAWHW, "DDERR_NODIRECTDRAWHW"},
    {DDERR_PRIMARYSURFACEALREADYEXISTS, "DDERR_PRIMARYSURFACEALREADYEXISTS"},
    {DDERR_NOEMULATION, "DDERR_NOEMULATION"},
    {DDERR_HWNDSUBCLASSED, "DDERR_HWNDSUBCLASSED"},
    {DDERR_HWNDALREADYSET, "DDERR_HWNDALREADYSET"},
    {DDERR_NOBLTHW, "DDERR_NOBLTHW"},
    {DDERR_NODDROPSHW, "DDERR_NODDROPSHW"},
    {DDERR_EXCLUSIVEMODEALREADYSET, "DDERR_EXCLUSIVEMODEALREADYSET"},
    {DDERR_WRONGMODE, "DDERR_WRONGMODE"},
    {DDERR_IMPLICITLYCREATED, "DDERR_IMPLICITLYCREATED"},
    {DDERR_UNSUPPORTEDMODE, "DDERR_UNSUPPORTEDMODE"},
    {DDERR_NOMIPMAPHW, "DDERR_NOMIPMAPHW"},
};

}  // namespace

HRESULT CreateOffscreenSurface(SurfacePtr* ppSurface, int nWidth, int nHeight) {
    HRESULT hr = MakeSurface(ppSurface, nWidth, nHeight, DDSCAPS_SYSTEMMEMORY);
    if (hr != DD_OK) {
        AfxMessageBox(kOffscreenFailed);
        // This second box depends on kErrorNames holding the code; for one that is not listed the
        // general message stands alone.
        ShowDDError(hr);
    }
    return hr;
}

HRESULT CreateVideoSurface(SurfacePtr* ppSurface, int nWidth, int nHeight) {
    return MakeSurface(ppSurface, nWidth, nHeight, DDSCAPS_VIDEOMEMORY);
}

void DuplicateSurface(SurfacePtr* ppSurface, const SurfacePtr& pSource) {
    // The source must not be the slot itself: the reset comes first, so the source would then be
    // null and nothing would be copied.
    ppSurface->reset();
    if (!pSource) return;
    if (MakeSurface(ppSurface, pSource->Width(), pSource->Height(), DDSCAPS_SYSTEMMEMORY) != DD_OK) return;
    CopySurface(*ppSurface, pSource);
}

HRESULT CopySurface(const SurfacePtr& pDest, const SurfacePtr& pSource) {
    if (!pDest || !pSource) return DDERR_INVALIDPARAMS;
    return pDest->BltFast(0, 0, pSource, nullptr, DDBLTFAST_WAIT | DDBLTFAST_NOCOLORKEY);
}

void FillSurface(const SurfacePtr& pSurface, COLORREF cr) {
    if (!pSurface) return;
    DDBLTFX fx;
    // A colour fill takes a raw pixel value, not a COLORREF, hence the conversion. It costs DC and
    // lock round trips on the surface per fill. With CLR_INVALID the surface is filled with the
    // value of its own top-left pixel.
    InitBltFx(&fx, SurfaceColorMatch(pSurface, cr));
    pSurface->Blt(nullptr, static_cast<CDDSurface*>(nullptr), nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

void GetSurfaceSize(SIZE* pSize, const SurfacePtr& pSurface) {
    // On a null argument *pSize is left as it was, so a caller that cannot rule this out must
    // initialise it.
    if (!pSize || !pSurface) return;
    DDSURFACEDESC2 ddsd;
    InitSurfaceDesc(&ddsd);
    pSurface->GetSurfaceDesc(&ddsd);
    pSize->cx = static_cast<LONG>(ddsd.dwWidth);
    pSize->cy = static_cast<LONG>(ddsd.dwHeight);
}

HRESULT MoveBlit(const SurfacePtr& pDest, const SurfacePtr& pSource, int x0, int y0, int x1, int y1,
                 float fProgress, int nTotal) {
    if (!pDest || !pSource) return DDERR_INVALIDPARAMS;
    int ox = 0, oy = 0;
    // The fraction of the progress is dropped, so the window moves in whole units of nTotal: 2.9
    // counts as 2.
    const int n = static_cast<int>(fProgress);
    // The nTotal test prevents a division by zero; in that case the window stays at (x0, y0).
    if (fProgress != 0.0f && nTotal != 0) {
        // trunc(d / total * n) as exact integer arithmetic: at n = total the offset is d itself.
        ox = static_cast<int>(static_cast<long long>(x1 - x0) * n / nTotal);
        // The product is formed in 64 bits so that it cannot overflow before the division. From 0
        // to 100 at progress 15 of 60 the offset is 100 * 15 / 60 = 25.
        oy = static_cast<int>(static_cast<long long>(y1 - y0) * n / nTotal);
    }
    SIZE sz;
    GetSurfaceSize(&sz, pDest);
    // The window has the destination's size, so the blit copies without stretching.
    RECT src{x0 + ox, y0 + oy, x0 + ox + sz.cx, y0 + oy + sz.cy};
    return pDest->Blt(nullptr, pSource, &src, DDBLT_WAIT, nullptr);
}

DDCOLORKEY* ColorKeyBySlot(int nSlot) {
    switch (nSlot) {
        case 1: return &g_ckGreen;
        case 2: return &g_ckBlack;
        case 3: return &g_ckWhite;
        default: return nullptr;
    }
}

const char* DDErrorName(HRESULT hr) {
    for (const auto& e : kErrorNames)
        if (e.hr == hr) return e.name;
    return nullptr;
}

void ShowDDError(HRESULT hr) {
    if (const char* name = DDErrorName(hr)) AfxMessageBox(name, MB_OK);
}

void InitSurfaceDesc(DDSURFACEDESC2* pDesc) {
    *pDesc = DDSURFACEDESC2{};
    // DirectDraw checks dwSize to recognise the structure's version, and rejects a call where it
    // is not set.
    pDesc->dwSize = sizeof(DDSURFACEDESC2);
}

DDBLTFX* InitBltFx(DDBLTFX* pFx, DWORD dwFillColor) {
    *pFx = DDBLTFX{};
    pFx->dwSize = sizeof(DDBLTFX);
    pFx->dwFillColor = dwFillColor;
    return pFx;
}

// Builds by hand the region data SetClipList expects: a header followed directly by its
// rectangles, here one, which is also the bounding box. pRect must not be null. The clipper is not
// attached to a surface here; that is left to the caller.
HRESULT SetSurfaceClipRect(ClipperPtr* ppClipper, const RECT* pRect) {
    HRESULT hr = CreateClipper(0, ppClipper);
    // Success without a clipper is turned into DDERR_GENERIC, so DD_OK means that the clip list
    // was set.
    if (hr != DD_OK || !*ppClipper) return hr != DD_OK ? hr : DDERR_GENERIC;
    struct {
        RGNDATAHEADER rdh;
        RECT rc;
    } data;
    data.rdh.dwSize = sizeof(RGNDATAHEADER);
    data.rdh.iType = RDH_RECTANGLES;
    data.rdh.nCount = 1;
    data.rdh.nRgnSize = sizeof(RECT);
    data.rdh.rcBound = *pRect;
    data.rc = *pRect;
    return (*ppClipper)->SetClipList(&data, sizeof(data));
}

// Lets GDI convert the colour, then reads the stored bits through a lock. On a 5-6-5 surface
// RGB(255, 0, 0) reads back as 0xF800. The surface is briefly modified, so it must not be locked
// or have a DC out during the call.
DWORD SurfaceColorMatch(const SurfacePtr& pSurface, COLORREF cr) {
    if (!pSurface) return 0xFFFFFFFF;
    COLORREF old = CLR_INVALID;
    HDC hdc = nullptr;
    if (cr != CLR_INVALID && pSurface->GetDC(&hdc) == DD_OK) {
        old = ::GetPixel(hdc, 0, 0);
        ::SetPixel(hdc, 0, 0, cr);
        // The DC has to be released before the Lock below, since DirectDraw keeps the surface
        // locked while a DC is out.
        pSurface->ReleaseDC(hdc);
    }
    DWORD value = 0xFFFFFFFF;
    DDSURFACEDESC2 ddsd;
    InitSurfaceDesc(&ddsd);
    HRESULT hr;
    // Without DDLOCK_WAIT the call returns while a blit is pending, so it is repeated until the
    // surface is free or another error comes.
    while ((hr = pSurface->Lock(nullptr, &ddsd, 0)) == DDERR_WASSTILLDRAWING) {}
    if (hr == DD_OK) {
        std::memcpy(&value, ddsd.lpSurface, std::min<size_t>(4, ddsd.ddpfPixelFormat.dwRGBBitCount / 8));
        // Clears the upper bytes that memcpy left at 0xFF: with 16 bits, 0xFFFFF800 becomes
        // 0xF800. At 32 bits there is nothing to clear, and the shift would be undefined.
        if (ddsd.ddpfPixelFormat.dwRGBBitCount < 32) value &= (1u << ddsd.ddpfPixelFormat.dwRGBBitCount) - 1;
        pSurface->Unlock(nullptr);
    }
    // old is still CLR_INVALID if the first GetDC or GetPixel failed; there is then no known
    // colour to put back.
    if (cr != CLR_INVALID && old != CLR_INVALID && pSurface->GetDC(&hdc) == DD_OK) {
        ::SetPixel(hdc, 0, 0, old);
        pSurface->ReleaseDC(hdc);
    }
    return value;
}
