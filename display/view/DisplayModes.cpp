// The two display modes: creating and releasing them, switching between them with the typed text
// kept, and the rebuild after lost surfaces.
#include "display/view/Display.h"

#include "display/view/MessageWindow.h"
#include "host/EngineGlobals.h"
#include "host/HostSteps.h"
#include "host/StepTrace.h"
#include "host/VornithView.h"
#include "scene/AsqPlayer.h"
#include "platform/msg/MessageBox.h"
#include "platform/ui/WindowBackend.h"
#include "save/view/Save.h"
#include "scene/view/SceneCommands.h"
#include "townmap/view/TownMap.h"

std::unique_ptr<CDirectDraw> g_pDD;

namespace {

constexpr int kScreenW = 640, kScreenH = 480;

// The window the clippers are bound to: the main frame, else the view itself.
HWND FrameWindow(CVornithView& v) {
    if (CFrameWnd* frame = v.GetParentFrame()) return frame->GetSafeHwnd();
    return v.GetSafeHwnd();
}

void NewDisplayObject(CVornithView& v, DWORD dwLevel) {
    g_pDD = std::make_unique<CDirectDraw>();
    g_pDD->SetCooperativeLevel(dwLevel == DDSCL_NORMAL ? 0 : FrameWindow(v), dwLevel);
}

ClipperPtr ClipperOnFrame(CVornithView& v) {
    ClipperPtr clipper;
    if (g_pDD->CreateClipper(0, &clipper) == DD_OK) clipper->SetHWnd(0, FrameWindow(v));
    return clipper;
}

}  // namespace

void InitDisplay(CVornithView& v) {
    TraceStep("InitDisplay");
    if (g_bFullScreen)
        CreateFullScreenDisplay(v);
    else
        CreateWindowedDisplay(v);
    LoadSystemImages(v);
}

