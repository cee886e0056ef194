// The system menu: opening it over a copy of the screen, the hovered item, its five actions.
#include "host/SystemMenu.h"

#include "display/Surfaces.h"
#include "display/view/Display.h"
#include "display/view/MessageWindow.h"
#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/HostCommands.h"
#include "host/HostMessages.h"
#include "host/ResumeHold.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "platform/msg/MessageBox.h"
#include "script/view/RunLoop.h"
#include "sound/view/Sound.h"
#include "sound/view/SystemSounds.h"
#include "text/view/Choices.h"
#include "townmap/view/TownMap.h"

namespace {

// The states the menu does not open in: the script runs or waits for time or a movie, text is
// being typed or paused (the pause's tick would resume the script under the menu), the map
// animation plays (likewise), or the game is ending.
bool RefusesMenu(int state) {
    // GS_SYSTEM_MENU is refused as well: a second opening would save that state as the one to go
    // back to, and closing the menu would then leave the game in it.
    switch (state) {
        case GS_RUN:
        case GS_WAIT_TIMER:
        case GS_MOVIE:
        case GS_TYPING:
        case GS_TEXT_PAUSE:
        case GS_MAP_ANIM:
        case GS_CLOSING:
        case GS_FATAL:
        case GS_SYSTEM_MENU: return true;
        default: return false;
    }
}

// Message boxes and dialogs are drawn by GDI, so they show only while the GDI surface is the one
// on display; without DirectDraw there is nothing to flip.
void FlipToGdi() {
    if (g_pDD) g_pDD->FlipToGDISurface();
}

// Back to the state the menu opened in, with the screen drawn for it.
void RestoreSavedState(CVornithView& v) {
    g_nGameState = v.m_host.m_nSavedGameState;
    PresentScreen(v);
}

// Posted, not sent: the command runs from the message loop after the menu's click has been dealt
// with.
void PostViewCommand(CVornithView& v, UINT id) { PostMessage(v.GetSafeHwnd(), WM_COMMAND, id); }

void HideText(CVornithView& v) {
    g_nGameState = v.m_host.m_nSavedGameState;
    CTextPart& t = v.m_text;
    // The hidden flag is set only when there is a window or choice box to hide. While it is set,
    // OpenSystemMenu refuses to open the menu.
    if (t.m_bMsgWindowShown || t.m_bChoiceBoxActive) {
        v.m_host.m_bWindowHidden = TRUE;
        if (t.m_bNovelMode && v.m_scene.m_pDrawScene) {
            v.m_scene.m_pDrawScene->m_nPresentMode = PM_NORMAL;
            v.m_scene.m_pDrawScene->m_nPresentParam = 0;
            v.m_scene.m_pDrawScene->Present();
        }
    }
    PresentScreen(v);
}

// Everything a scene of the story leaves behind goes, and the start script runs from its top.
void ReturnToTitle(CVornithView& v) {
    CHostPart& h = v.m_host;
    CTextPart& t = v.m_text;
    // The timers go first, so that no wait or animation of the old scene is still running while
    // its stacks and text are cleared.
    KillScriptTimers(v);
    LeaveTownMap(v);
    ClearWindowText(v);
    ClearNovelText(v);
    v.m_script.m_blockStack.clear();
    v.m_script.m_callStack.clear();
    AbandonChoice(v);
    t.m_textPieces.clear();
    t.m_nHoverRegion = -1;
    h.m_nCursorIndex = 0;
    SetCursor(h.m_hCursor[0]);
    v.m_script.m_nCurScript = v.m_script.m_scripts.m_nAutorunScript;
    v.m_script.m_nPC = 0;
    // Replaces GS_SYSTEM_MENU directly: the saved state belongs to the scene being left and is not
    // put back.
    g_nGameState = GS_RUN;
    if (t.m_bNovelMode) {
        t.m_nTextColumn = 0;
        t.m_nTextLine = 0;
        t.m_bNovelMode = FALSE;
        if (CScene* scene = v.m_scene.m_pDrawScene) {
            scene->m_nPresentMode = PM_NORMAL;
            scene->m_nPresentParam = 0;
        }
    }
    if (g_bCdAudio == 1) {
        // KillScriptTimers leaves slots 46 to 49 running, and the CD loop is 46, so it is stopped
        // here by name; its tick could otherwise start the old track again.
        StopTimer(v, TMR_CD_LOOP);
        CdStop(v);
    } else {
        v.m_sound.StopBGM();
    }
    v.m_sound.StopSE();
    RunScript(v);
}

void AskReturnToTitle(CVornithView& v) {
    FlipToGdi();
    // The box runs its own message loop, so ticks keep arriving while it is up; the flag marks
    // that time and is cleared as soon as the answer is in.
    v.m_host.m_bModalBusy = TRUE;
    const int answer = AfxMessageBox(kMsgReturnToTitle, MB_OKCANCEL);
    v.m_host.m_bModalBusy = FALSE;
    if (answer == IDOK) {
        ReturnToTitle(v);
        return;
    }
    // The menu stays open: it is drawn again over the box's place.
    v.Invalidate();
}

void AskQuit(CVornithView& v) {
    CResumeHold hold(v);
    RestoreSavedState(v);
    FlipToGdi();
    // GS_RUN is one of the states RefusesMenu lists, so the menu cannot open again while the box
    // is up, and m_nSavedGameState keeps the value that is put back below.
    g_nGameState = GS_RUN;
    v.m_host.m_bModalBusy = TRUE;
    // WM_CLOSE is only posted, so the saved state is back and the hold released before the main
    // window handles it.
    if (AfxMessageBox(kMsgQuitGame, MB_OKCANCEL) == IDOK)
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd) PostMessage(app->m_pMainWnd->GetSafeHwnd(), WM_CLOSE);
    v.m_host.m_bModalBusy = FALSE;
    g_nGameState = v.m_host.m_nSavedGameState;
    hold.Release();
}

}  // namespace

