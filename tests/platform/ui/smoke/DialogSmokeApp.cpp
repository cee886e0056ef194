// A small program on the SDL backend for the dialog smoke test: opens the frame, tells where the
// about box's OK button lies, shows the about box on the first click and ends after it closes.
#include <cstdio>
#include <string>

#include "host/AboutDlg.h"
#include "platform/msg/Clock.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/Framework.h"
#include "platform/ui/SdlBackend.h"
#include "platform/ui/WindowBackend.h"
#include "tests/platform/ui/smoke/SmokeSupport.h"

namespace {

using tessel::smoke::PostTick;
using tessel::smoke::Say;
using tessel::smoke::WM_TICK;

// Opens the about box on the first click and counts the ticks and clicks that reach this view
// while it is up.
class SmokeView : public CView {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Ticks are posted messages, so this count grows only if the dialog's own loop keeps
        // dispatching to other windows.
        if (message == WM_TICK && m_bInDialog) ++m_nTicksInDialog;
        return CView::WindowProc(message, wParam, lParam);
    }
    void OnLButtonDown(UINT, POINT) override {
        // A click that gets through to the view is counted instead of opening a second dialog
        // inside the first.
        if (m_bInDialog) {
            ++m_nClicksInDialog;
            return;
        }
        m_bInDialog = true;
        Say("dialog-open");
        CAboutDlg dlg(GetParentFrame());
        const int result = dlg.DoModal();
        m_bInDialog = false;
        Say("dialog-result " + std::to_string(result));
        Say("ticks-during-dialog " + std::to_string(m_nTicksInDialog));
        Say("clicks-during-dialog " + std::to_string(m_nClicksInDialog));
        // Posted, so this handler returns before the frame and its view are closed.
        PostMessage(GetParentFrame()->GetSafeHwnd(), WM_CLOSE);
    }

private:
    bool m_bInDialog = false;
    int m_nTicksInDialog = 0;
    int m_nClicksInDialog = 0;
};

class SmokeApp : public tessel::smoke::SmokeAppBase<SmokeView> {
public:
    BOOL InitInstance() override {
        if (!CreateFrame()) return FALSE;
        CreateView();
        const DialogTemplate t = AboutDialogTemplate();
        const DialogLayout l = LayoutDialogInItsFont(t);
        // Takes the last control of the about template as its OK button; the template's order
        // matters here.
        const RECT& ok = l.controls.back();
        // The line gives the dialog's width and height, then the button's left, top, right and
        // bottom.
        Say("about " + std::to_string(l.size.cx) + " " + std::to_string(l.size.cy) + " " + std::to_string(ok.left) +
            " " + std::to_string(ok.top) + " " + std::to_string(ok.right) + " " + std::to_string(ok.bottom));
        // Comes last, so the script already has the button's place when it reads "ready".
        StartTicksAndSayReady();
        return TRUE;
    }
};

}  // namespace

int main(int argc, char** argv) {
    SmokeApp app;
    return app.Main(argc, argv);
}
