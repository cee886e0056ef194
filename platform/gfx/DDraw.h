#pragma once
// System-memory surfaces in the display pixel format, with the small part of the old DirectDraw
// interface the engine uses: descriptions, Lock/Unlock, Blt (stretch, source colour key, colour
// fill, clipper), BltFast, colour keys and GDI device contexts on a surface.
//
// Surfaces and clippers are shared objects: a SurfacePtr/ClipperPtr is the engine's interface
// pointer, and releasing a surface is resetting the pointer.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Types.h"
#include "platform/gfx/PixelMemory.h"
#include "platform/gfx/SurfaceFormat.h"

// Result codes.
enum : HRESULT {
    DD_OK = 0,
    DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001),
    DDERR_GENERIC = static_cast<HRESULT>(0x80004005),
    DDERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E),
    DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057),
    DDERR_INCOMPATIBLEPRIMARY = static_cast<HRESULT>(0x8876005F),
    DDERR_INVALIDCAPS = static_cast<HRESULT>(0x88760064),
    DDERR_INVALIDCLIPLIST = static_cast<HRESULT>(0x8876006E),
    DDERR_INVALIDOBJECT = static_cast<HRESULT>(0x88760082),
    DDERR_INVALIDPIXELFORMAT = static_cast<HRESULT>(0x88760091),
    DDERR_INVALIDRECT = static_cast<HRESULT>(0x88760096),
    DDERR_NOALPHAHW = static_cast<HRESULT>(0x887600B4),
    DDERR_NOCLIPLIST = static_cast<HRESULT>(0x887600CD),
    DDERR_NOCOLORKEY = static_cast<HRESULT>(0x887600D7),
    DDERR_NOCOOPERATIVELEVELSET = static_cast<HRESULT>(0x887600D4),
    DDERR_NOEXCLUSIVEMODE = static_cast<HRESULT>(0x887600E1),
    DDERR_NOTFOUND = static_cast<HRESULT>(0x887600FF),
    DDERR_NOFLIPHW = static_cast<HRESULT>(0x887600E6),
    DDERR_NOMIRRORHW = static_cast<HRESULT>(0x887600FA),
    DDERR_NOOVERLAYHW = static_cast<HRESULT>(0x88760104),
    DDERR_NORASTEROPHW = static_cast<HRESULT>(0x88760118),
    DDERR_NOROTATIONHW = static_cast<HRESULT>(0x88760122),
    DDERR_NOSTRETCHHW = static_cast<HRESULT>(0x88760136),
    DDERR_NOZBUFFERHW = static_cast<HRESULT>(0x88760154),
    DDERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017C),
    DDERR_SURFACEBUSY = static_cast<HRESULT>(0x887601AE),
    DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2),
    DDERR_WASSTILLDRAWING = static_cast<HRESULT>(0x8876021C),
    DDERR_NODIRECTDRAWHW = static_cast<HRESULT>(0x88760233),
    DDERR_PRIMARYSURFACEALREADYEXISTS = static_cast<HRESULT>(0x88760234),
    DDERR_NOEMULATION = static_cast<HRESULT>(0x88760235),
    DDERR_HWNDSUBCLASSED = static_cast<HRESULT>(0x8876023A),
    DDERR_HWNDALREADYSET = static_cast<HRESULT>(0x8876023B),
    DDERR_NOBLTHW = static_cast<HRESULT>(0x8876023F),
    DDERR_NODDROPSHW = static_cast<HRESULT>(0x88760240),
    DDERR_EXCLUSIVEMODEALREADYSET = static_cast<HRESULT>(0x88760245),
    DDERR_NOTFLIPPABLE = static_cast<HRESULT>(0x88760246),
    DDERR_NOTLOCKED = static_cast<HRESULT>(0x88760248),
    DDERR_WRONGMODE = static_cast<HRESULT>(0x8876024B),
    DDERR_IMPLICITLYCREATED = static_cast<HRESULT>(0x8876024C),
    DDERR_UNSUPPORTEDMODE = static_cast<HRESULT>(0x8876024E),
    DDERR_NOMIPMAPHW = static_cast<HRESULT>(0x8876024F),
};

constexpr bool SUCCEEDED_DD(HRESULT hr) { return hr >= 0; }

// Which fields of a DDSURFACEDESC2 are meaningful.
enum : DWORD {
    DDSD_CAPS = 0x00000001,
    DDSD_HEIGHT = 0x00000002,
    DDSD_WIDTH = 0x00000004,
    DDSD_PITCH = 0x00000008,
    DDSD_BACKBUFFERCOUNT = 0x00000020,
    DDSD_LPSURFACE = 0x00000800,
    DDSD_PIXELFORMAT = 0x00001000,
    DDSD_CKSRCBLT = 0x00010000,
};

