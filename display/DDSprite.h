#pragma once
// Sprites of the full-screen display layer (CDDScreen): one surface with its pixel format, the part
// of it that is drawn, where that part goes, and a colour key. A sprite can load a BMP file, come
// back after its surface was lost, draw itself clipped onto a target and cross-fade two others.
#include <optional>

#include "display/PixelView.h"
#include "display/SurfaceLock.h"
#include "platform/core/CString.h"
#include "platform/gfx/DDraw.h"

class CDDScreen;

class CDDSprite {
public:
    CDDSprite() = default;
    virtual ~CDDSprite() = default;
    CDDSprite(const CDDSprite&) = delete;
    CDDSprite& operator=(const CDDSprite&) = delete;

    // An off-screen surface of that size made by the screen's DirectDraw object (system memory
    // with the flag). The size is stored first; E_FAIL when the screen has no DirectDraw object.
    HRESULT Create(CDDScreen& screen, int nWidth, int nHeight, bool bSystemMemory);
    // The screen's primary surface with one back buffer; the size is the screen's.
    HRESULT CreatePrimary(CDDScreen& screen);
    // The primary's back buffer, which this sprite then shares and never releases or restores.
    HRESULT AttachBackBuffer(CDDSprite& primary);
    // Fills the pixel format and the shifts and losses (E_FAIL without a surface).
    HRESULT AnalyzePixelFormat();
    // Lets go of the surface.
    void Release();
    // Restores an owned surface and, when that worked, reloads it; 0 without an owned surface.
    HRESULT Restore();
    virtual HRESULT Reload();

    // Loads a BMP file, making the surface at the bitmap's size when there is none.
    HRESULT LoadBitmap(CDDScreen& screen, const char* pszFileName, bool bSystemMemory);
    HRESULT ReloadBitmap();
    // Sets a source colour key from a colour, packed into the surface's format; Draw then keys.
    HRESULT SetColorKey(COLORREF cr, DWORD dwFlags);

    // Draws the part (m_nSrcX, m_nSrcY, m_nWidth, m_nHeight) at (m_nX, m_nY), clipped to the
    // target that ddsd describes; 0 when hidden, without a surface or wholly outside.
    virtual HRESULT Draw(CDDSurface* pTarget, const DDSURFACEDESC2& ddsd);

    // This surface := a + (b - a) * level / 256 over m_nWidth x m_nHeight pixels (level 0..256).
    // The plain form takes the floor at 16 and 32 bits (the fourth byte of 32-bit pixels becomes
    // 0) and truncates at 24; the fast form takes the floor of every byte at 24 and 32 bits (the
    // fourth byte too) and leaves the pixels after the last whole 8-byte block of a row as they
    // were. E_FAIL when a surface is missing or cannot be locked; E_INVALIDARG when a source has
    // another bit count or is smaller than m_nWidth x m_nHeight.
    HRESULT CrossFade(CDDSprite& a, CDDSprite& b, int nLevel);
    HRESULT CrossFadeMMX(CDDSprite& a, CDDSprite& b, int nLevel);

    void SetPosition(int x, int y) { m_nX = x; m_nY = y; }
    void SetSourceOrigin(int x, int y) { m_nSrcX = x; m_nSrcY = y; }
    // The size of the part drawn (and blended); negative sizes are 0.
    void SetSize(int nWidth, int nHeight);
    void SetVisible(bool bVisible) { m_bVisible = bVisible ? 1 : 0; }

    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    int GetSrcX() const { return m_nSrcX; }
    int GetSrcY() const { return m_nSrcY; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    bool IsVisible() const { return m_bVisible != 0; }
    bool IsShared() const { return m_bShared != 0; }
    bool HasColorKey() const { return m_bColorKey != 0; }
    const SurfacePtr& GetSurface() const { return m_pSurface; }
    const DDPIXELFORMAT& GetPixelFormat() const { return m_ddpf; }
    const CString& GetFileName() const { return m_strFile; }
    // Bit index of the lowest bit of each channel's mask (-1 for an empty mask) and how far an
    // 8-bit channel value is shifted right to fit it.
    int GetShift(int nChannel) const { return nChannel == 0 ? m_nRShift : nChannel == 1 ? m_nGShift : m_nBShift; }
    int GetLoss(int nChannel) const { return nChannel == 0 ? m_nRLoss : nChannel == 1 ? m_nGLoss : m_nBLoss; }

protected:
    SurfacePtr m_pSurface;
    DDPIXELFORMAT m_ddpf;
    CString m_strFile;
    int m_nSrcX = 0;
    int m_nSrcY = 0;
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    BYTE m_bShared = 0;
    BYTE m_bVisible = 0;
    BYTE m_bColorKey = 0;
    int m_nRShift = 0, m_nGShift = 0, m_nBShift = 0;
    int m_nRLoss = 0, m_nGLoss = 0, m_nBLoss = 0;
};

// A sprite tiled over the whole target, its tiling moved by a step after every draw.
class CDDScrollSprite : public CDDSprite {
public:
    // Tiles from one tile above and left of the target to its far edges; a tile size of 0 draws
    // nothing. The offset then moves by the step, remainder the tile size (keeping its sign).
    HRESULT Draw(CDDSurface* pTarget, const DDSURFACEDESC2& ddsd) override;

    void SetScrollStep(int dx, int dy) { m_nStepX = dx; m_nStepY = dy; }
    int GetScrollX() const { return m_nScrollX; }
    int GetScrollY() const { return m_nScrollY; }

private:
    int m_nScrollX = 0;
    int m_nScrollY = 0;
    int m_nStepX = 0;
    int m_nStepY = 0;
};

// One surface locked (whole, waiting) for a software blend; a lost surface is restored and
// locked once more, two attempts in all. Unlocked when it goes.
class CSurfaceLock {
public:
    explicit CSurfaceLock(CDDSurface* pSurface);

    bool Locked() const { return m_lock && m_lock->Locked(); }
    HRESULT Result() const { return m_lock ? m_lock->Result() : DDERR_INVALIDOBJECT; }
    // 0 while nothing is locked.
    int BytesPerPixel() const { return Locked() ? m_lock->View().BytesPerPixel() : 0; }
    int Pitch() const { return Locked() ? m_lock->View().pitch : 0; }
    // The locked pixels described with a sprite's own masks; only while locked.
    PixelView View(const DDPIXELFORMAT& ddpf) const;

private:
    std::optional<SurfaceLock> m_lock;
};
