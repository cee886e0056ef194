#pragma once
// An exclusive full-screen display with a primary surface, one back buffer and a list of sprites
// that it draws onto the back buffer, restores after lost surfaces and flips.
//
// The list shares the sprites: a listed sprite lives at least as long as it is listed, and the
// screen never releases a sprite object, only the surfaces of listed sprites (ReleaseAll).
#include <memory>
#include <vector>

#include "display/DDSprite.h"
#include "platform/msg/Window.h"
#include "platform/gfx/FullScreenDevice.h"

class CDDScreen {
public:
    CDDScreen() = default;
    virtual ~CDDScreen();
    CDDScreen(const CDDScreen&) = delete;
    CDDScreen& operator=(const CDDScreen&) = delete;

    // Takes the display for the window in a mode of that size: 32 bits, else 24, with the
    // true-colour flag, 16 bits without it. False at the first step that fails; what was made
    // by then stays for ReleaseAll.
    bool Create(HWND hWnd, int nWidth, int nHeight, bool bTrueColor);
    // Releases the listed sprites' surfaces, the primary (and so the back buffer) and the
    // DirectDraw object.
    void ReleaseAll();
    // Restores every listed sprite and then the primary; the primary's result.
    HRESULT RestoreAll();
    // Draws every visible listed sprite, in list order, onto the back buffer. After a lost
    // surface everything is restored and drawing starts again, at most kMaxDrawRestarts times.
    virtual bool DrawAll();
    // Shows the back buffer. After a lost surface everything is restored (the flip is not tried
    // again); while the hardware is still drawing it flips again. E_FAIL without a primary.
    HRESULT Flip();

    static constexpr int kMaxDrawRestarts = 3;

    void AddSprite(std::shared_ptr<CDDSprite> pSprite);
    // Takes the sprite off the list; false when it was not listed.
    bool RemoveSprite(const CDDSprite* pSprite);
    const std::vector<std::shared_ptr<CDDSprite>>& GetSprites() const { return m_sprites; }

    // Null until Create and after ReleaseAll.
    CFullScreenDevice* GetDirectDraw() const { return m_pDD.get(); }
    CDDSprite& GetPrimary() { return m_primary; }
    CDDSprite& GetBackBuffer() { return m_back; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

private:
    std::unique_ptr<CFullScreenDevice> m_pDD;
    CDDSprite m_primary;
    CDDSprite m_back;
    std::vector<std::shared_ptr<CDDSprite>> m_sprites;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