enum : DWORD {
    DDSCAPS_BACKBUFFER = 0x00000004,
    DDSCAPS_COMPLEX = 0x00000008,
    DDSCAPS_FLIP = 0x00000010,
    DDSCAPS_OFFSCREENPLAIN = 0x00000040,
    DDSCAPS_PRIMARYSURFACE = 0x00000200,
    DDSCAPS_SYSTEMMEMORY = 0x00000800,
    DDSCAPS_VIDEOMEMORY = 0x00004000,
};

enum : DWORD { DDPF_RGB = 0x00000040 };

enum : DWORD {
    DDBLT_COLORFILL = 0x00000400,
    DDBLT_KEYSRC = 0x00008000,
    DDBLT_WAIT = 0x01000000,
};

enum : DWORD {
    DDBLTFAST_NOCOLORKEY = 0x00000000,
    DDBLTFAST_SRCCOLORKEY = 0x00000001,
    DDBLTFAST_WAIT = 0x00000010,
};

enum : DWORD {
    DDLOCK_WAIT = 0x00000001,
    DDLOCK_READONLY = 0x00000010,
    DDLOCK_WRITEONLY = 0x00000020,
};

enum : DWORD { DDCKEY_SRCBLT = 0x00000008, DDCKEY_COLORSPACE = 0x00000001 };

enum : DWORD { DDFLIP_WAIT = 0x00000001 };

// Only the low value takes part in keying.
struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue = 0;
    DWORD dwColorSpaceHighValue = 0;
};

struct DDPIXELFORMAT {
    DWORD dwSize = sizeof(DDPIXELFORMAT);
    DWORD dwFlags = 0;
    DWORD dwFourCC = 0;
    DWORD dwRGBBitCount = 0;
    DWORD dwRBitMask = 0;
    DWORD dwGBitMask = 0;
    DWORD dwBBitMask = 0;
    DWORD dwRGBAlphaBitMask = 0;
};

struct DDSCAPS2 {
    DWORD dwCaps = 0;
    DWORD dwCaps2 = 0;
    DWORD dwCaps3 = 0;
    DWORD dwCaps4 = 0;
};

struct DDSURFACEDESC2 {
    DWORD dwSize = sizeof(DDSURFACEDESC2);
    DWORD dwFlags = 0;
    DWORD dwHeight = 0;
    DWORD dwWidth = 0;
    LONG lPitch = 0;
    DWORD dwBackBufferCount = 0;
    void* lpSurface = nullptr;  // Lock: the first byte of the locked rectangle
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
};

struct DDBLTFX {
    DWORD dwSize = sizeof(DDBLTFX);
    DWORD dwFillColor = 0;  // raw pixel value in the destination's format
};

struct GdiDC;
using HDC = GdiDC*;

// A clip list of one rectangle. Blt clips the destination rectangle to it (and to the surface)
// and crops the source by the same proportion.
class CDDClipper {
public:
    HRESULT SetClipRect(const RECT* pRect);
    // A clip list in the region-data form (a 32-byte header and its rectangles); exactly one
    // rectangle is supported. nSize is the size of the block in bytes.
    HRESULT SetClipList(const void* pRgnData, DWORD nSize);
    // The clip rectangle; DDERR_NOCLIPLIST before one is set.
    HRESULT GetClipRect(RECT* pRect) const;
    bool HasClipList() const { return m_bHasList; }
    // Binds the clipper to a window (a window handle of platform/msg; 0 unbinds). The surfaces
    // are the window's client area, so a window-bound clipper clips blits to the surface.
    HRESULT SetHWnd(DWORD dwFlags, std::uint32_t hWnd);
    std::uint32_t GetHWnd() const { return m_hWnd; }
    // Whether Blt clips against this clipper instead of refusing rectangles outside the surface.
    bool Clips() const { return m_bHasList || m_hWnd != 0; }

private:
    RECT m_rc{};
    bool m_bHasList = false;
    std::uint32_t m_hWnd = 0;
};
using ClipperPtr = std::shared_ptr<CDDClipper>;

class CDDSurface;
using SurfacePtr = std::shared_ptr<CDDSurface>;

// The display device behind the surfaces it made (CFullScreenDevice's, FullScreenDevice.h): it
// decides whether a lost surface can be restored and whether a flip can happen now, and it shows
// what reaches the front buffer of its primary. Surfaces hold it weakly: they may outlive it.
class IDisplayDevice {
public:
    virtual ~IDisplayDevice() = default;
    // Restore's result for a lost surface; DD_OK gives its memory back.
    virtual HRESULT RestoreResult() = 0;
    // Asked by the primary's Flip before the exchange; any other result than DD_OK is Flip's.
    virtual HRESULT FlipResult() = 0;
    // The primary's front buffer changed inside rect (a flip, a blit onto it).
    virtual void FrontChanged(CDDSurface& front, const RECT& rect) = 0;
};

