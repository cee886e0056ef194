/*
 * Implements drawing surfaces as pixel buffers in system memory, with an optional back buffer,
 * colour key and clipper. CreateSurface checks a description and builds the surface; blits then
 * validate their rectangles, wrap both surfaces as PixelTargets and pass them to the blitter
 * functions. Changes made to a primary by blits and flips go on to its device, or to the installed
 * display when it has no live device. Blits, flips and GetDC are refused while a surface is lost,
 * locked or has a DC out, so a Lock needs its Unlock and a GetDC its ReleaseDC before drawing goes
 * on.
 */
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/gfx/Blitter.h"
#include "platform/gfx/DDraw.h"
#include "platform/gfx/GdiTable.h"

namespace {

constexpr int kPrimaryWidth = 640;
constexpr int kPrimaryHeight = 480;
// Larger surfaces are refused rather than risk overflowing sizes.
constexpr int kMaxSide = 16384;

// Right and bottom are exclusive, so they may equal the size. Rectangles without area pass;
// inverted ones do not.
bool InsideSurface(const RECT& r, int w, int h) {
    return r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h && r.left <= r.right &&
           r.top <= r.bottom;
}

PixelTarget TargetOfSurface(CDDSurface& s) {
    return PixelTarget{s.Bits(), s.Width(), s.Height(), s.Pitch(), s.Format()};
}

PrimaryDisplay& InstalledPrimaryDisplay() {
    static PrimaryDisplay display;
    return display;
}

bool IsPrimary(DWORD caps) { return (caps & DDSCAPS_PRIMARYSURFACE) != 0; }

void ShowPrimary(const CDDSurface& s, const RECT& changed) {
    const PrimaryDisplay& d = InstalledPrimaryDisplay();
    if (d.show && !IsRectEmpty(&changed)) d.show(s, changed);
}

}  // namespace

PrimaryDisplay SetPrimaryDisplay(PrimaryDisplay display) {
    // The previous handlers are handed back so that a caller can install them again later. Moving
    // them out leaves the slot in an unspecified state until the next line fills it.
    PrimaryDisplay old = std::move(InstalledPrimaryDisplay());
    InstalledPrimaryDisplay() = std::move(display);
    return old;
}

HRESULT CDirectDraw::TestCooperativeLevel() {
    // The simulated result is given for a set number of calls: with 2 left, two calls return it
    // and the third returns DD_OK.
    if (m_nSimulatedLevelCalls <= 0) return DD_OK;
    --m_nSimulatedLevelCalls;
    return m_hrSimulatedLevel;
}

