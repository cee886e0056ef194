/*
 * Runs an exclusive full-screen DirectDraw display: listed sprites are painted onto a back buffer,
 * which is then flipped into view. Create has to succeed before DrawAll and Flip have surfaces to
 * work on. Both answer a lost surface with RestoreAll, after which DrawAll paints the list again,
 * while Flip returns without having shown the frame.
 */
#include "display/DDScreen.h"

#include <algorithm>

#include "display/PixelFormat.h"

CDDScreen::~CDDScreen() { ReleaseAll(); }

bool CDDScreen::Create(HWND hWnd, int nWidth, int nHeight, bool bTrueColor) {
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    if (!SUCCEEDED_DD(DirectDrawCreateEx(&m_pDD))) return false;
    if (!SUCCEEDED_DD(m_pDD->SetCooperativeLevel(hWnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE))) return false;
    // A negative size becomes 0 first; cast directly, -1 would ask for 4294967295 pixels.
    const DWORD w = static_cast<DWORD>(std::max(nWidth, 0)), h = static_cast<DWORD>(std::max(nHeight, 0));
    HRESULT hr;
    if (bTrueColor) {
        hr = m_pDD->SetDisplayMode(w, h, 32, 0, 0);
        if (!SUCCEEDED_DD(hr)) hr = m_pDD->SetDisplayMode(w, h, 24, 0, 0);
    } else {
        hr = m_pDD->SetDisplayMode(w, h, 16, 0, 0);
    }
    if (!SUCCEEDED_DD(hr)) return false;
    if (!SUCCEEDED_DD(m_primary.CreatePrimary(*this))) return false;
    return SUCCEEDED_DD(m_back.AttachBackBuffer(m_primary));
}

void CDDScreen::ReleaseAll() {
    // Without a device this does nothing, so the destructor may follow an explicit ReleaseAll.
    if (!m_pDD) return;
    for (const auto& sprite : m_sprites) sprite->Release();
    m_primary.Release();
    // The back buffer goes with the primary it is attached to.
    m_back.Release();
    // The device goes last, after the surfaces released above.
    m_pDD.reset();
}

HRESULT CDDScreen::RestoreAll() {
    for (const auto& sprite : m_sprites) sprite->Restore();
    return m_primary.Restore();
}

bool CDDScreen::DrawAll() {
    const SurfacePtr& target = m_back.GetSurface();
    if (!target) return false;
    DDSURFACEDESC2 ddsd;
    if (!SUCCEEDED_DD(target->GetSurfaceDesc(&ddsd))) return false;
    const auto drawSprites = [&]() -> HRESULT {
        for (const auto& sprite : m_sprites)
            if (HRESULT hr = sprite->Draw(target.get(), ddsd); !SUCCEEDED_DD(hr)) return hr;
        return DD_OK;
    };
    // With three restarts allowed, a fourth pass that still meets a lost surface gives up without
    // another restore. Each pass starts again at the first sprite.
    for (int restarts = 0;; ++restarts) {
        const HRESULT hr = drawSprites();
        if (SUCCEEDED_DD(hr)) return true;
        // A display that keeps losing its surfaces is given up on rather than redrawn for ever.
        if (hr != DDERR_SURFACELOST || restarts == kMaxDrawRestarts || !SUCCEEDED_DD(RestoreAll())) return false;
    }
}

HRESULT CDDScreen::Flip() {
    const SurfacePtr& primary = m_primary.GetSurface();
    if (!primary) return E_FAIL;
    // Flip is called without a wait flag, so this loop spins until the hardware is ready.
    for (;;) {
        const HRESULT hr = primary->Flip(nullptr, 0);
        if (hr == DDERR_SURFACELOST) {
            const HRESULT restored = RestoreAll();
            return SUCCEEDED_DD(restored) ? 0 : restored;
        }
        if (hr != DDERR_WASSTILLDRAWING) return hr;
    }
}

void CDDScreen::AddSprite(std::shared_ptr<CDDSprite> pSprite) {
    if (pSprite) m_sprites.push_back(std::move(pSprite));
}

bool CDDScreen::RemoveSprite(const CDDSprite* pSprite) {
    // Matches by address and takes the first hit, so a sprite added twice stays listed once.
    const auto it = std::find_if(m_sprites.begin(), m_sprites.end(), [&](const auto& s) { return s.get() == pSprite; });
    if (it == m_sprites.end()) return false;
    m_sprites.erase(it);
    return true;
}
