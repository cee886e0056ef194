#pragma once
// The exclusive full-screen display: a DirectDraw object whose display mode gives the size of its
// primary surface and the pixel format of every surface made after it, and whose primary shows
// through the window backend: a flip shows the new front buffer, a blit onto the primary the
// rectangle it wrote. The window stays 640x480: the front buffer's top-left 640x480 part is shown,
// converted to the backend's pixels.
//
// What the hardware and other programs do is in the hands of tests: the display output says which
// depths the display offers (platform/gfx/DisplayOutput.h); LoseSurfaces is another program
// taking the display, SetRestoreResult keeps it from giving the surfaces back, FailNextFlips is a
// flip the hardware has not finished.
#include <memory>

#include "platform/gfx/DDraw.h"

class CFullScreenDevice : public CDirectDraw {
public:
    CFullScreenDevice();
    ~CFullScreenDevice() override;
    CFullScreenDevice(const CFullScreenDevice&) = delete;
    CFullScreenDevice& operator=(const CFullScreenDevice&) = delete;

    // A surface in the mode's pixel format unless the description names one; a primary has the
    // mode's size (640x480 in the display format before a mode is set).
    HRESULT CreateSurface(const DDSURFACEDESC2* pDesc, SurfacePtr* ppSurface, void* pUnkOuter = nullptr) override;
    // DDSCL_EXCLUSIVE with DDSCL_FULLSCREEN allows display-mode changes; other levels end that.
    HRESULT SetCooperativeLevel(std::uint32_t hWnd, DWORD dwFlags) override;
    // DDERR_NOEXCLUSIVEMODE without the exclusive level; DDERR_UNSUPPORTEDMODE for a depth the
    // display does not offer or a size outside 1..16384. 16 bits is the display format's 16-bit
    // layout (5-6-5 unless that is 5-5-5). Surfaces made before keep their format.
    HRESULT SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBpp, DWORD dwRefresh = 0, DWORD dwFlags = 0) override;
    // Back to the desktop's mode: 640x480 in the display format.
    HRESULT RestoreDisplayMode() override;
    // The mode: DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT.
    HRESULT GetDisplayMode(DDSURFACEDESC2* pDesc) const;
    std::uint32_t GetCooperativeWindow() const { return m_hWnd; }

    // Test side. Every surface the device made and that still lives becomes lost.
    void LoseSurfaces();
    // What Restore answers for a lost surface from now on (DD_OK: it is given back).
    void SetRestoreResult(HRESULT hr);
    // The next nCount flips return hr and exchange nothing.
    void FailNextFlips(HRESULT hr, int nCount);

private:
    struct Display;

    std::shared_ptr<Display> m_pDisplay;
    std::uint32_t m_hWnd = 0;
    bool m_bExclusive = false;
    int m_nWidth;
    int m_nHeight;
    SurfaceFormat m_fmt;
};

// The full-screen device of the one display there is; DDERR_NODIRECTDRAWHW when no display output
// (window backend) is installed. The slot is emptied first.
HRESULT DirectDrawCreateEx(std::unique_ptr<CFullScreenDevice>* ppDD);