HRESULT CreateSurface(const DDSURFACEDESC2* pDesc, SurfacePtr* ppSurface) {
    if (!ppSurface) return DDERR_INVALIDPARAMS;
    // Cleared before any check and filled only at the very end, so each later failure leaves the
    // caller with a null pointer.
    ppSurface->reset();
    if (!pDesc) return DDERR_INVALIDPARAMS;

    const DWORD caps = (pDesc->dwFlags & DDSD_CAPS) ? pDesc->ddsCaps.dwCaps : DDSCAPS_OFFSCREENPLAIN;
    // 64 bits hold any DWORD without a change of sign, so a width of 4294967295 is seen as too
    // large and not as -1.
    long long w, h;
    // Width and height count only as a pair. A primary may leave them out and gets the default
    // size; other surfaces may not.
    const bool sized = (pDesc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) == (DDSD_WIDTH | DDSD_HEIGHT);
    if ((caps & DDSCAPS_PRIMARYSURFACE) && !sized) {
        w = kPrimaryWidth;
        h = kPrimaryHeight;
    } else {
        if (!sized) return DDERR_INVALIDPARAMS;
        w = pDesc->dwWidth;
        h = pDesc->dwHeight;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return DDERR_INVALIDPARAMS;

    SurfaceFormat fmt = FormatOf(GetDisplayFormat());
    if (pDesc->dwFlags & DDSD_PIXELFORMAT) {
        const DDPIXELFORMAT& pf = pDesc->ddpfPixelFormat;
        // A 16-bit format must state its masks: a red mask of zero is refused even where
        // FormatFromMasks accepts the values.
        if (!FormatFromMasks(static_cast<int>(pf.dwRGBBitCount), pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask, &fmt) ||
            (pf.dwRGBBitCount == 16 && pf.dwRBitMask == 0))
            return DDERR_INVALIDPIXELFORMAT;
    }

    const long long rowBytes = w * fmt.BytesPerPixel();
    // Rows are rounded up to a multiple of 4 bytes: 5 pixels of 3 bytes take 15, so the pitch is
    // 16, while 16 stays 16.
    long long pitch = (rowBytes + 3) & ~3LL;
    if (pDesc->dwFlags & DDSD_PITCH) {
        // A given pitch is used unrounded. Since rowBytes is positive, this test also turns away
        // zero and negative pitches.
        if (pDesc->lPitch < rowBytes) return DDERR_INVALIDPARAMS;
        pitch = pDesc->lPitch;
    }
    const bool clientMemory = (pDesc->dwFlags & DDSD_LPSURFACE) != 0;
    // Client memory must come with its pitch, because the rounded default need not match how the
    // caller laid out the rows.
    if (clientMemory && (!pDesc->lpSurface || !(pDesc->dwFlags & DDSD_PITCH))) return DDERR_INVALIDPARAMS;
    // The side limit alone does not bound the size, since the caller may pass a very large pitch.
    // At the default pitch, 16384 by 16384 pixels of 4 bytes is 1073741824 bytes and passes.
    if (pitch * h > std::numeric_limits<int>::max()) return DDERR_OUTOFMEMORY;

    SurfacePtr s(new CDDSurface());
    s->m_nWidth = static_cast<int>(w);
    s->m_nHeight = static_cast<int>(h);
    s->m_nPitch = static_cast<int>(pitch);
    s->m_fmt = fmt;
    // Whatever memory was asked for, the surface reports system memory.
    s->m_dwCaps = (caps & ~DDSCAPS_VIDEOMEMORY) | DDSCAPS_SYSTEMMEMORY;
    if (clientMemory) {
        // The caller keeps ownership: m_aMemory stays empty, so the surface does not free these
        // pixels, and they must outlive its use.
        s->m_pBits = static_cast<BYTE*>(pDesc->lpSurface);
    } else {
        if (!s->m_aMemory.Allocate(static_cast<size_t>(pitch * h))) return DDERR_OUTOFMEMORY;
        s->m_pBits = s->m_aMemory.Data();
    }
    if (pDesc->dwFlags & DDSD_CKSRCBLT) s->SetColorKey(DDCKEY_SRCBLT, &pDesc->ddckCKSrcBlt);

    const DWORD chain = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    // The back buffer is made only when all three caps are set, and there is a single one however
    // large the count.
    if ((caps & chain) == chain && (pDesc->dwFlags & DDSD_BACKBUFFERCOUNT) && pDesc->dwBackBufferCount > 0) {
        DDSURFACEDESC2 back;
        back.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_PITCH;
        // The back buffer gets the front's size, format and exact pitch, because Flip exchanges
        // the pixels without touching m_nPitch. Its caps leave out DDSCAPS_PRIMARYSURFACE, so the
        // nested call does not create a further buffer.
        back.lPitch = static_cast<LONG>(pitch);
        back.ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        back.dwWidth = static_cast<DWORD>(w);
        back.dwHeight = static_cast<DWORD>(h);
        s->GetPixelFormat(&back.ddpfPixelFormat);
        if (HRESULT hr = CreateSurface(&back, &s->m_pBackBuffer); hr != DD_OK) return hr;
    }
    *ppSurface = std::move(s);
    return DD_OK;
}

HRESULT CreateClipper(DWORD, ClipperPtr* ppClipper) {
    if (!ppClipper) return DDERR_INVALIDPARAMS;
    *ppClipper = std::make_shared<CDDClipper>();
    return DD_OK;
}

HRESULT CDirectDraw::CreateSurface(const DDSURFACEDESC2* pDesc, SurfacePtr* ppSurface, void*) {
    // The leading :: reaches the free function; the plain name would find this member.
    return ::CreateSurface(pDesc, ppSurface);
}

HRESULT CDirectDraw::CreateClipper(DWORD dwFlags, ClipperPtr* ppClipper, void*) {
    return ::CreateClipper(dwFlags, ppClipper);
}

HRESULT CDirectDraw::SetCooperativeLevel(std::uint32_t, DWORD) { return DD_OK; }

HRESULT CDirectDraw::SetDisplayMode(DWORD, DWORD, DWORD dwBpp, DWORD, DWORD) {
    // No mode is switched; only the colour depth decides the answer.
    return dwBpp == 16 || dwBpp == 24 || dwBpp == 32 ? DD_OK : DDERR_UNSUPPORTEDMODE;
}

HRESULT CDDSurface::GetAttachedSurface(const DDSCAPS2* pCaps, SurfacePtr* ppAttached) {
    if (!pCaps || !ppAttached) return DDERR_INVALIDPARAMS;
    ppAttached->reset();
    // The caller shares the same back buffer object. Flip exchanges pixels and not objects, so
    // this pointer still names the back buffer after a flip.
    if (!m_pBackBuffer || !(pCaps->dwCaps & DDSCAPS_BACKBUFFER)) return DDERR_NOTFOUND;
    *ppAttached = m_pBackBuffer;
    return DD_OK;
}

HRESULT CDDSurface::Flip(CDDSurface* pOverride, DWORD) {
    if (!m_pBackBuffer) return DDERR_NOTFLIPPABLE;
    // The override can only name the one back buffer there is; null means the same.
    if (pOverride && pOverride != m_pBackBuffer.get()) return DDERR_INVALIDPARAMS;
    // Both surfaces must be idle: a pointer from Lock, or a DC in use, would otherwise end up on
    // pixels that now belong to the other surface.
    if (HRESULT hr = CheckIdle(); hr != DD_OK) return hr;
    if (HRESULT hr = m_pBackBuffer->CheckIdle(); hr != DD_OK) return hr;
    // Holding the shared pointer keeps the device alive while it is asked; an expired device does
    // not stop the flip.
    const std::shared_ptr<IDisplayDevice> device = m_pDevice.lock();
    if (device)
        if (HRESULT hr = device->FlipResult(); hr != DD_OK) return hr;
    // Both own their memory and share size, format and pitch.
    m_aMemory.Swap(m_pBackBuffer->m_aMemory);
    // The pixel pointer must travel with the memory it points into.
    std::swap(m_pBits, m_pBackBuffer->m_pBits);
    ShowOnDevice(RECT{0, 0, m_nWidth, m_nHeight});
    return DD_OK;
}

HRESULT CDDSurface::Restore() {
    if (!m_bLost) return DD_OK;
    // If the device refuses, the surface stays lost and its pixels are not touched.
    if (const std::shared_ptr<IDisplayDevice> device = m_pDevice.lock())
        if (HRESULT hr = device->RestoreResult(); hr != DD_OK) return hr;
    m_bLost = false;
    const size_t rowBytes = static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_fmt.BytesPerPixel());
    // Restored pixels are zero, so the contents must be drawn again. Clearing row by row leaves
    // the bytes between the end of a row and the pitch alone, which may be the caller's own.
    for (int y = 0; y < m_nHeight; ++y) std::memset(m_pBits + static_cast<std::ptrdiff_t>(y) * m_nPitch, 0, rowBytes);
    if (m_pBackBuffer) return m_pBackBuffer->Restore();
    return DD_OK;
}