class CDDSurface {
public:
    ~CDDSurface();
    CDDSurface(const CDDSurface&) = delete;
    CDDSurface& operator=(const CDDSurface&) = delete;

    // Size, pitch, caps and pixel format (flags DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH
    // | DDSD_PIXELFORMAT, plus DDSD_CKSRCBLT while a source key is set). DDERR_INVALIDPARAMS for null.
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* pDesc) const;
    HRESULT GetPixelFormat(DDPIXELFORMAT* pFormat) const;

    // Locks the rectangle (null: the whole surface) and describes it; lpSurface points at its
    // top-left pixel and lPitch is the surface's pitch. Locks nest; each needs an Unlock.
    // DDERR_INVALIDRECT for a rectangle not inside the surface.
    HRESULT Lock(const RECT* pRect, DDSURFACEDESC2* pDesc, DWORD dwFlags, void* hEvent = nullptr);
    HRESULT Unlock(const RECT* pRect = nullptr);

    // Copies pSrcRect of pSrc (null: all of it) onto pDestRect of this surface (null: all of it),
    // stretching nearest-neighbour when the sizes differ; with DDBLT_KEYSRC, source pixels equal to
    // the source's key are skipped. With DDBLT_COLORFILL, fills pDestRect with pFx->dwFillColor and
    // takes no source. Without a clipper a destination rectangle not inside the surface is
    // DDERR_INVALIDRECT; a source rectangle must always lie inside the source.
    HRESULT Blt(const RECT* pDestRect, const SurfacePtr& pSrc, const RECT* pSrcRect, DWORD dwFlags,
                const DDBLTFX* pFx);
    HRESULT Blt(const RECT* pDestRect, CDDSurface* pSrc, const RECT* pSrcRect, DWORD dwFlags,
                const DDBLTFX* pFx);
    // Unscaled copy to (x, y); the clipper is not used, so the whole rectangle must fit.
    HRESULT BltFast(DWORD x, DWORD y, const SurfacePtr& pSrc, const RECT* pSrcRect, DWORD dwTrans);
    HRESULT BltFast(DWORD x, DWORD y, CDDSurface* pSrc, const RECT* pSrcRect, DWORD dwTrans);

    // DDCKEY_SRCBLT is the one key kind; a null key removes it.
    HRESULT SetColorKey(DWORD dwFlags, const DDCOLORKEY* pKey);
    // DDERR_NOCOLORKEY when none is set.
    HRESULT GetColorKey(DWORD dwFlags, DDCOLORKEY* pKey) const;

    // A null clipper detaches the current one.
    HRESULT SetClipper(ClipperPtr pClipper);
    ClipperPtr GetClipper() const { return m_pClipper; }

    // A device context drawing straight into the surface's pixels; one at a time, and not while
    // the surface is locked (DDERR_SURFACEBUSY).
    HRESULT GetDC(HDC* phdc);
    HRESULT ReleaseDC(HDC hdc);

    // The back buffer of a flipping primary (DDSCAPS_BACKBUFFER); DDERR_NOTFOUND otherwise.
    HRESULT GetAttachedSurface(const DDSCAPS2* pCaps, SurfacePtr* ppAttached);
    // Exchanges the pixels of a flipping primary and its back buffer. DDERR_NOTFLIPPABLE for
    // other surfaces; an override surface is not supported.
    HRESULT Flip(CDDSurface* pOverride = nullptr, DWORD dwFlags = 0);

    // A surface is lost only when its device loses it (MarkLost). A lost surface refuses Lock,
    // blits (as source or destination), GetDC and Flip with DDERR_SURFACELOST until Restore,
    // which gives the memory back with every pixel 0 (a primary's back buffer with it), unless
    // its device answers Restore with an error.
    HRESULT IsLost() const { return m_bLost ? DDERR_SURFACELOST : DD_OK; }
    HRESULT Restore();
    // What a display device (or a test) does when another program takes the display; a primary
    // loses its back buffer with it.
    void MarkLost();
    // The device that made the surface: it answers Restore and Flip, and blits onto a primary
    // and flips reach it. Set by the device right after it creates the surface.
    void SetDevice(std::weak_ptr<IDisplayDevice> pDevice);
    // Tests: a surface lost as when another program takes the display (false gives it back as it
    // was, without clearing it).
    void SimulateLost(bool bLost = true) {
        if (bLost)
            MarkLost();
        else
            m_bLost = false;
    }

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int Pitch() const { return m_nPitch; }
    const SurfaceFormat& Format() const { return m_fmt; }
    DWORD Caps() const { return m_dwCaps; }
    // The pixel memory, for the presenter and tests; pixel code outside platform/ locks instead.
    BYTE* Bits() { return m_pBits; }
    const BYTE* Bits() const { return m_pBits; }

