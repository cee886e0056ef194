#pragma once
// The engine's free functions on system-memory surfaces in the display's pixel format: creating,
// copying, filling, measuring and moving, the three colour keys and DirectDraw error messages.
// A surface slot is the address of the caller's SurfacePtr; releasing is resetting it.
#include "platform/core/Types.h"
#include "platform/gfx/DDraw.h"
#include "platform/gfx/Gdi.h"

// Source keys measured in the display format: the low value is the key colour (green, black,
// white), the high value black.
extern DDCOLORKEY g_ckGreen;
extern DDCOLORKEY g_ckBlack;
extern DDCOLORKEY g_ckWhite;

// Releases the slot's surface, then makes a width x height one (0 means 640 and 480). On failure
// the slot stays null and two message boxes say why.
HRESULT CreateOffscreenSurface(SurfacePtr* ppSurface, int nWidth, int nHeight);
// As CreateOffscreenSurface, without messages; the surface is marked video memory.
HRESULT CreateVideoSurface(SurfacePtr* ppSurface, int nWidth, int nHeight);
// A new surface of the source's size holding a copy of it; the slot stays null on failure.
void DuplicateSurface(SurfacePtr* ppSurface, const SurfacePtr& pSource);
// The whole source to (0, 0) of the destination, no key.
HRESULT CopySurface(const SurfacePtr& pDest, const SurfacePtr& pSource);
void FillSurface(const SurfacePtr& pSurface, COLORREF cr);
void GetSurfaceSize(SIZE* pSize, const SurfacePtr& pSurface);
// Fills the destination with the destination-sized window of the source whose top-left lies
// fProgress / nTotal of the way from (x0, y0) to (x1, y1).
HRESULT MoveBlit(const SurfacePtr& pDest, const SurfacePtr& pSource, int x0, int y0, int x1, int y1,
                 float fProgress, int nTotal);
// The key for 1 (green), 2 (black) or 3 (white); null otherwise.
DDCOLORKEY* ColorKeyBySlot(int nSlot);
// A message box naming a DirectDraw error; nothing for results without a name.
void ShowDDError(HRESULT hr);
// The name ShowDDError shows, or null.
const char* DDErrorName(HRESULT hr);

void InitSurfaceDesc(DDSURFACEDESC2* pDesc);
DDBLTFX* InitBltFx(DDBLTFX* pFx, DWORD dwFillColor);
// A new clipper whose clip list is the one rectangle.
HRESULT SetSurfaceClipRect(ClipperPtr* ppClipper, const RECT* pRect);
// The raw pixel value the surface's format stores for the colour (measured at its top-left
// pixel, which is restored); 0xFFFFFFFF when the surface cannot be locked. CLR_INVALID reads
// the value already there.
DWORD SurfaceColorMatch(const SurfacePtr& pSurface, COLORREF cr);
