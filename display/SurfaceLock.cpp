/*
 * Holds a surface lock for the object's lifetime: the constructor locks and fills the view, and
 * the destructor unlocks if the lock succeeded.
 */
#include "display/SurfaceLock.h"

#include "display/PixelFormat.h"

SurfaceLock::SurfaceLock(CDDSurface* pSurface, DWORD dwFlags) : m_pSurface(pSurface) {
    if (!pSurface) return;
    DDSURFACEDESC2 ddsd;
    m_hr = pSurface->Lock(nullptr, &ddsd, dwFlags | DDLOCK_WAIT);
    if (m_hr != DD_OK) return;
    m_bLocked = true;
    m_view.bits = static_cast<BYTE*>(ddsd.lpSurface);
    m_view.width = static_cast<int>(ddsd.dwWidth);
    m_view.height = static_cast<int>(ddsd.dwHeight);
    // Pitch is the byte distance between rows and may exceed width times pixel size, so step rows
    // by it.
    m_view.pitch = ddsd.lPitch;
    m_view.bitCount = static_cast<int>(ddsd.ddpfPixelFormat.dwRGBBitCount);
    // Before the record is filled (all masks 0) the surface's own masks stand in.
    if (m_view.bitCount == 16 && (g_dwRMask | g_dwGMask | g_dwBMask) != 0) {
        m_view.rMask = g_dwRMask;
        m_view.gMask = g_dwGMask;
        m_view.bMask = g_dwBMask;
    } else {
        m_view.rMask = ddsd.ddpfPixelFormat.dwRBitMask;
        m_view.gMask = ddsd.ddpfPixelFormat.dwGBitMask;
        m_view.bMask = ddsd.ddpfPixelFormat.dwBBitMask;
    }
}

SurfaceLock::~SurfaceLock() {
    // The pointer is raw and holds no reference, so the surface must outlive this object.
    if (m_bLocked) m_pSurface->Unlock(nullptr);
}
