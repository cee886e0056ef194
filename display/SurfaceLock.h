#pragma once
// Locks a surface (waiting) for the length of a scope and describes it as a PixelView. 16-bit
// views take their masks from the display pixel-format record, as all 16-bit pixel code does,
// once it has been filled.
#include "display/PixelView.h"
#include "platform/gfx/DDraw.h"

class SurfaceLock {
public:
    SurfaceLock(CDDSurface* pSurface, DWORD dwFlags);
    explicit SurfaceLock(const SurfacePtr& p, DWORD dwFlags = DDLOCK_WAIT) : SurfaceLock(p.get(), dwFlags) {}
    ~SurfaceLock();
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

    bool Locked() const { return m_bLocked; }
    // The result of the Lock call (DDERR_INVALIDOBJECT without a surface).
    HRESULT Result() const { return m_hr; }
    const PixelView& View() const { return m_view; }

private:
    CDDSurface* m_pSurface = nullptr;
    bool m_bLocked = false;
    HRESULT m_hr = DDERR_INVALIDOBJECT;
    PixelView m_view;
};