int SystemMenuGeometry::ItemAt(POINT pt) const {
    // Without an image the geometry is 0 x 0 and this rectangle is empty, so no point hits an
    // item.
    const RECT hit = HitRect();
    if (!PtInRect(&hit, pt)) return -1;
    // Rows are a fixed 25 pixels. With h = 161 the rectangle starts at 258 - 80 = 178, so y = 230
    // gives 52 / 25 = item 2. With h = 200 it starts at 158, and y = 290 gives 5, which is past
    // the last item and becomes -1.
    const int item = (pt.y - hit.top) / 25;
    return item < kSystemMenuItems ? item : -1;
}

RECT SystemMenuGeometry::ItemCell(int i, int s) const {
    // With w = 300 and h = 161, item 2 in look 1 is the cell from (100, 68) to (200, 93).
    const int left = s * w / 3, top = ItemTop(i);
    return RECT{left, top, left + w / 3, top + ItemHeight()};
}

SystemMenuGeometry GetSystemMenuGeometry(CVornithView& v) {
    const SurfacePtr& smenu = v.m_display.m_pImgSmenu;
    return smenu ? SystemMenuGeometry{smenu->Width(), smenu->Height()} : SystemMenuGeometry{};
}

void OpenSystemMenu(CVornithView& v, POINT pt) {
    CHostPart& h = v.m_host;
    // Skipping ends on the right click even when the menu is then refused.
    h.m_bSkipping = FALSE;
    if (h.m_bWindowHidden || RefusesMenu(g_nGameState)) return;
    CDisplayPart& d = v.m_display;
    const bool onMap = g_nGameState == GS_MAP_WALK || g_nGameState == GS_MAP_SCREEN_B;
    const SurfacePtr mapView = onMap ? MapViewPicture(v) : SurfacePtr{};
    // On the map the copy comes from the map's own picture; anywhere else, or when there is no
    // such picture, from the compose surface.
    const SurfacePtr& screen = mapView ? mapView : d.m_pComposeSurface;
    if (d.m_pMenuBackSurface && screen) d.m_pMenuBackSurface->Blt(nullptr, screen, nullptr, DDBLT_WAIT, nullptr);
    for (int& look : h.m_nSysMenuItemState) look = 0;
    PlaySystemSound(v, SE_SYS_MENU);
    h.m_nSavedGameState = g_nGameState;
    g_nGameState = GS_SYSTEM_MENU;
    // Cleared before the hover update, which returns early when the item has not changed: a hover
    // left from the last opening would keep the same item from lighting up.
    h.m_nSysMenuHover = -1;
    UpdateSystemMenuHover(v, pt);
    v.Invalidate();
}

