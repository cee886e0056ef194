/*
 * Reads a packed picture from an archive, decodes it to a DIB and draws that into a new
 * system-memory surface. When there is no archive, or the entry is missing, empty or undecodable,
 * a filled rectangle with the name on it takes the picture's place. The default archive is one
 * shared pointer, which has to be set before pictures are loaded without an archive of their own.
 */
#include "display/GpsSurface.h"

#include <cstring>
#include <vector>

#include "archive/ArcFile.h"
#include "display/DibImage.h"
#include "display/GpsFormat.h"
#include "display/Surfaces.h"
#include "platform/msg/MessageBox.h"

namespace {

// Borrowed: nothing here deletes it, so it must be reset before the archive goes away.
CArcFile* g_pImageArchive = nullptr;

// A COLORREF is 0x00BBGGRR: blue 128 and green 128 here, blue 128 alone below.
constexpr COLORREF kPortraitPlaceholder = 0x808000;
constexpr COLORREF kPlaceholder = 0x800000;

SurfacePtr MakePlaceholder(const char* pszName) {
    const bool portrait = std::strncmp(pszName, "bst", 3) == 0;
    SurfacePtr surface;
    if (CreateOffscreenSurface(&surface, portrait ? 150 : 640, portrait ? 480 : 480) != DD_OK) return nullptr;
    FillSurface(surface, portrait ? kPortraitPlaceholder : kPlaceholder);
    HDC hdc = nullptr;
    if (surface->GetDC(&hdc) == DD_OK) {
        SetTextColor(hdc, RGB(255, 255, 255));
        SetBkColor(hdc, RGB(0, 255, 0));
        SetBkMode(hdc, TRANSPARENT);
        // DrawText clips to this square, so a long name is cut off.
        RECT rc{0, 0, 100, 100};
        DrawText(hdc, pszName, -1, &rc, 0);
        surface->ReleaseDC(hdc);
    }
    return surface;
}

}  // namespace

void SetImageArchive(CArcFile* pArchive) { g_pImageArchive = pArchive; }
CArcFile* GetImageArchive() { return g_pImageArchive; }

SurfacePtr CreateSurfaceFromDib(const CDibImage& image) {
    if (image.IsEmpty()) return nullptr;
    DDSURFACEDESC2 ddsd;
    InitSurfaceDesc(&ddsd);
    ddsd.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    ddsd.dwWidth = static_cast<DWORD>(image.GetWidth());
    ddsd.dwHeight = static_cast<DWORD>(image.GetHeight());
    ddsd.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    SurfacePtr surface;
    HRESULT hr = CreateSurface(&ddsd, &surface);
    if (hr != DD_OK || !surface) {
        ShowDDError(hr);
        AfxMessageBox("Create Surface Failed", MB_OK);
        return nullptr;
    }
    HDC hdc = nullptr;
    if (surface->GetDC(&hdc) == DD_OK) {
        image.BltToDC(hdc, 0, 0, image.GetWidth(), image.GetHeight(), 0, 0);
        surface->ReleaseDC(hdc);
    }
    return surface;
}

SurfacePtr LoadGpsSurface(const char* pszName, LONG* pOrigin, CArcFile* pArchive) {
    if (!pszName) pszName = "";
    CArcFile* arc = pArchive ? pArchive : g_pImageArchive;
    std::vector<BYTE> data;
    const int size = arc ? arc->ReadAlloc(CString(pszName) + ".gps", data, kMaxGpsEntrySize) : -1;
    // An empty entry is a missing picture, like one that does not decode.
    if (size > 0) {
        CDibImage image;
        image.LoadGps(data.data(), size);
        if (!image.IsEmpty()) {
            SurfacePtr surface = CreateSurfaceFromDib(image);
            // The caller's origin changes only once a surface exists.
            if (surface && pOrigin) {
                pOrigin[0] = image.m_nOriginX;
                pOrigin[1] = image.m_nOriginY;
            }
            // May be null: a picture that decodes but gets no surface has no placeholder drawn for
            // it.
            return surface;
        }
    }
    return MakePlaceholder(pszName);
}