BOOL CreateFullScreenDisplay(CVornithView& v) {
    CDisplayPart& d = v.m_display;
    if (!d.m_bKeepDirectDraw || !g_pDD) {
        NewDisplayObject(v, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        g_pDD->SetDisplayMode(kScreenW, kScreenH, 24);
        // The exclusive mode runs at 24 bits: every surface made from now on takes that format.
        if (!d.m_windowFormat) d.m_windowFormat = GetDisplayFormat();
        SetDisplayFormat(DF_BGR24);
    }
    DDSURFACEDESC2 ddsd;
    ddsd.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    ddsd.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    ddsd.dwBackBufferCount = 1;
    g_pDD->CreateSurface(&ddsd, &d.m_pPrimary);
    if (d.m_pPrimary) {
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        d.m_pPrimary->GetAttachedSurface(&caps, &d.m_pBackBuffer);
    }
    // No caption and no menu: the backend's window covers the screen.
    if (IWindowBackend* backend = GetWindowBackend()) backend->SetFullScreen(true);
    // Bound to the frame but attached to the primary only when presenting.
    d.m_pClipper = ClipperOnFrame(v);
    return TRUE;
}

BOOL CreateWindowedDisplay(CVornithView& v) {
    CDisplayPart& d = v.m_display;
    if (!d.m_bKeepDirectDraw || !g_pDD) {
        NewDisplayObject(v, DDSCL_NORMAL);
        if (d.m_windowFormat) SetDisplayFormat(*d.m_windowFormat);
        d.m_windowFormat.reset();
    }
    DDSURFACEDESC2 ddsd;
    ddsd.dwFlags = DDSD_CAPS;
    ddsd.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    g_pDD->CreateSurface(&ddsd, &d.m_pPrimary);
    // The frame comes back centred with its caption.
    if (IWindowBackend* backend = GetWindowBackend()) backend->SetFullScreen(false);
    if (CFrameWnd* frame = v.GetParentFrame()) frame->SetWindowText(kAppTitle);
    if (d.m_pPrimary) d.m_pPrimary->SetClipper(ClipperOnFrame(v));
    d.m_pClipper.reset();
    return TRUE;
}

void ReleaseDisplay(CVornithView& v) {
    TraceStep("ReleaseDisplay");
    CDisplayPart& d = v.m_display;
    if (d.m_pPrimary) d.m_pPrimary->SetClipper(nullptr);
    ReleaseSurfaces(v);
    d.m_pPrimary.reset();
    d.m_pBackBuffer.reset();
    // The full-screen clipper goes with the display it was made for.
    d.m_pClipper.reset();
    g_pDD.reset();
}

void ReleaseSurfaces(CVornithView& v) {
    CDisplayPart& d = v.m_display;
    if (d.m_pSpareSurface) d.m_pSpareSurface->SetColorKey(DDCKEY_SRCBLT, nullptr);
    if (d.m_pImgSmenu) d.m_pImgSmenu->SetColorKey(DDCKEY_SRCBLT, nullptr);
    for (SurfacePtr* s : {&d.m_pChoiceSurface, &d.m_pMsgSurface, &d.m_pMsgSurfaceFull, &d.m_pComposeSurface,
                          &d.m_pImgStext, &d.m_pImgSsen, &d.m_pImgSgsen, &d.m_pSpareSurface})
        s->reset();
    for (SurfacePtr& s : d.m_pWorkSurface) s.reset();
    d.m_pImgSmenu.reset();
    d.m_pMenuBackSurface.reset();
    g_pSavePageSurface.reset();
    d.m_pMsgWndBack.reset();
    if (d.m_asqWait) d.m_asqWait->Clear();
    if (CScene* shown = v.m_scene.m_pDisplayScene)
        for (int i = 0; i < shown->m_nCharCount; ++i) StopCharaAnim(v, i);
    for (auto& scene : v.m_scene.m_pScene)
        if (scene) scene->ReleaseSurfaces();
}

void RebuildDisplaySameMode(CVornithView& v) {
    // A movie refuses the switch, which would leave the mode flag flipped; the switch's own present
    // finding the display lost again leaves it to the caller's bounded retries.
    if (g_nGameState == GS_MOVIE || v.m_display.m_bRebuilding) return;
    v.m_display.m_bRebuilding = TRUE;
    g_bFullScreen = g_bFullScreen == 1 ? 0 : 1;
    ToggleScreenMode(v);
    v.m_display.m_bRebuilding = FALSE;
}

HGDIOBJ SaveTextToBitmap(CVornithView& v, HDC* pMemDC, CBitmap& bitmap) {
    *pMemDC = nullptr;
    const SurfacePtr& text = v.m_text.m_bNovelMode ? v.m_display.m_pMsgSurfaceFull : v.m_display.m_pMsgSurface;
    HDC hdc = nullptr;
    if (!text || text->GetDC(&hdc) != DD_OK) return nullptr;
    *pMemDC = CreateCompatibleDC(hdc);
    bitmap.CreateCompatibleBitmap(hdc, kScreenW, kScreenH);
    const HGDIOBJ old = SelectObject(*pMemDC, bitmap);
    BitBlt(*pMemDC, 0, 0, kScreenW, kScreenH, hdc, 0, 0, SRCCOPY);
    text->ReleaseDC(hdc);
    return old;
}

void RestoreTextFromBitmap(CVornithView& v, HDC memDC, HGDIOBJ oldObject) {
    if (!memDC) return;
    const SurfacePtr& text = v.m_text.m_bNovelMode ? v.m_display.m_pMsgSurfaceFull : v.m_display.m_pMsgSurface;
    HDC hdc = nullptr;
    if (text && text->GetDC(&hdc) == DD_OK) {
        BitBlt(hdc, 0, 0, kScreenW, kScreenH, memDC, 0, 0, SRCCOPY);
        text->ReleaseDC(hdc);
    }
    if (oldObject) SelectObject(memDC, oldObject);
    DeleteDC(memDC);
}

void ToggleScreenMode(CVornithView& v) {
    if (g_nGameState == GS_MOVIE) return;
    CDisplayPart& d = v.m_display;
    v.m_host.m_bModalBusy = TRUE;
    v.m_host.m_bDisplayReady = FALSE;
    HDC memDC = nullptr;
    CBitmap bitmap;
    const HGDIOBJ old = SaveTextToBitmap(v, &memDC, bitmap);
    const int line = v.m_text.m_nTextLine, column = v.m_text.m_nTextColumn;
    const MapSubScreenAnimFlags mapAnims = GetMapSubScreenAnimFlags(v);

    ReleaseDisplay(v);
    g_bFullScreen = g_bFullScreen == 1 ? 0 : 1;
    InitDisplay(v);

    v.m_text.m_nTextLine = line;
    v.m_text.m_nTextColumn = column;
    SetMapSubScreenAnimFlags(v, mapAnims);
    RestoreTextFromBitmap(v, memDC, old);
    d.m_nDirtyMode = 0;
    v.m_host.m_bDisplayReady = TRUE;
    if (CScene* scene = v.m_scene.m_pDrawScene) scene->Compose(0, -1);
    UpdateMessageWindowBack(v);
    PresentScreen(v);
    v.m_host.m_bModalBusy = FALSE;
    // The keyboard device is made anew for the new mode.
    ReleaseKeyboard(v);
    CreateKeyboard(v);
}