private:
    friend HRESULT CreateSurface(const DDSURFACEDESC2*, SurfacePtr*);
    CDDSurface() = default;

    HRESULT CheckIdle() const;
    // Tells the device, if any, that a primary's front buffer changed inside rc.
    void ShowOnDevice(const RECT& rc);
    // The checks every copy makes of its source: not locked, the rectangle inside it (all of it
    // without one), the same pixel format and, when keyed, a colour key. The rectangle in src.
    HRESULT CheckSource(const CDDSurface* pSrc, const RECT* pSrcRect, bool keyed, RECT* src) const;

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nPitch = 0;
    SurfaceFormat m_fmt;
    DWORD m_dwCaps = 0;
    CPixelMemory m_aMemory;  // empty when the caller supplied the memory
    BYTE* m_pBits = nullptr;
    int m_nLocks = 0;
    bool m_bHasKey = false;
    DDCOLORKEY m_key;
    ClipperPtr m_pClipper;
    HDC m_hDC = nullptr;  // the DC handed out by GetDC
    SurfacePtr m_pBackBuffer;  // flipping primaries only
    bool m_bLost = false;
    std::weak_ptr<IDisplayDevice> m_pDevice;
};

// How primary surfaces reach the window; the window layer installs it. A primary surface holds
// the window's client area: whatever is blitted onto it (or flipped to its front) is shown, and
// when its clipper is bound to a window its destination rectangles are in screen coordinates,
// the client area starting at clientOrigin.
struct PrimaryDisplay {
    std::function<POINT()> clientOrigin;
    // The changed rectangle of the primary, in its own coordinates.
    std::function<void(const CDDSurface& primary, const RECT& changed)> show;
};
// Installs the hooks and returns the ones they replace; empty hooks show nothing.
PrimaryDisplay SetPrimaryDisplay(PrimaryDisplay display);

// Creates a surface. Width and height are required (DDSD_WIDTH | DDSD_HEIGHT), except for a
// primary surface, which is 640x480 unless they are given (the full-screen device gives the size
// of its display mode); a primary with DDSCAPS_FLIP | DDSCAPS_COMPLEX and a
// back-buffer count (DDSD_BACKBUFFERCOUNT, 1 or more) gets one back buffer. The format is the display format unless DDSD_PIXELFORMAT
// gives one of the four supported; DDSD_PITCH sets a larger pitch; DDSD_LPSURFACE (with
// DDSD_PITCH) draws into the caller's memory, which must outlive the surface. New pixels are 0.
// The slot is reset first, so a failure leaves it null.
HRESULT CreateSurface(const DDSURFACEDESC2* pDesc, SurfacePtr* ppSurface);
HRESULT CreateClipper(DWORD dwFlags, ClipperPtr* ppClipper);

// The process's DirectDraw object: surface and clipper creation as methods, so that engine code
// keeps its shape (g_pDD->CreateSurface(&ddsd, &pSurface, NULL)).
// This one is the windowed display's, which is the window backend's: cooperative levels and
// display modes are accepted and change nothing (new surfaces keep taking the display format),
// and the GDI surface is always showing. The exclusive full-screen display (CFullScreenDevice,
// FullScreenDevice.h) derives from it.
enum : DWORD { DDSCL_NORMAL = 0x08, DDSCL_EXCLUSIVE = 0x10, DDSCL_FULLSCREEN = 0x01 };

class CDirectDraw {
public:
    virtual ~CDirectDraw() = default;
    // Whether the display can be drawn on: DD_OK, or what a test set with SimulateCooperativeLevel
    // (DDERR_SURFACELOST, DDERR_WRONGMODE, DDERR_EXCLUSIVEMODEALREADYSET) for the next nTimes calls.
    HRESULT TestCooperativeLevel();
    void SimulateCooperativeLevel(HRESULT hr, int nTimes) {
        m_hrSimulatedLevel = hr;
        m_nSimulatedLevelCalls = nTimes;
    }
    virtual HRESULT CreateSurface(const DDSURFACEDESC2* pDesc, SurfacePtr* ppSurface, void* pUnkOuter = nullptr);
    HRESULT CreateClipper(DWORD dwFlags, ClipperPtr* ppClipper, void* pUnkOuter = nullptr);
    virtual HRESULT SetCooperativeLevel(std::uint32_t hWnd, DWORD dwFlags);
    // 16, 24 and 32 bits are accepted; other depths are DDERR_UNSUPPORTEDMODE.
    virtual HRESULT SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBpp, DWORD dwRefresh = 0, DWORD dwFlags = 0);
    virtual HRESULT RestoreDisplayMode() { return DD_OK; }
    virtual HRESULT FlipToGDISurface() { return DD_OK; }

private:
    HRESULT m_hrSimulatedLevel = DD_OK;
    int m_nSimulatedLevelCalls = 0;
};
