/*
 * Creates DirectDraw surfaces, fills them from BMP files and copies them, clipped or tiled, onto a
 * target surface. Each way of getting a surface ends in AnalyzePixelFormat, whose masks, shifts
 * and losses SetColorKey needs to pack a colour. After a loss, Restore brings the surface back and
 * Reload repaints it from the remembered file name. The scrolling sprite reuses the plain Draw for
 * each tile, and the lock class gives software code access to the pixels with the same one-time
 * recovery from a loss.
 */
#include "display/DDSprite.h"

#include <algorithm>

#include "display/DDScreen.h"
#include "display/DibImage.h"
#include "display/PixelFormat.h"

namespace {

// Shift of the mask's lowest bit (-1 for an empty mask) and 8 minus its width.
void AnalyzeMask(DWORD dwMask, int* pShift, int* pLoss) {
    int shift = 0, width = 0;
    GetMaskShiftWidth(dwMask, &shift, &width);
    *pShift = dwMask ? shift : -1;
    *pLoss = 8 - width;
}

// An 8-bit channel value packed into its mask; an empty mask takes nothing.
DWORD PackChannel(DWORD value, DWORD dwMask, int nShift, int nLoss) {
    if (!dwMask || nShift < 0) return 0;
    // For the mask 0xF800 the loss is 3 and the shift 11: 255 >> 3 is 31, and 31 << 11 is 0xF800.
    // A channel wider than 8 bits has a negative loss and is shifted up instead.
    const DWORD fitted = nLoss >= 0 ? value >> nLoss : value << -nLoss;
    return (fitted << nShift) & dwMask;
}

}  // namespace

HRESULT CDDSprite::Create(CDDScreen& screen, int nWidth, int nHeight, bool bSystemMemory) {
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    CFullScreenDevice* pDD = screen.GetDirectDraw();
    if (!pDD) return E_FAIL;
    DDSURFACEDESC2 ddsd;
    ddsd.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    ddsd.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | (bSystemMemory ? DWORD{DDSCAPS_SYSTEMMEMORY} : DWORD{0});
    ddsd.dwWidth = static_cast<DWORD>(nWidth);
    ddsd.dwHeight = static_cast<DWORD>(nHeight);
    HRESULT hr = pDD->CreateSurface(&ddsd, &m_pSurface);
    if (SUCCEEDED_DD(hr)) AnalyzePixelFormat();
    return hr;
}

HRESULT CDDSprite::CreatePrimary(CDDScreen& screen) {
    m_nWidth = screen.GetWidth();
    m_nHeight = screen.GetHeight();
    CFullScreenDevice* pDD = screen.GetDirectDraw();
    if (!pDD) return E_FAIL;
    DDSURFACEDESC2 ddsd;
    // No size is passed, as a primary surface takes that of the display mode. The flip and complex
    // caps make the back buffer in the same call, ready for AttachBackBuffer to fetch.
    ddsd.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    ddsd.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    ddsd.dwBackBufferCount = 1;
    HRESULT hr = pDD->CreateSurface(&ddsd, &m_pSurface);
    if (SUCCEEDED_DD(hr)) AnalyzePixelFormat();
    return hr;
}

HRESULT CDDSprite::AttachBackBuffer(CDDSprite& primary) {
    // Set before either failure exit, so from here on Restore skips this sprite; its surface
    // belongs to the primary's flipping chain.
    m_bShared = 1;
    m_nWidth = primary.m_nWidth;
    m_nHeight = primary.m_nHeight;
    if (!primary.m_pSurface) return E_FAIL;
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    HRESULT hr = primary.m_pSurface->GetAttachedSurface(&caps, &m_pSurface);
    if (SUCCEEDED_DD(hr)) AnalyzePixelFormat();
    return hr;
}

