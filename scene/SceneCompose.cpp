// Composition of a virtual VRAM's layers, its present modes and the stepping of its animations.
#include <algorithm>

#include "display/GpsSurface.h"
#include "display/PixelEffects.h"
#include "display/Surfaces.h"
#include "scene/Scene.h"

namespace {

constexpr int kTallBackground = 960;  // a background of two stacked screens shows its top one

// Stretches the whole source over rcDest with its g_ckGreen pixels left out. The key is set for
// this one blit and then cleared, not put back, so a surface that carries a key of its own loses
// it here.
void KeyedBlt(const SurfacePtr& pDest, const RECT& rcDest, const SurfacePtr& pSource) {
    const RECT src{0, 0, pSource->Width(), pSource->Height()};
    pSource->SetColorKey(DDCKEY_SRCBLT, &g_ckGreen);
    pDest->Blt(&rcDest, pSource, &src, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
    pSource->SetColorKey(DDCKEY_SRCBLT, nullptr);
}

// Frame rectangles come from files: moving one saturates instead of wrapping.
RECT Shifted(const RECT& rc, int dx) {
    // An empty rectangle stays all zero instead of moving, so callers can still see that there is
    // nothing to show.
    if (IsRectEmpty(&rc)) return RECT{};
    // The sum is made in 64 bits before it is clamped: an edge at 2147483000 moved by 1000 ends at
    // 2147483647 and does not turn negative.
    auto add = [dx](LONG v) { return ClampToLong(static_cast<long long>(v) + dx); };
    return RECT{add(rc.left), rc.top, add(rc.right), rc.bottom};
}

// A surface over a rectangle of another one's pixels (which must outlive it), so that a part of
// a picture is drawn from without copying it first.
SurfacePtr SurfaceOverPart(const SurfacePtr& pSurface, const RECT& rc) {
    // Locking with rc yields the address of its top-left pixel. The new surface keeps the parent's
    // pitch, because each of its rows still lies a full parent row after the one before.
    DDSURFACEDESC2 locked;
    if (pSurface->Lock(&rc, &locked, DDLOCK_WAIT | DDLOCK_READONLY) != DD_OK) return nullptr;
    pSurface->Unlock();
    DDSURFACEDESC2 ddsd;
    ddsd.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_LPSURFACE | DDSD_PIXELFORMAT;
    ddsd.dwWidth = static_cast<DWORD>(rc.right - rc.left);
    ddsd.dwHeight = static_cast<DWORD>(rc.bottom - rc.top);
    ddsd.lPitch = locked.lPitch;
    ddsd.lpSurface = locked.lpSurface;
    ddsd.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    pSurface->GetPixelFormat(&ddsd.ddpfPixelFormat);
    SurfacePtr part;
    CreateSurface(&ddsd, &part);
    return part;
}

// A picture larger than the area gets negative edges: one 800 wide in 640 spans -80 to 720.
RECT Centred(const SurfacePtr& pSurface, int w, int h) {
    const int left = (w - pSurface->Width()) / 2, top = (h - pSurface->Height()) / 2;
    return RECT{left, top, left + pSurface->Width(), top + pSurface->Height()};
}

}  // namespace

void CScene::ComposeBackground() {
    // Black is laid first because a scene without a background returns on the next line, and the
    // upper layers would otherwise be drawn over the last picture.
    FillSurface(m_pComposeSurface, RGB(0, 0, 0));
    if (!m_pBGSurface) return;
    RECT src{0, 0, m_pBGSurface->Width(), m_pBGSurface->Height()};
    // Only the exact height kTallBackground is cut to its top screen. A background of another
    // height is taken whole and stretched, since the blit names no destination rectangle.
    if (src.bottom == kTallBackground) src.bottom = kHeight;
    m_pComposeSurface->Blt(nullptr, m_pBGSurface, &src, DDBLT_WAIT, nullptr);

    // On the save and load screens the slot page lies over the background.
    const SurfacePtr page = m_pHost->SavePageSurface();
    int nPage = 0;
    if (!page || !ShowsSavePage(&nPage)) return;
    page->SetColorKey(DDCKEY_SRCBLT, &g_ckWhite);
    m_pHost->DrawSavePage(nPage);
    m_pComposeSurface->Blt(nullptr, page, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
    page->SetColorKey(DDCKEY_SRCBLT, nullptr);
}

// Gives the page as the fourth character's digit minus 1: "ssv3" gives 2, while "ssv0" or a
// character that is no digit gives -1. When the name has neither prefix, *pPage is left as it was.
bool CScene::ShowsSavePage(int* pPage) const {
    const CString prefix = m_strBGName.Left(3);
    if (prefix != CString("ssv") && prefix != CString("sld")) return false;
    const char digit = m_strBGName.GetAt(3);
    *pPage = (digit >= '0' && digit <= '9' ? digit - '0' : 0) - 1;
    return true;
}

// Builds in m_pWork the visible part of the character already laid over what is beneath it, for
// Compose to copy back. With x = -50 and a width of 300 on a 640 screen, left is 0, right 250 and
// w 250, and the image is read from column s = 50 to 300. m_pWork stays null when there is no
// image or nothing is visible.
void CScene::ComposeCharacter(SceneCharacter& c) {
    c.m_pWork.reset();
    if (!c.m_pImage) return;
    const SIZE screen = VisibleScreen();
    const int x = c.m_nX;
    const int left = std::max(x, 0);
    // The addition is widened so that a far-off x cannot overflow before the screen width limits
    // it.
    const int right = static_cast<int>(std::min<long long>(static_cast<long long>(x) + c.m_nWidth, screen.cx));
    const int bottom = std::min<int>(c.m_nHeight, screen.cy);
    if (right <= left || bottom <= 0) return;  // nothing of it on the screen
    const int w = right - left;
    if (CreateOffscreenSurface(&c.m_pWork, w, bottom) != DD_OK) return;
    const RECT under{left, 0, right, bottom};
    // The layers below must already be in m_pComposeSurface, because the character is mixed with
    // the pixels copied here.
    c.m_pWork->BltFast(0, 0, m_pComposeSurface, &under, DDBLTFAST_WAIT);
    const int s = x < 0 ? -x : 0;
    const RECT part{s, 0, s + w, bottom};
    // Without a mask, the colour key set on the image itself decides which pixels show.
    if (!c.m_pMask) {
        c.m_pWork->BltFast(0, 0, c.m_pImage, &part, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        return;
    }
    // The part of image and mask behind the work picture, read in place.
    RECT maskPart;
    const RECT maskBounds{0, 0, c.m_pMask->Width(), c.m_pMask->Height()};
    // The mask may be smaller than the image, so its part is cut to its own bounds. If the two do
    // not meet, the work picture stays a plain copy of what lies beneath.
    if (!IntersectRect(&maskPart, &part, &maskBounds) || maskPart.left != part.left) return;
    const SurfacePtr image = SurfaceOverPart(c.m_pImage, part), mask = SurfaceOverPart(c.m_pMask, maskPart);
    MaskedColorDraw(c.m_pWork, image, mask);
}

// Redraws the layers from nFirst upwards over what the surface already holds, then presents the
// result. Lower layers are not restored, so removing something takes a call that starts at the
// background. nIndex narrows the overlays alone: Compose(SL_SABUN, 2) draws overlay 2 and then the
// full layers above it, with every character.
void CScene::Compose(int nFirst, int nIndex) {
    if (!m_pComposeSurface) return;
    if (nFirst <= SL_BACKGROUND) ComposeBackground();
    if (nFirst <= SL_BG_ANIM && m_pBGSurface) m_animBG.Draw(m_pComposeSurface, 0, 0);
    if (nFirst <= SL_SABUN) {
        for (int i = 0; i < m_nSabunCount; ++i) {
            if (nIndex != -1 && nIndex != i) continue;
            SceneOverlay& o = m_aSabun[static_cast<size_t>(i)];
            if (o.m_pSurface) KeyedBlt(m_pComposeSurface, o.m_rcDest, o.m_pSurface);
            o.m_anim.Draw(m_pComposeSurface, 0, 0);
        }
    }
    if (nFirst <= SL_ANIM) m_animLayer.Draw(m_pComposeSurface, 0, 0);
    // Work pictures contain the background of an earlier pass, so they are dropped even when this
    // pass starts above the characters.
    for (int i = 0; i < m_nCharCount; ++i) m_aChar[static_cast<size_t>(i)].m_pWork.reset();
    if (nFirst <= SL_CHARA) {
        // Each character is copied back before the next is composed, so that a later one
        // overlapping it takes it in as part of its own background.
        for (int i = 0; i < m_nCharCount; ++i) {
            SceneCharacter& c = m_aChar[static_cast<size_t>(i)];
            ComposeCharacter(c);
            if (!c.m_pWork) continue;
            // The work picture was already cut at the left edge, so a character with a negative x
            // is placed at 0.
            const RECT dest{std::max(c.m_nX, 0), 0, std::max(c.m_nX, 0) + c.m_pWork->Width(), c.m_pWork->Height()};
            m_pComposeSurface->Blt(&dest, c.m_pWork, nullptr, DDBLT_WAIT, nullptr);
        }
    }
    if (nFirst <= SL_CHARA_ANIM) {
        // This second loop comes after all characters are down, so their animations lie over every
        // character and not just their own.
        for (int i = 0; i < m_nCharCount; ++i) {
            const SceneCharacter& c = m_aChar[static_cast<size_t>(i)];
            c.m_animA.Draw(m_pComposeSurface, c.m_nX, 0);
            c.m_animB.Draw(m_pComposeSurface, c.m_nX, 0);
        }
    }
    if (nFirst <= SL_WINDOW && m_pWndSurface) {
        const RECT dest = Centred(m_pWndSurface, kWidth, kHeight);
        m_pComposeSurface->Blt(&dest, m_pWndSurface, nullptr, DDBLT_WAIT, nullptr);
    }
    Present();
}

// Makes the shown picture from the composed one according to m_nPresentMode. Grey and picture
// modes copy first and then change the copy, so the composed layers stay as they are for the next
// step.
void CScene::Present() {
    if (!m_pComposeSurface || !m_pPresentSurface) return;
    switch (m_nPresentMode) {
        case PM_NORMAL:
            m_pPresentSurface->BltFast(0, 0, m_pComposeSurface, nullptr, DDBLTFAST_WAIT);
            break;
        case PM_BLEND_BLACK:
        case PM_BLEND_COLOR: {
            SurfacePtr tint;
            // If the tint surface cannot be made, the present surface keeps its former picture.
            if (CreateOffscreenSurface(&tint, kWidth, kHeight) != DD_OK) break;
            FillSurface(tint, m_nPresentMode == PM_BLEND_BLACK ? RGB(0, 0, 0) : m_clrTint);
            CrossFade(m_pPresentSurface, m_pComposeSurface, tint, m_nPresentParam);
            break;
        }
        case PM_WHITE: FillSurface(m_pPresentSurface, RGB(255, 255, 255)); break;
        case PM_RED: FillSurface(m_pPresentSurface, RGB(255, 0, 0)); break;
        case PM_GRAY:
            CopySurface(m_pPresentSurface, m_pComposeSurface);
            GraySurface(m_pPresentSurface);
            break;
        case PM_PICTURE: {
            CopySurface(m_pPresentSurface, m_pComposeSurface);
            LayPicture(m_pPresentSurface);
            break;
        }
        case PM_MOSAIC: MosaicSurface(m_pPresentSurface, m_pComposeSurface, 0); break;
        // The mode can come from a loaded record that does not check it; an unknown value leaves
        // the present surface unchanged.
        default: break;
    }
}

void CScene::LayPicture(const SurfacePtr& pDest) const {
    if (!pDest) return;
    // The picture is requested by name at each call, so every Present in this mode asks for it
    // again. When it cannot be had, the composed scene shows without it.
    const SurfacePtr picture = LoadGpsSurface(m_strPictureName, nullptr, m_pHost->ImageArchive());
    if (picture) KeyedBlt(pDest, Centred(picture, pDest->Width(), pDest->Height()), picture);
}

// Steps one animation, redraws what it affects and returns the player's result. pRect receives the
// screen area to present and may be null.
int CScene::StepAnim(int nWhich, RECT* pRect, int nState) {
    RECT unused;
    RECT& rc = pRect ? *pRect : unused;
    CAsqPlayer* player = nullptr;
    int x = 0;
    if (nWhich == -2) player = &m_animLayer;
    else if (nWhich == -1) player = &m_animBG;
    else if (nWhich >= 0 && nWhich < kMaxChars) {
        player = &m_aChar[static_cast<size_t>(nWhich)].m_animA;
        x = m_aChar[static_cast<size_t>(nWhich)].m_nX;
    }
    // A slot without a sheet has nothing to show: its timer stops.
    if (!player || !player->HasSheet()) {
        rc = RECT{};
        return CAsqPlayer::kEnded;
    }
    // Taken before the step, since the player reports only its current frame's rectangle
    // afterwards.
    const RECT before = player->GetFrameRect();
    const int result = nState == kTypingState ? player->Rewind() : player->NextFrame();
    // The background and layer animations lie beneath other layers, so their step needs a full
    // composition. A character's frame is simply drawn on top.
    if (nWhich < 0) {
        Compose(SL_BACKGROUND, -1);
    } else if (m_pComposeSurface) {
        player->Draw(m_pComposeSurface, x, 0);
        Present();
    }
    // A frame that moved leaves its old place to be shown too.
    const RECT after = player->GetFrameRect();
    RECT both;
    UnionRect(&both, &before, &after);
    // Frame rectangles are relative to the character, so x is added last: frames spanning 10 to 50
    // and 30 to 70 at x = 100 give 110 to 170.
    rc = Shifted(both, x);
    return result;
}