void CDDSurface::MarkLost() {
    m_bLost = true;
    if (m_pBackBuffer) m_pBackBuffer->MarkLost();
}

void CDDSurface::SetDevice(std::weak_ptr<IDisplayDevice> pDevice) {
    // The back buffer gets its copy first, because the next line moves pDevice away.
    if (m_pBackBuffer) m_pBackBuffer->SetDevice(pDevice);
    m_pDevice = std::move(pDevice);
}

void CDDSurface::ShowOnDevice(const RECT& rc) {
    // Surfaces other than a primary stop here, so the drawing methods can call this without asking
    // what they draw on.
    if (!IsPrimary(m_dwCaps) || IsRectEmpty(&rc)) return;
    // A full-screen device's primary shows through the device, any other through the window.
    if (const std::shared_ptr<IDisplayDevice> device = m_pDevice.lock())
        device->FrontChanged(*this, rc);
    else
        ShowPrimary(*this, rc);
}

CDDSurface::~CDDSurface() {
    // The DC in the table points back at this surface, so it must not outlive it.
    if (m_hDC) gdi::RemoveDC(m_hDC);
}

HRESULT CDDSurface::GetPixelFormat(DDPIXELFORMAT* pFormat) const {
    if (!pFormat) return DDERR_INVALIDPARAMS;
    *pFormat = DDPIXELFORMAT{};
    pFormat->dwFlags = DDPF_RGB;
    pFormat->dwRGBBitCount = static_cast<DWORD>(m_fmt.bitCount);
    pFormat->dwRBitMask = m_fmt.rMask;
    pFormat->dwGBitMask = m_fmt.gMask;
    pFormat->dwBBitMask = m_fmt.bMask;
    return DD_OK;
}