HRESULT CDDSprite::AnalyzePixelFormat() {
    // Starting from a fresh description keeps the masks of an earlier surface from outliving a
    // failed query.
    m_ddpf = DDPIXELFORMAT{};
    const HRESULT hr = m_pSurface ? m_pSurface->GetPixelFormat(&m_ddpf) : E_FAIL;
    AnalyzeMask(m_ddpf.dwRBitMask, &m_nRShift, &m_nRLoss);
    AnalyzeMask(m_ddpf.dwGBitMask, &m_nGShift, &m_nGLoss);
    AnalyzeMask(m_ddpf.dwBBitMask, &m_nBShift, &m_nBLoss);
    return hr;
}

void CDDSprite::Release() { m_pSurface.reset(); }

HRESULT CDDSprite::Restore() {
    if (!m_pSurface || m_bShared) return 0;
    HRESULT hr = m_pSurface->Restore();
    if (!SUCCEEDED_DD(hr)) return hr;
    // Restoring gives back the memory but not the picture, so the contents have to be drawn again.
    return Reload();
}

// A sprite that never loaded a file has nothing to read and reports success; a derived class can
// override this to repaint itself.
HRESULT CDDSprite::Reload() { return m_strFile.IsEmpty() ? 0 : ReloadBitmap(); }

namespace {

// Copies the whole picture to (0, 0) of the surface through its DC.
HRESULT BlitBitmap(CDDSurface& surface, const CDibImage& image) {
    HDC hdc = nullptr;
    if (HRESULT hr = surface.GetDC(&hdc); !SUCCEEDED_DD(hr)) return hr;
    const BOOL ok = image.BltToDC(hdc, 0, 0, image.GetWidth(), image.GetHeight(), 0, 0);
    // The DC is given back before the copy's result is looked at, so a failed copy does not leave
    // the surface held.
    surface.ReleaseDC(hdc);
    return ok ? S_OK : E_FAIL;
}

}  // namespace

HRESULT CDDSprite::LoadBitmap(CDDScreen& screen, const char* pszFileName, bool bSystemMemory) {
    CDibImage image;
    if (!pszFileName || !image.LoadBmp(pszFileName)) return E_FAIL;
    // Remembered only once the file has loaded, so a bad name does not replace the one Reload
    // uses.
    m_strFile = pszFileName;
    // An existing surface is kept at its own size; bSystemMemory then has no effect, and m_nWidth
    // and m_nHeight stay as they are.
    if (!m_pSurface)
        if (HRESULT hr = Create(screen, image.GetWidth(), image.GetHeight(), bSystemMemory); !SUCCEEDED_DD(hr))
            return hr;
    return BlitBitmap(*m_pSurface, image);
}

HRESULT CDDSprite::ReloadBitmap() {
    CDibImage image;
    if (!image.LoadBmp(m_strFile)) return E_FAIL;
    if (!m_pSurface) return E_FAIL;
    return BlitBitmap(*m_pSurface, image);
}

HRESULT CDDSprite::SetColorKey(COLORREF cr, DWORD dwFlags) {
    if (!m_pSurface) return E_FAIL;
    // In a 5-6-5 format RGB(255, 0, 255) packs to 0xF81F. Low bits are dropped, so red values 248
    // to 255 all give the same key.
    const DWORD pixel = PackChannel(GetRValue(cr), m_ddpf.dwRBitMask, m_nRShift, m_nRLoss) |
                        PackChannel(GetGValue(cr), m_ddpf.dwGBitMask, m_nGShift, m_nGLoss) |
                        PackChannel(GetBValue(cr), m_ddpf.dwBBitMask, m_nBShift, m_nBLoss);
    DDCOLORKEY key;
    // Equal low and high values make the key a single colour rather than a range.
    key.dwColorSpaceLowValue = pixel;
    key.dwColorSpaceHighValue = pixel;
    HRESULT hr = m_pSurface->SetColorKey(dwFlags, &key);
    if (SUCCEEDED_DD(hr)) m_bColorKey = 1;
    return hr;
}

void CDDSprite::SetSize(int nWidth, int nHeight) {
    m_nWidth = std::max(nWidth, 0);
    m_nHeight = std::max(nHeight, 0);
}

