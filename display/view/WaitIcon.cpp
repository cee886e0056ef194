// The click-wait icon: stepped by its timer slot, drawn over the composed screen.
#include "display/view/Display.h"
#include "display/view/MessageWindow.h"
#include "host/EngineGlobals.h"
#include "host/VornithView.h"
#include "scene/AsqPlayer.h"
#include "text/view/Text.h"

namespace {

constexpr int kIconX = 565, kIconY = 445;

}  // namespace

void AdvanceWaitIconFrame(CVornithView& v) {
    if (v.m_display.m_asqWait) v.m_display.m_asqWait->NextFrame();
}

// Does nothing unless the game is waiting for a click and the display can be drawn on.
void AnimateWaitIcon(CVornithView& v) {
    CDisplayPart& d = v.m_display;
    if (g_nGameState != GS_WAIT_CLICK || !d.m_asqWait || !IsDisplayDrawable(v)) return;
    RECT rc = d.m_asqWait->GetFrameRect();
    // The frame's rectangle moves to the icon's place, so only that area is presented: (0, 0, 32,
    // 32) would become (565, 445, 597, 477).
    OffsetRect(&rc, kIconX, kIconY);
    d.m_asqWait->Draw(d.m_pComposeSurface, kIconX, kIconY);
    PresentBackBuffer(v, d.m_pComposeSurface, rc);
}