HRESULT CDDSurface::GetSurfaceDesc(DDSURFACEDESC2* pDesc) const {
    if (!pDesc) return DDERR_INVALIDPARAMS;
    *pDesc = DDSURFACEDESC2{};
    pDesc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    pDesc->dwWidth = static_cast<DWORD>(m_nWidth);
    pDesc->dwHeight = static_cast<DWORD>(m_nHeight);
    pDesc->lPitch = m_nPitch;
    pDesc->ddsCaps.dwCaps = m_dwCaps;
    GetPixelFormat(&pDesc->ddpfPixelFormat);
    if (m_bHasKey) {
        pDesc->dwFlags |= DDSD_CKSRCBLT;
        pDesc->ddckCKSrcBlt = m_key;
    }
    return DD_OK;
}

HRESULT CDDSurface::Lock(const RECT* pRect, DDSURFACEDESC2* pDesc, DWORD, void*) {
    if (!pDesc) return DDERR_INVALIDPARAMS;
    if (m_bLost) return DDERR_SURFACELOST;
    // A DC blocks locking, but an earlier lock does not: locks nest and are counted.
    if (m_hDC) return DDERR_SURFACEBUSY;
    RECT r{0, 0, m_nWidth, m_nHeight};
    if (pRect) {
        if (!InsideSurface(*pRect, m_nWidth, m_nHeight)) return DDERR_INVALIDRECT;
        r = *pRect;
    }
    // The description still gives the size of the whole surface when only a part is locked; just
    // lpSurface depends on the rectangle.
    GetSurfaceDesc(pDesc);
    pDesc->dwFlags |= DDSD_LPSURFACE;
    // With a pitch of 1280 and 2 bytes per pixel, a rectangle at left 10, top 2 starts 2 * 1280 +
    // 10 * 2 = 2580 bytes in.
    pDesc->lpSurface = m_pBits + static_cast<std::ptrdiff_t>(r.top) * m_nPitch +
                       static_cast<std::ptrdiff_t>(r.left) * m_fmt.BytesPerPixel();
    ++m_nLocks;
    return DD_OK;
}

HRESULT CDDSurface::Unlock(const RECT*) {
    // The rectangle is ignored and each call ends one lock, so two locks need two calls before the
    // surface is idle.
    if (m_nLocks == 0) return DDERR_NOTLOCKED;
    --m_nLocks;
    return DD_OK;
}