HRESULT CDDSprite::Draw(CDDSurface* pTarget, const DDSURFACEDESC2& ddsd) {
    if (!m_bVisible || !m_pSurface || !pTarget) return 0;
    // 64-bit edges: positions and sizes are any int.
    const long long targetW = ddsd.dwWidth, targetH = ddsd.dwHeight;
    const long long x = m_nX, y = m_nY, right = x + m_nWidth, bottom = y + m_nHeight;
    if (x >= targetW || right <= 0 || y >= targetH || bottom <= 0) return 0;
    const long long left = std::max(x, 0LL), top = std::max(y, 0LL);
    const long long clippedRight = std::min(right, targetW), clippedBottom = std::min(bottom, targetH);
    // The source moves by as much as was clipped off at the left and top. With m_nX = -10, width
    // 50, source origin 0 and a target 640 wide, left is 0 and the source columns are 10 to 50,
    // the end excluded.
    const long long srcLeft = left - x + m_nSrcX, srcTop = top - y + m_nSrcY;
    const RECT src{static_cast<LONG>(srcLeft), static_cast<LONG>(srcTop),
                   static_cast<LONG>(srcLeft + (clippedRight - left)), static_cast<LONG>(srcTop + (clippedBottom - top))};
    return pTarget->BltFast(static_cast<DWORD>(left), static_cast<DWORD>(top), m_pSurface.get(), &src,
                            DDBLTFAST_WAIT | (m_bColorKey ? DWORD{DDBLTFAST_SRCCOLORKEY} : DWORD{0}));
}

HRESULT CDDScrollSprite::Draw(CDDSurface* pTarget, const DDSURFACEDESC2& ddsd) {
    const int w = m_nWidth, h = m_nHeight;
    // No tile to step by.
    if (w <= 0 || h <= 0) return 0;
    const long long targetW = ddsd.dwWidth, targetH = ddsd.dwHeight;
    // Tiles start one tile before the target; with a negative offset they go on until the offset
    // tile has passed the far edge, so that no strip stays undrawn there.
    for (long long y = -h; y + std::min(m_nScrollY, 0) < targetH; y += h) {
        // With a 640-wide target, tiles of 64 and an offset of -6, x runs on to 640 and that tile
        // lands at 634; stopping at 576 would leave columns 634 to 639 bare.
        for (long long x = -w; x + std::min(m_nScrollX, 0) < targetW; x += w) {
            // The tile position overwrites m_nX and m_nY, so a position set by the caller does not
            // last through a draw.
            m_nX = static_cast<int>(x + m_nScrollX);
            m_nY = static_cast<int>(y + m_nScrollY);
            if (HRESULT hr = CDDSprite::Draw(pTarget, ddsd); !SUCCEEDED_DD(hr)) return hr;
        }
    }
    // Offset 60 plus step 10 on a 64-pixel tile gives 6, and -60 minus 10 gives -6. The offset
    // thus stays smaller than a tile, which the single extra tile before the target relies on. A
    // failed tile returns earlier and leaves it unmoved.
    m_nScrollX = static_cast<int>((static_cast<long long>(m_nScrollX) + m_nStepX) % w);
    m_nScrollY = static_cast<int>((static_cast<long long>(m_nScrollY) + m_nStepY) % h);
    return 0;
}

// A null surface leaves m_lock empty, which Locked and Result report as not locked and
// DDERR_INVALIDOBJECT.
CSurfaceLock::CSurfaceLock(CDDSurface* pSurface) {
    if (!pSurface) return;
    for (int attempt = 1;; ++attempt) {
        m_lock.emplace(pSurface, DDLOCK_WAIT);
        // Only a lost surface earns the second attempt; its result stands, whatever Restore
        // returned.
        if (m_lock->Result() != DDERR_SURFACELOST || attempt == 2) break;
        pSurface->Restore();
    }
}

PixelView CSurfaceLock::View(const DDPIXELFORMAT& ddpf) const {
    // Reads m_lock without a check, so call it only after Locked has returned true.
    PixelView v = m_lock->View();
    v.rMask = ddpf.dwRBitMask;
    v.gMask = ddpf.dwGBitMask;
    v.bMask = ddpf.dwBBitMask;
    return v;
}
