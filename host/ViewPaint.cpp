// Painting the view and its activation: a display whose surfaces were lost is rebuilt first.
#include <cstdint>
#include <vector>

#include "display/view/Display.h"
#include "host/EngineGlobals.h"
#include "host/SystemMenu.h"
#include "host/VornithView.h"
#include "platform/ui/WindowBackend.h"
#include "townmap/view/TownMap.h"

namespace {

// A display with no primary surface yet counts as not lost, so painting before set-up does not
// start a rebuild.
bool PrimaryWasLost(CVornithView& v) { return v.m_display.m_pPrimary && v.m_display.m_pPrimary->IsLost() != DD_OK; }

// Until the display exists the view shows black.
void PaintBlack() {
    // With no window backend installed there is nothing to present to, so the call ends quietly.
    IWindowBackend* backend = GetWindowBackend();
    if (!backend) return;
    // Built on the first call and kept, one zeroed 32-bit pixel per client position, which is why
    // the row pitch passed below is the width times 4.
    static const std::vector<std::uint32_t> black(static_cast<size_t>(kClientWidth) * kClientHeight, 0);
    // The rectangle is cut to the smaller of frame and client size, so it never reaches beyond the
    // pixels the buffer holds.
    backend->Present(black.data(), kClientWidth * 4,
                     RECT{0, 0, std::min(g_nFrameWidth, kClientWidth), std::min(g_nFrameHeight, kClientHeight)});
}

}  // namespace

void CVornithView::OnDraw(CDC*) {
    if (PrimaryWasLost(*this)) {
        // Rebuilt in window mode.
        g_bFullScreen = 1;
        ToggleScreenMode(*this);
    }
    // Checked before the game state, because the state's own painters need a display that is
    // built.
    if (!m_host.m_bDisplayReady) {
        PaintBlack();
        return;
    }
    switch (g_nGameState) {
        case GS_MAP_WALK:
        case GS_MAP_SCREEN_B: MapRedraw(*this, 0); return;
        case GS_SYSTEM_MENU: DrawSystemMenu(*this); return;
        default: PresentScreen(*this); return;
    }
}

void CVornithView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    // Without a DirectDraw object the activation is dropped whole, the base class's handling
    // included.
    if (!g_pDD) return;
    if (PrimaryWasLost(*this)) {
        g_bFullScreen = 1;
        ToggleScreenMode(*this);
        g_bFullScreen = 0;
    }
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}