HRESULT CDDSurface::CheckIdle() const {
    // Loss is tested first, so a surface that is both lost and locked reports the loss, which
    // tells the caller to restore it.
    if (m_bLost) return DDERR_SURFACELOST;
    return (m_nLocks > 0 || m_hDC) ? DDERR_SURFACEBUSY : DD_OK;
}

HRESULT CDDSurface::SetColorKey(DWORD dwFlags, const DDCOLORKEY* pKey) {
    if (!(dwFlags & DDCKEY_SRCBLT)) return DDERR_UNSUPPORTED;
    // A null key removes the current one; keyed blits from this surface then fail with
    // DDERR_NOCOLORKEY.
    m_bHasKey = pKey != nullptr;
    m_key = pKey ? *pKey : DDCOLORKEY{};
    return DD_OK;
}

HRESULT CDDSurface::GetColorKey(DWORD dwFlags, DDCOLORKEY* pKey) const {
    if (!pKey) return DDERR_INVALIDPARAMS;
    if (!(dwFlags & DDCKEY_SRCBLT)) return DDERR_UNSUPPORTED;
    if (!m_bHasKey) return DDERR_NOCOLORKEY;
    *pKey = m_key;
    return DD_OK;
}

HRESULT CDDSurface::SetClipper(ClipperPtr pClipper) {
    m_pClipper = std::move(pClipper);
    return DD_OK;
}

HRESULT CDDSurface::Blt(const RECT* pDestRect, const SurfacePtr& pSrc, const RECT* pSrcRect, DWORD dwFlags,
                        const DDBLTFX* pFx) {
    return Blt(pDestRect, pSrc.get(), pSrcRect, dwFlags, pFx);
}

HRESULT CDDSurface::Blt(const RECT* pDestRect, CDDSurface* pSrc, const RECT* pSrcRect, DWORD dwFlags,
                        const DDBLTFX* pFx) {
    if (HRESULT hr = CheckIdle(); hr != DD_OK) return hr;
    RECT full{0, 0, m_nWidth, m_nHeight};
    if (pDestRect) {
        if (pDestRect->right < pDestRect->left || pDestRect->bottom < pDestRect->top) return DDERR_INVALIDRECT;
        full = *pDestRect;
        // A window's primary takes screen coordinates.
        const PrimaryDisplay& display = InstalledPrimaryDisplay();
        if (IsPrimary(m_dwCaps) && m_pClipper && m_pClipper->GetHWnd() != 0 && display.clientOrigin) {
            const POINT o = display.clientOrigin();
            // For a client area at (100, 50), a rectangle starting at screen (120, 60) becomes
            // (20, 10) on the surface.
            OffsetRect(&full, -o.x, -o.y);
        }
    }
    // The part of the destination that is written: inside the surface, and inside the clip
    // rectangle when a clipper is attached; without one, the rectangle must fit.
    RECT bounds{0, 0, m_nWidth, m_nHeight};
    if (m_pClipper && m_pClipper->Clips()) {
        RECT clip;
        // When the clip rectangle misses the surface, bounds is emptied, so nothing is drawn and
        // the call can still succeed.
        if (m_pClipper->GetClipRect(&clip) == DD_OK && !IntersectRect(&bounds, &bounds, &clip)) bounds = RECT{};
    } else if (!InsideSurface(full, m_nWidth, m_nHeight)) {
        return DDERR_INVALIDRECT;
    }
    RECT dst;
    // full is kept beside the clipped dst, because cropping and stretching both need to know where
    // the unclipped rectangle lay.
    const bool any = IntersectRect(&dst, &full, &bounds);

    if (dwFlags & DDBLT_COLORFILL) {
        if (!pFx) return DDERR_INVALIDPARAMS;
        // Bits outside the pixel format's colour mask are dropped from the fill value.
        DWORD raw = pFx->dwFillColor & m_fmt.ColorMask();
        if (any) {
            FillPixels(TargetOfSurface(*this), dst, raw);
            ShowOnDevice(dst);
        }
        return DD_OK;
    }

    if (!pSrc) return DDERR_INVALIDPARAMS;
    const bool keyed = (dwFlags & DDBLT_KEYSRC) != 0;
    RECT src;
    // The source is checked before the early return below, so a bad one is reported even when
    // clipping leaves nothing to draw.
    if (HRESULT hr = CheckSource(pSrc, pSrcRect, keyed, &src); hr != DD_OK) return hr;
    if (!any || IsRectEmpty(&src)) return DD_OK;

    const PixelTarget d = TargetOfSurface(*this), s = TargetOfSurface(*pSrc);
    // Only the low value of the key is used, so a single colour is transparent and not a range.
    const DWORD key = pSrc->m_key.dwColorSpaceLowValue;
    // The destination comes from the caller and may lie near the limits of LONG, so its size is
    // worked out in 64 bits.
    const bool sameSize = static_cast<long long>(full.right) - full.left == src.right - src.left &&
                          static_cast<long long>(full.bottom) - full.top == src.bottom - src.top;
    if (sameSize) {
        // Crop the source by what clipping took off the destination.
        RECT cropped{src.left + (dst.left - full.left), src.top + (dst.top - full.top), 0, 0};
        // A destination of -10..30 clipped to 0..30 with a source of 0..40 gives a cropped source
        // of 10..40: the 10 columns cut off on the left are skipped.
        cropped.right = cropped.left + (dst.right - dst.left);
        cropped.bottom = cropped.top + (dst.bottom - dst.top);
        if (keyed) CopyPixelsKeyed(d, dst.left, dst.top, s, cropped, key);
        else CopyPixels(d, dst.left, dst.top, s, cropped);
    } else {
        StretchPixels(d, dst, full, s, src, keyed, key);
    }
    ShowOnDevice(dst);
    return DD_OK;
}

