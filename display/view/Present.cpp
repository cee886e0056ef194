// Presenting: the scene's present surface with the text, choice and window layers over it, put
// on the display region by region; finished pictures shown directly.
#include "display/PixelEffects.h"
#include "display/Surfaces.h"
#include "display/view/Display.h"
#include "display/view/MessageWindow.h"
#include "host/EngineGlobals.h"
#include "host/StepTrace.h"
#include "host/VornithView.h"
#include "platform/msg/Clock.h"
#include "platform/msg/EndRequest.h"
#include "platform/ui/WindowBackend.h"
#include "save/view/Save.h"
#include "text/view/Text.h"

namespace {

constexpr RECT kScreen{0, 0, 640, 480};
// A display that keeps coming back lost is given up on for this present.
constexpr int kMaxRebuilds = 3;
constexpr int kCommandPanelStyle = 66;

RECT OnScreen(const RECT& rc) {
    RECT out;
    if (!IntersectRect(&out, &rc, &kScreen)) return RECT{};
    return out;
}

RECT RegionOfDirtyMode(CVornithView& v) {
    CDisplayPart& d = v.m_display;
    switch (d.m_nDirtyMode) {
        case 1:
            if (v.m_text.m_bNovelMode) return kScreen;
            // A window 584 wide and 120 high gives columns 28 to 612 and rows 345 to 465.
            return OnScreen(RECT{kMsgWndSampleX, kMsgWndTop, kMsgWndSampleX + d.m_nMsgWndW, kMsgWndTop + d.m_nMsgWndH});
        case 2: return OnScreen(d.m_rcDirty);
        case 3:
            if (v.m_text.m_nChoiceStyle == kCommandPanelStyle)
                return OnScreen(RECT{10, 10, 10 + 2 * v.m_text.m_nChoiceButtonW, 480});
            // Mode 3 relies on the composition being kept, which holds for the command panel
            // alone. For another style the mode is reset here, so that PresentScreen, which reads
            // it after this call, copies the whole scene anew.
            d.m_nDirtyMode = 0;
            return kScreen;
        default: return kScreen;
    }
}

// The cooperative-level test: true when drawing may go on.
bool DisplayUsable(CVornithView& v) {
    for (int rebuilds = 0;; ++rebuilds) {
        const HRESULT hr = g_pDD ? g_pDD->TestCooperativeLevel() : DD_OK;
        if (hr == DD_OK) return true;
        if (hr != DDERR_SURFACELOST && hr != DDERR_WRONGMODE) return false;  // another program holds the screen
        // Up to three rebuilds are tried, with a fourth test after the last. While a rebuild is
        // already running, RebuildDisplaySameMode returns at once, so a present nested in it uses
        // up its tests and gives up instead of recursing.
        if (rebuilds == kMaxRebuilds) return false;
        RebuildDisplaySameMode(v);
        if (!v.m_host.m_bDisplayReady) return false;
    }
}

// The region of the display scene's picture onto the composition surface.
bool CopySceneRegion(CVornithView& v, const RECT& region) {
    for (int rebuilds = 0;; ++rebuilds) {
        // Scene and surfaces are read again on each pass because a rebuild replaces them. Only a
        // lost surface is retried; other blit results let the present go on.
        CScene* shown = v.m_scene.m_pDisplayScene;
        if (!shown || !shown->m_pPresentSurface || !v.m_display.m_pComposeSurface) return false;
        const HRESULT hr = v.m_display.m_pComposeSurface->Blt(&region, shown->m_pPresentSurface, &region, DDBLT_WAIT, nullptr);
        if (hr != DDERR_SURFACELOST) return true;
        if (rebuilds == kMaxRebuilds) return false;
        RebuildDisplaySameMode(v);
        if (!v.m_host.m_bDisplayReady) return false;
    }
}

void DrawSavePageOver(CVornithView& v, const SurfacePtr& compose) {
    CScene* shown = v.m_scene.m_pDisplayScene;
    int page = 0;
    if (!g_pSavePageSurface || !shown || !shown->ShowsSavePage(&page)) return;
    DrawSaveLoadPage(v, page);
    // The page surface is a global that ReleaseSurfaces resets, so it is tested again after the
    // drawing call before it is used.
    if (!g_pSavePageSurface) return;
    g_pSavePageSurface->SetColorKey(DDCKEY_SRCBLT, &g_ckWhite);
    compose->Blt(nullptr, g_pSavePageSurface, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
    g_pSavePageSurface->SetColorKey(DDCKEY_SRCBLT, nullptr);
}

void DrawTextLayers(CVornithView& v, const SurfacePtr& compose) {
    const CTextPart& t = v.m_text;
    if (v.m_host.m_bWindowHidden) return;
    // Novel text that is hidden does not return here: the choice box and the message window then
    // follow their own flags. When both are shown, the window lies over the box.
    if (t.m_bNovelMode && !t.m_bNovelTextHidden) {
        DrawNovelText(v, compose);
        if (t.m_bTextChoiceActive) DrawChoiceBox(v);
        return;
    }
    if (t.m_bChoiceBoxActive) DrawChoiceBox(v);
    if (t.m_bMsgWindowShown) DrawMessageWindow(v, compose, 0);
}

void ShowRegion(CVornithView& v, const RECT& region) {
    CDisplayPart& d = v.m_display;
    if (!d.m_pPrimary) return;
    if (g_bFullScreen) {
        if (!d.m_pBackBuffer) return;
        d.m_pBackBuffer->Blt(&region, d.m_pComposeSurface, &region, DDBLT_WAIT, nullptr);
        d.m_pPrimary->SetClipper(d.m_pClipper);
        // The whole back buffer is copied, not just the region, so what earlier presents put
        // outside the region reaches the screen again with it.
        d.m_pPrimary->Blt(nullptr, d.m_pBackBuffer, nullptr, DDBLT_WAIT, nullptr);
        return;
    }
    RECT client;
    GetScreenClientRect(v, &client);
    RECT dest = region;
    // In a window the primary is addressed in screen coordinates: with the client area at (100,
    // 80), the region 28, 345, 612, 465 goes to 128, 425, 712, 545.
    OffsetRect(&dest, client.left, client.top);
    d.m_pPrimary->Blt(&dest, d.m_pComposeSurface, &region, DDBLT_WAIT, nullptr);
}

}  // namespace

int PresentScreen(CVornithView& v) {
    TraceStep("PresentScreen");
    CDisplayPart& d = v.m_display;
    // A present refused here leaves the dirty mode as it was, so the region is still marked for
    // the next one.
    if (g_bShutdown || g_nGameState == GS_SYSTEM_MENU || g_nGameState == GS_MOVIE || !v.m_host.m_bDisplayReady ||
        v.m_scene.m_bFreezeDisplay || d.m_bNoPresent)
        return 0;
    if (!DisplayUsable(v)) return 0;
    const RECT region = RegionOfDirtyMode(v);
    // The mode has to be read after RegionOfDirtyMode, which may have reset it. In mode 3 the
    // scene is not copied, and the layers are drawn over the composition as it stands.
    const bool keepsComposition = d.m_nDirtyMode == 3;
    if (!keepsComposition && !IsRectEmpty(&region) && !CopySceneRegion(v, region)) return 0;
    // The surface is taken only after the steps that can rebuild the display, so this is the
    // current one; the shared pointer also keeps it alive through the drawing calls below.
    const SurfacePtr compose = d.m_pComposeSurface;
    if (!compose) return 0;

    CScene* shown = v.m_scene.m_pDisplayScene;
    if (g_nGameState == GS_REGION_SELECT && !v.m_text.m_bRegionHighlight && v.m_text.m_nHoverRegion > 0 && shown &&
        shown->m_pBGSurface)
        if (const CDibImage* clickMap = GetClickMapImage(v))
            HighlightArea(compose, shown->m_pBGSurface, *clickMap, v.m_text.m_nHoverRegion, 480);
    DrawSavePageOver(v, compose);
    DrawTextLayers(v, compose);
    // With an empty region the layers have still been drawn into the composition, but nothing is
    // shown, and the dirty mode is cleared all the same.
    if (!IsRectEmpty(&region)) ShowRegion(v, region);
    d.m_nDirtyMode = 0;
    v.m_text.m_bChoiceFullRedraw = FALSE;
    return 0;
}

void PresentRect(CVornithView& v, const RECT& rc) {
    if (v.m_text.m_bChoiceBoxActive || g_nGameState == GS_TYPING) return;
    v.m_display.m_nDirtyMode = 2;
    v.m_display.m_rcDirty = rc;
    PresentScreen(v);
}

int PresentBackBuffer(CVornithView& v, const SurfacePtr& pSource, const RECT& rc) {
    CDisplayPart& d = v.m_display;
    if (g_bShutdown || !d.m_pPrimary || !pSource) return -1;
    const RECT r = OnScreen(rc);
    // A rectangle off the screen counts as shown, not as refused: CEffectLoop ends its steps on
    // any result other than 0.
    if (IsRectEmpty(&r)) return 0;
    if (g_bFullScreen) {
        if (!d.m_pBackBuffer) return -1;
        d.m_pBackBuffer->Blt(&r, pSource, &r, DDBLT_WAIT, nullptr);
        d.m_pPrimary->Flip(nullptr, DDFLIP_WAIT);
        return 0;
    }
    RECT client;
    GetScreenClientRect(v, &client);
    RECT dest = r;
    OffsetRect(&dest, client.left, client.top);
    // The blit's result is not passed on, so a caller that must stop on a lost primary tests for
    // it itself, as the fade runner does.
    d.m_pPrimary->Blt(&dest, pSource, &r, DDBLT_WAIT, nullptr);
    return 0;
}

void GetScreenClientRect(CVornithView&, RECT* pRect) {
    // Only the origin is asked for. The size is fixed at that of the composition, so the blits to
    // the window are unscaled.
    POINT origin{0, 0};
    ClientToScreen(&origin);
    *pRect = RECT{origin.x, origin.y, origin.x + 640, origin.y + 480};
}

bool EffectStopsForShutdown() {
    if (!g_bShutdown) return false;
    g_nGameState = GS_CLOSING;
    return true;
}

// Nothing is returned: the caller learns of the shutdown when it next asks EffectStopsForShutdown,
// as CEffectLoop does before each step.
void PaceUnpumpedStep() {
    // No message goes through, but the request to end is taken as a pump would take it.
    TakeProgramEndRequest();
    Sleep(1);
}
