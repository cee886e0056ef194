// The click-map commands and choosing a region.
#include "text/view/ClickMaps.h"

#include <algorithm>

#include "display/view/Display.h"
#include "host/EngineArchives.h"
#include "host/EngineGlobals.h"
#include "host/StepTrace.h"
#include "host/VornithView.h"
#include "platform/ui/WindowBackend.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"
#include "sound/view/SystemSounds.h"
#include "text/view/Text.h"

// Frees the loaded map and stores the new name before the archive is read, so a failed load does
// not bring the previous map back. Only a successful load moves the script on with NextLine.
int LoadClickMap(CVornithView& v, const CScriptLine& line) {
    CTextPart& t = v.m_text;
    t.m_clickMap.Free();
    t.m_strClickMapName = line.m_astrArg[0];
    std::vector<BYTE> data;
    // An entry cut short of its cursor table is reported like a missing one; a picture that does
    // not decode, or lies outside the entry, leaves no area to choose.
    if (g_arcClickMap.ReadAlloc(t.m_strClickMapName + ".cmp", data, kMaxCmpEntrySize) < 0 || !t.m_clickMap.Load(data.data(), data.size()))
        return FatalScriptError(v, ClickMapErrorMessage(t.m_strClickMapName));
    NextLine(v);
    return 0;
}

int CmdFreeClickMap(CVornithView& v, const CScriptLine&) {
    v.m_text.m_clickMap.Free();
    NextLine(v);
    return 0;
}

// Returns without NextLine, so the counter still stands on this command while the player chooses;
// ChooseRegion later hands control back through ResumeScript.
int CmdClickMapSelect(CVornithView& v, const CScriptLine&) {
    v.m_text.m_bMsgWindowShown = FALSE;
    v.m_text.m_bRegionHighlight = FALSE;
    PresentScreen(v);
    g_nGameState = GS_REGION_SELECT;
    // AreaAt gives 0 for no area, so -1 makes the first hover count as a change even when the
    // pointer is over nothing.
    v.m_text.m_nHoverRegion = -1;
    return 0;
}

void ChooseRegion(CVornithView& v, POINT pt) {
    TraceStep("ChooseRegion");
    PresentScreen(v);
    // Looked up from pt, not from m_nHoverRegion, so the result does not depend on an earlier
    // hover update. V has to be set before ResumeScript lets the script read it.
    SetVar(v, "V", v.m_text.m_clickMap.AreaAt(pt.x, pt.y));
    g_nGameState = GS_RUN;
    v.m_host.m_nCursorIndex = 0;
    SetCursor(v.m_host.m_hCursor[0]);
    ResumeScript(v, TRUE);
}

void ClickRegion(CVornithView& v, POINT pt) {
    // The flag stays set until the next CmdClickMapSelect clears it. Choosing with Enter goes
    // straight to ChooseRegion and does not set it.
    v.m_text.m_bRegionHighlight = TRUE;
    PresentScreen(v);
    ChooseRegion(v, pt);
}

void RegionKeyDown(CVornithView& v, UINT vk, POINT pointer) {
    constexpr int kPointerStep = 10;
    if (vk == VK_RETURN) {
        ChooseRegion(v, pointer);
        return;
    }
    if (vk == VK_LEFT) pointer.x -= kPointerStep;
    if (vk == VK_RIGHT) pointer.x += kPointerStep;
    if (vk == VK_UP) pointer.y -= kPointerStep;
    if (vk == VK_DOWN) pointer.y += kPointerStep;
    // Left at x = 5 gives -5, which becomes 0; Down at y = 475 gives 485, which becomes 479.
    pointer.x = std::clamp<LONG>(pointer.x, 0, 639);
    pointer.y = std::clamp<LONG>(pointer.y, 0, 479);
    // The clamp works in client coordinates and SetCursorPos takes screen coordinates, so the
    // conversion must come last.
    ClientToScreen(&pointer);
    SetCursorPos(pointer.x, pointer.y);
}

void UpdateRegionHover(CVornithView& v, POINT pt) {
    CTextPart& t = v.m_text;
    const int region = t.m_clickMap.AreaAt(pt.x, pt.y);
    const bool changed = region != t.m_nHoverRegion;
    t.m_nHoverRegion = region;
    v.m_host.m_nCursorIndex = t.m_clickMap.m_regions.CursorForArea(region);
    if (!changed) return;
    PresentScreen(v);
    // Leaving an area for none still repaints, but makes no sound.
    if (region != 0) PlaySystemSound(v, SE_SYS_CURSOR);
}

const CDibImage* GetClickMapImage(CVornithView& v) {
    return v.m_text.m_clickMap.IsLoaded() ? &v.m_text.m_clickMap.m_image : nullptr;
}