HRESULT CDDSurface::CheckSource(const CDDSurface* pSrc, const RECT* pSrcRect, bool keyed, RECT* src) const {
    // Blitting a surface onto itself is allowed; the caller has already checked that it is idle.
    if (pSrc != this)
        if (HRESULT hr = pSrc->CheckIdle(); hr != DD_OK) return hr;
    *src = RECT{0, 0, pSrc->m_nWidth, pSrc->m_nHeight};
    if (pSrcRect) {
        if (!InsideSurface(*pSrcRect, pSrc->m_nWidth, pSrc->m_nHeight)) return DDERR_INVALIDRECT;
        *src = *pSrcRect;
    }
    // The copy routines get raw pixels and no conversion is done here, so both formats must be
    // equal.
    if (!(pSrc->m_fmt == m_fmt)) return DDERR_INVALIDPIXELFORMAT;
    if (keyed && !pSrc->m_bHasKey) return DDERR_NOCOLORKEY;
    return DD_OK;
}

HRESULT CDDSurface::BltFast(DWORD x, DWORD y, const SurfacePtr& pSrc, const RECT* pSrcRect, DWORD dwTrans) {
    return BltFast(x, y, pSrc.get(), pSrcRect, dwTrans);
}

HRESULT CDDSurface::BltFast(DWORD x, DWORD y, CDDSurface* pSrc, const RECT* pSrcRect, DWORD dwTrans) {
    if (!pSrc) return DDERR_INVALIDPARAMS;
    if (HRESULT hr = CheckIdle(); hr != DD_OK) return hr;
    const bool keyed = (dwTrans & DDBLTFAST_SRCCOLORKEY) != 0;
    RECT src;
    if (HRESULT hr = CheckSource(pSrc, pSrcRect, keyed, &src); hr != DD_OK) return hr;
    // Added in 64 bits, so a large x cannot wrap back into range. A caller's -1 arrives as
    // 4294967295 and is refused. There is no clipping here: the whole source must fit, whether or
    // not a clipper is attached.
    const long long right = static_cast<long long>(x) + (src.right - src.left);
    const long long bottom = static_cast<long long>(y) + (src.bottom - src.top);
    if (x > static_cast<DWORD>(m_nWidth) || y > static_cast<DWORD>(m_nHeight) || right > m_nWidth || bottom > m_nHeight)
        return DDERR_INVALIDRECT;
    const PixelTarget d = TargetOfSurface(*this), s = TargetOfSurface(*pSrc);
    if (keyed) CopyPixelsKeyed(d, static_cast<int>(x), static_cast<int>(y), s, src, pSrc->m_key.dwColorSpaceLowValue);
    else CopyPixels(d, static_cast<int>(x), static_cast<int>(y), s, src);
    ShowOnDevice(RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(right), static_cast<LONG>(bottom)});
    return DD_OK;
}

