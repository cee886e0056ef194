/*
 * Owns the installed window backend and connects it to the event queue, message boxes, dialogs,
 * display output and primary display. SetWindowBackend keeps the handlers it displaces and puts
 * them back when the backend is removed or replaced. The pointer and coordinate functions ask
 * whichever backend is installed at the time of the call.
 */
#include "platform/ui/WindowBackend.h"

#include "platform/gfx/DisplayOutput.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PrimaryScreen.h"

namespace {

struct Installed {
    std::unique_ptr<IWindowBackend> backend;
    EventSource previousSource;
    MessageBoxHandler previousBoxes;
    DialogHandler previousDialogs;
    PrimaryDisplay previousPrimary;
};

Installed& Slot() {
    static Installed installed;
    return installed;
}

}  // namespace

void SetWindowBackend(std::unique_ptr<IWindowBackend> backend) {
    auto& s = Slot();
    // The hooks capture a raw pointer to the old backend, so they are all taken out before reset
    // destroys it. Restoring first also means that a new backend saves the original handlers
    // below, not those of the one it replaces.
    if (s.backend) {
        SetEventWait({});
        SetDisplayOutput({});
        SetEventSource(std::move(s.previousSource));
        SetMessageBoxHandler(std::move(s.previousBoxes));
        SetDialogHandler(std::move(s.previousDialogs));
        SetPrimaryDisplay(std::move(s.previousPrimary));
        s.backend.reset();
    }
    if (!backend) return;
    s.backend = std::move(backend);
    IWindowBackend* b = s.backend.get();
    s.previousSource = SetEventSource([b] { b->PollEvents(); });
    s.previousBoxes = SetMessageBoxHandler([b](const MessageBoxRequest& r) { return b->ShowMessageBox(r); });
    s.previousDialogs = SetDialogHandler([b](CDialog& dlg) { b->ShowDialog(dlg); });
    SetDisplayOutput({[b](const std::uint32_t* pixels, int pitch, const RECT& rect) { b->Present(pixels, pitch, rect); },
                      [b](int bpp) { return b->SupportsDisplayDepth(bpp); }});
    s.previousPrimary = SetPrimaryDisplay({[b] { return b->GetClientOrigin(); },
                                           [b](const CDDSurface& primary, const RECT& changed) {
                                               ShowPrimaryOnBackend(*b, primary, changed);
                                           }});
    // A backend that cannot block gets no wait hook, so its WaitEvents and WakeWait are not
    // reached from here.
    if (b->CanWaitForEvents()) SetEventWait({[b](DWORD ms) { b->WaitEvents(ms); }, [b] { b->WakeWait(); }});
}

void IWindowBackend::ShowDialog(CDialog& dlg) {
    std::deque<int> none;
    AnswerDialogScripted(dlg, none);
}

IWindowBackend* GetWindowBackend() { return Slot().backend.get(); }

// Without a backend the result is FALSE and the point keeps its old value.
BOOL GetCursorPos(POINT* point) {
    IWindowBackend* b = GetWindowBackend();
    if (!b || !point) return FALSE;
    *point = b->GetCursorPos();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    IWindowBackend* b = GetWindowBackend();
    if (!b) return FALSE;
    b->SetCursorPos(POINT{x, y});
    return TRUE;
}

void ClientToScreen(POINT* point) {
    IWindowBackend* b = GetWindowBackend();
    if (!b || !point) return;
    // With the client origin at (100, 50), client point (10, 20) becomes (110, 70); ScreenToClient
    // subtracts the same origin.
    const POINT o = b->GetClientOrigin();
    point->x += o.x;
    point->y += o.y;
}

void ScreenToClient(POINT* point) {
    IWindowBackend* b = GetWindowBackend();
    if (!b || !point) return;
    const POINT o = b->GetClientOrigin();
    point->x -= o.x;
    point->y -= o.y;
}
