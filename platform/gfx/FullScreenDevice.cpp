/*
 * Presents a DirectDraw full-screen device through a 640x480 window. The device keeps the current
 * mode and gives its size and pixel format to the surfaces it creates; these share one Display
 * object, which answers their restores and flips and hears of front-buffer changes. A change is
 * converted into the 32-bit frame held there and handed to the installed DisplayOutput. An output
 * must be installed before a device is made, and the exclusive level set before a mode.
 */
#include "platform/gfx/FullScreenDevice.h"

#include <algorithm>
#include <vector>

#include "platform/gfx/Blitter.h"
#include "platform/gfx/DisplayOutput.h"

namespace {

// The window that shows the display.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;

constexpr DWORD kMaxModeSide = 16384;

}  // namespace

// What the surfaces of the device hold on to.
struct CFullScreenDevice::Display : IDisplayDevice {
    HRESULT RestoreResult() override { return restoreResult; }

    HRESULT FlipResult() override {
        // After FailNextFlips(hr, 2) two calls return hr and the third returns DD_OK.
        if (failedFlips <= 0) return DD_OK;
        --failedFlips;
        return flipFailure;
    }

    void FrontChanged(CDDSurface& front, const RECT& rect) override {
        // Fetched for each change rather than stored, because the output can be replaced or
        // removed while surfaces live.
        const DisplayOutput* output = GetDisplayOutput();
        if (!output) return;
        // Clips to both the window and the front buffer: in an 800x600 mode a change of
        // (600,440)-(800,600) shows (600,440)-(640,480), and one wholly outside presents nothing.
        RECT shown{0, 0, std::min(front.Width(), kWindowWidth), std::min(front.Height(), kWindowHeight)};
        if (!IntersectRect(&shown, &shown, &rect)) return;
        const PixelTarget window{reinterpret_cast<BYTE*>(frame.data()), kWindowWidth, kWindowHeight,
                                 kWindowWidth * 4, FormatOf(DF_BGRX32)};
        const PixelTarget source{front.Bits(), front.Width(), front.Height(), front.Pitch(), front.Format()};
        // The same corner serves as source and target position, so pixels are not scaled and the
        // rest of the frame keeps its earlier contents.
        ConvertPixels(window, shown.left, shown.top, source, shown);
        output->present(frame.data(), kWindowWidth * 4, shown);
    }

    HRESULT restoreResult = DD_OK;
    HRESULT flipFailure = DD_OK;
    int failedFlips = 0;
    std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(static_cast<size_t>(kWindowWidth) * kWindowHeight);
    // Weak, so that this list does not keep released surfaces alive.
    std::vector<std::weak_ptr<CDDSurface>> surfaces;
};

CFullScreenDevice::CFullScreenDevice()
    : m_pDisplay(std::make_shared<Display>()),
      m_nWidth(kWindowWidth),
      m_nHeight(kWindowHeight),
      m_fmt(FormatOf(GetDisplayFormat())) {}

CFullScreenDevice::~CFullScreenDevice() = default;

HRESULT CFullScreenDevice::CreateSurface(const DDSURFACEDESC2* pDesc, SurfacePtr* ppSurface, void*) {
    if (!pDesc) return ::CreateSurface(pDesc, ppSurface);
    DDSURFACEDESC2 desc = *pDesc;
    // Works on the copy, so the caller's description stays as it was.
    if (!(desc.dwFlags & DDSD_PIXELFORMAT)) {
        desc.dwFlags |= DDSD_PIXELFORMAT;
        desc.ddpfPixelFormat = DDPIXELFORMAT{};
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
        desc.ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(m_fmt.bitCount);
        desc.ddpfPixelFormat.dwRBitMask = m_fmt.rMask;
        desc.ddpfPixelFormat.dwGBitMask = m_fmt.gMask;
        desc.ddpfPixelFormat.dwBBitMask = m_fmt.bMask;
    }
    // The mode decides a primary's size: width and height given by the caller are overwritten.
    if ((desc.dwFlags & DDSD_CAPS) && (desc.ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE)) {
        desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = static_cast<DWORD>(m_nWidth);
        desc.dwHeight = static_cast<DWORD>(m_nHeight);
    }
    if (HRESULT hr = ::CreateSurface(&desc, ppSurface); hr != DD_OK) return hr;
    (*ppSurface)->SetDevice(m_pDisplay);
    auto& list = m_pDisplay->surfaces;
    // Pruning at each creation keeps the list from growing with surfaces that are long gone.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
    list.push_back(*ppSurface);
    return DD_OK;
}