HRESULT CDDSurface::GetDC(HDC* phdc) {
    if (!phdc) return DDERR_INVALIDPARAMS;
    *phdc = nullptr;
    if (m_bLost) return DDERR_SURFACELOST;
    // This also refuses a second DC, so m_hDC can stand for the only one.
    if (HRESULT hr = CheckIdle(); hr != DD_OK) return hr;
    auto dc = std::make_unique<GdiDC>();
    dc->surface = this;
    dc->target = TargetOfSurface(*this);
    m_hDC = gdi::AddDC(std::move(dc));
    *phdc = m_hDC;
    return DD_OK;
}

HRESULT CDDSurface::ReleaseDC(HDC hdc) {
    if (!hdc || hdc != m_hDC) return DDERR_INVALIDPARAMS;
    gdi::RemoveDC(m_hDC);
    // Clearing the handle makes the surface idle again and keeps the destructor from removing the
    // DC a second time.
    m_hDC = nullptr;
    return DD_OK;
}

HRESULT CDDClipper::SetClipRect(const RECT* pRect) {
    // Null takes the list away, which differs from an empty rectangle: that one is accepted and
    // stored as a list.
    if (!pRect) {
        m_bHasList = false;
        return DD_OK;
    }
    if (pRect->right < pRect->left || pRect->bottom < pRect->top) return DDERR_INVALIDCLIPLIST;
    m_rc = *pRect;
    m_bHasList = true;
    return DD_OK;
}

HRESULT CDDClipper::SetClipList(const void* pRgnData, DWORD nSize) {
    if (!pRgnData) return SetClipRect(nullptr);
    RGNDATAHEADER hdr;
    if (nSize < sizeof(hdr) + sizeof(RECT)) return DDERR_INVALIDCLIPLIST;
    std::memcpy(&hdr, pRgnData, sizeof(hdr));
    // Just one rectangle is supported. dwSize says where it starts, so it must cover the header
    // and leave room for a full RECT.
    if (hdr.iType != RDH_RECTANGLES || hdr.nCount != 1 || hdr.dwSize < sizeof(hdr) ||
        nSize < hdr.dwSize + sizeof(RECT))
        return DDERR_INVALIDCLIPLIST;
    RECT r;
    // Copied bytewise, because the offset given by dwSize need not be aligned for a RECT.
    std::memcpy(&r, static_cast<const BYTE*>(pRgnData) + hdr.dwSize, sizeof(r));
    return SetClipRect(&r);
}

HRESULT CDDClipper::SetHWnd(DWORD, std::uint32_t hWnd) {
    // The window does not alter the clip rectangle; Blt uses it to decide whether a primary's
    // destination is in screen coordinates.
    m_hWnd = hWnd;
    return DD_OK;
}

HRESULT CDDClipper::GetClipRect(RECT* pRect) const {
    if (!pRect) return DDERR_INVALIDPARAMS;
    if (!m_bHasList) return DDERR_NOCLIPLIST;
    *pRect = m_rc;
    return DD_OK;
}