void CloseSystemMenu(CVornithView& v) {
    g_nGameState = v.m_host.m_nSavedGameState;
    v.Invalidate();
}

void UpdateSystemMenuHover(CVornithView& v, POINT pt) {
    CHostPart& h = v.m_host;
    const int item = GetSystemMenuGeometry(v).ItemAt(pt);
    // Moves within one item stop here, so the cursor sound plays once on entering an item and not
    // on each mouse move.
    if (item == h.m_nSysMenuHover) return;
    if (h.m_nSysMenuHover >= 0) h.m_nSysMenuItemState[h.m_nSysMenuHover] = 0;
    if (item >= 0 && h.m_nSysMenuItemState[item] == 0) h.m_nSysMenuItemState[item] = 1;
    h.m_nSysMenuHover = item;
    if (item >= 0) PlaySystemSound(v, SE_SYS_CURSOR);
    v.Invalidate();
}

void OnSystemMenuItem(CVornithView& v) {
    switch (v.m_host.m_nSysMenuHover) {
        case SMI_HIDE_TEXT: HideText(v); return;
        case SMI_BACKLOG:
            // The saved state is restored before the command is posted, so the command does not
            // start in GS_SYSTEM_MENU.
            RestoreSavedState(v);
            FlipToGdi();
            PostViewCommand(v, ID_BACKLOG);
            return;
        case SMI_SETTINGS:
            RestoreSavedState(v);
            FlipToGdi();
            PostViewCommand(v, ID_SETTINGS);
            return;
        case SMI_TITLE: AskReturnToTitle(v); return;
        case SMI_QUIT: AskQuit(v); return;
        default: return;  // outside the items: the menu stays open
    }
}

void DrawSystemMenu(CVornithView& v) {
    CDisplayPart& d = v.m_display;
    // The picture is put together off screen and presented in one piece, so the plain background
    // never shows without the menu. If the surface cannot be made, nothing is presented.
    SurfacePtr work;
    if (CreateOffscreenSurface(&work, 640, 480) != DD_OK) return;
    if (d.m_pMenuBackSurface) work->Blt(nullptr, d.m_pMenuBackSurface, nullptr, DDBLT_WAIT, nullptr);
    const SurfacePtr& smenu = d.m_pImgSmenu;
    if (smenu) {
        const SystemMenuGeometry g = GetSystemMenuGeometry(v);
        const POINT at = g.Origin();
        // Pixels of the key colour are not copied, so the screen copy shows through them.
        smenu->SetColorKey(DDCKEY_SRCBLT, &g_ckGreen);
        const RECT whole{0, 0, g.w / 3, g.h};
        RECT dest{at.x, at.y, at.x + g.w / 3, at.y + g.h};
        work->Blt(&dest, smenu, &whole, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
        for (int i = 0; i < kSystemMenuItems; ++i) {
            const int look = v.m_host.m_nSysMenuItemState[i];
            // Look 0 is already there from the first column, drawn whole above; only highlighted
            // rows are drawn over it.
            if (look == 0) continue;
            const RECT cell = g.ItemCell(i, look);
            dest = RECT{at.x, at.y + g.ItemTop(i), at.x + g.w / 3, at.y + g.ItemTop(i) + g.ItemHeight()};
            work->Blt(&dest, smenu, &cell, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
        }
    }
    PresentBackBuffer(v, work, RECT{0, 0, 640, 480});
}