HRESULT CFullScreenDevice::SetCooperativeLevel(std::uint32_t hWnd, DWORD dwFlags) {
    m_hWnd = hWnd;
    // Both bits are required; DDSCL_EXCLUSIVE alone withdraws the permission. The mode already set
    // is left in place.
    m_bExclusive = (dwFlags & (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) == (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    return DD_OK;
}

HRESULT CFullScreenDevice::SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBpp, DWORD, DWORD) {
    if (!m_bExclusive) return DDERR_NOEXCLUSIVEMODE;
    const DisplayOutput* output = GetDisplayOutput();
    if (!output) return DDERR_NODIRECTDRAWHW;
    // Without a supportsDepth callback no depth is refused here, but the switch below still admits
    // only 16, 24 and 32.
    if (dwWidth == 0 || dwHeight == 0 || dwWidth > kMaxModeSide || dwHeight > kMaxModeSide ||
        (output->supportsDepth && !output->supportsDepth(static_cast<int>(dwBpp))))
        return DDERR_UNSUPPORTEDMODE;
    const DisplayFormat desktop = GetDisplayFormat();
    switch (dwBpp) {
        // A desktop format other than 5-5-5, even a 32-bit one, gives 5-6-5.
        case 16: m_fmt = FormatOf(desktop == DF_RGB555 ? DF_RGB555 : DF_RGB565); break;
        case 24: m_fmt = FormatOf(DF_BGR24); break;
        case 32: m_fmt = FormatOf(DF_BGRX32); break;
        // Returns before any member has changed, so a refused mode leaves the previous one whole.
        default: return DDERR_UNSUPPORTEDMODE;
    }
    m_nWidth = static_cast<int>(dwWidth);
    m_nHeight = static_cast<int>(dwHeight);
    return DD_OK;
}

HRESULT CFullScreenDevice::RestoreDisplayMode() {
    m_nWidth = kWindowWidth;
    m_nHeight = kWindowHeight;
    // Read again rather than remembered, so a display format changed since construction takes
    // effect.
    m_fmt = FormatOf(GetDisplayFormat());
    return DD_OK;
}

HRESULT CFullScreenDevice::GetDisplayMode(DDSURFACEDESC2* pDesc) const {
    if (!pDesc) return DDERR_INVALIDPARAMS;
    *pDesc = DDSURFACEDESC2{};
    pDesc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    pDesc->dwWidth = static_cast<DWORD>(m_nWidth);
    pDesc->dwHeight = static_cast<DWORD>(m_nHeight);
    pDesc->ddpfPixelFormat.dwFlags = DDPF_RGB;
    pDesc->ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(m_fmt.bitCount);
    pDesc->ddpfPixelFormat.dwRBitMask = m_fmt.rMask;
    pDesc->ddpfPixelFormat.dwGBitMask = m_fmt.gMask;
    pDesc->ddpfPixelFormat.dwBBitMask = m_fmt.bMask;
    return DD_OK;
}

// Locking holds each surface through MarkLost and skips those already destroyed.
void CFullScreenDevice::LoseSurfaces() {
    for (const auto& weak : m_pDisplay->surfaces)
        if (const SurfacePtr s = weak.lock()) s->MarkLost();
}

void CFullScreenDevice::SetRestoreResult(HRESULT hr) { m_pDisplay->restoreResult = hr; }

void CFullScreenDevice::FailNextFlips(HRESULT hr, int nCount) {
    m_pDisplay->flipFailure = hr;
    // Replaces what is left of an earlier request instead of adding to it; a negative count means
    // none.
    m_pDisplay->failedFlips = std::max(nCount, 0);
}

HRESULT DirectDrawCreateEx(std::unique_ptr<CFullScreenDevice>* ppDD) {
    if (!ppDD) return DDERR_INVALIDPARAMS;
    ppDD->reset();
    if (!GetDisplayOutput()) return DDERR_NODIRECTDRAWHW;
    *ppDD = std::make_unique<CFullScreenDevice>();
    return DD_OK;
}
