// The view's input handlers and their routing by the game state.
#include "host/InputRouting.h"

#include <algorithm>

#include "display/view/Display.h"
#include "host/EngineGlobals.h"
#include "host/SystemMenu.h"
#include "host/VornithView.h"
#include "platform/ui/WindowBackend.h"
#include "sound/view/Sound.h"
#include "text/view/Choices.h"
#include "text/view/ClickMaps.h"
#include "text/view/Text.h"
#include "townmap/view/TownMap.h"

namespace {

// The states whose input the town map handles itself.
bool IsMapInputState(int state) { return state == GS_MAP_WALK || state == GS_MAP_SCREEN_B || state == GS_MAP_POPUP; }

// If the pointer cannot be read, the result is the client origin (0, 0).
POINT PointerInClient() {
    POINT pt{0, 0};
    if (GetCursorPos(&pt)) ScreenToClient(&pt);
    return pt;
}

// A click while the player hid the text shows it again and does nothing else.
void ShowHiddenText(CVornithView& v) {
    v.m_host.m_bWindowHidden = FALSE;
    if (v.m_text.m_bNovelMode)
        if (CScene* scene = v.m_scene.m_pDrawScene) {
            // The mode and its parameter are set before Present; outside novel mode, or without a
            // draw scene, only the screen is presented again.
            scene->m_nPresentMode = PM_BLEND_BLACK;
            scene->m_nPresentParam = 128;
            scene->Present();
        }
    PresentScreen(v);
}

}  // namespace

// Hidden text is tested before the state, so the click that brings it back never also continues a
// message or confirms a choice.
void OnClick(CVornithView& v, POINT pt) {
    if (v.m_host.m_bWindowHidden) {
        ShowHiddenText(v);
        return;
    }
    switch (g_nGameState) {
        case GS_WAIT_CLICK: ContinueMessage(v); return;
        case GS_CHOICE: ConfirmChoice(v); return;
        case GS_REGION_SELECT: ClickRegion(v, pt); return;
        case GS_MOVIE: EndMovieAndResume(v); return;
        case GS_MAP_SCREEN_A: MapScreenAClick(v, pt); return;
        default: return;
    }
}

void OnClickRelease(CVornithView& v, POINT pt) {
    // Cleared first, so that the hover is worked out with no region held.
    v.m_text.m_nHoverRegion = -1;
    UpdateHover(v, pt);
}

void UpdateHover(CVornithView& v, POINT pt) {
    // The hover functions get screen coordinates in full screen and client coordinates in a
    // window.
    if (g_bFullScreen) ClientToScreen(&pt);
    switch (g_nGameState) {
        case GS_CHOICE: UpdateChoiceHover(v, pt); return;
        case GS_REGION_SELECT: UpdateRegionHover(v, pt); return;
        case GS_SYSTEM_MENU: UpdateSystemMenuHover(v, pt); return;
        default: return;
    }
}

void HandleKeyDown(CVornithView& v, UINT vk) {
    // After a bad opcode no key acts here, not even Ctrl.
    if (v.m_script.m_bBadOpcode) return;
    if (vk == VK_CONTROL) {
        // Held Ctrl repeats its key-down, and each repeat continues the text.
        if (v.m_script.m_bSkipAllowed && g_nGameState == GS_WAIT_CLICK) OnClick(v, PointerInClient());
        // Set even when skipping is not allowed or no message waits; it stays set until
        // HandleKeyUp sees the release.
        v.m_host.m_bCtrlDown = TRUE;
        return;
    }
    switch (g_nGameState) {
        case GS_WAIT_CLICK:
            // Enter does not bring hidden text back as a click does; it is ignored until the text
            // shows.
            if (vk == VK_RETURN && !v.m_host.m_bWindowHidden) ContinueMessage(v);
            return;
        case GS_CHOICE: ChoiceKeyDown(v, vk); return;
        case GS_REGION_SELECT: RegionKeyDown(v, vk, PointerInClient()); return;
        case GS_MAP_SCREEN_A: MapScreenAKeyDown(v, vk); return;
        default: return;
    }
}

// Releasing Ctrl also ends skipping that OnAutoPlayStart switched on, as both use m_bSkipping.
void HandleKeyUp(CVornithView& v, UINT vk) {
    if (vk != VK_CONTROL) return;
    v.m_host.m_bCtrlDown = FALSE;
    v.m_host.m_bSkipping = FALSE;
}

// With the system menu open a press goes to the menu's item, without the point, and never reaches
// OnClick.
void CVornithView::OnLButtonDown(UINT, POINT point) {
    if (IsMapInputState(g_nGameState))
        MapLButtonDown(*this, point);
    else if (g_nGameState == GS_SYSTEM_MENU)
        OnSystemMenuItem(*this);
    else
        OnClick(*this, point);
}

// Windows sends a double click in place of the second press, so without this every other click of
// a fast series would be lost.
void CVornithView::OnLButtonDblClk(UINT nFlags, POINT point) { OnLButtonDown(nFlags, point); }

void CVornithView::OnLButtonUp(UINT, POINT point) { OnClickRelease(*this, point); }

void CVornithView::OnMouseMove(UINT, POINT point) { UpdateHover(*this, point); }

void CVornithView::OnRButtonDown(UINT, POINT point) {
    if (g_nGameState == GS_SYSTEM_MENU)
        CloseSystemMenu(*this);
    else
        OpenSystemMenu(*this, point);
}

void CVornithView::OnRButtonDblClk(UINT nFlags, POINT point) { OnRButtonDown(nFlags, point); }

void CVornithView::OnRButtonUp(UINT, POINT) {}

void CVornithView::OnKeyDown(UINT nChar, UINT, UINT) {
    // Key presses are dropped during the map animation, but OnKeyUp has no such test, so a Ctrl
    // released meanwhile still clears its flags.
    if (g_bShutdown || g_nGameState == GS_MAP_ANIM) return;
    if (IsMapInputState(g_nGameState))
        MapKeyDown(*this, nChar);
    else
        HandleKeyDown(*this, nChar);
}

void CVornithView::OnKeyUp(UINT nChar, UINT, UINT) {
    if (IsMapInputState(g_nGameState))
        MapKeyUp(*this, nChar);
    else
        HandleKeyUp(*this, nChar);
}

BOOL CVornithView::OnSetCursor(UINT, UINT) {
    // An index out of range takes the nearest cursor: -1 gives 0 and 20 gives 15.
    const int index = std::clamp(m_host.m_nCursorIndex, 0, CHostPart::kCursorCount - 1);
    SetCursor(m_host.m_hCursor[index]);
    // TRUE ends the message's handling, so the default cursor does not replace this one.
    return TRUE;
}
