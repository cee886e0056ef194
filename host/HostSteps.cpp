// The host's own steps of start-up and shutdown.
#include "host/HostSteps.h"

#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/EngineKeyboard.h"
#include "host/HostMessages.h"
#include "host/StepTrace.h"
#include "host/VornithView.h"
#include "platform/gfx/FontSmoothing.h"
#include "platform/msg/MessageBox.h"

void CreateKeyboard(CVornithView&) {
    TraceStep("CreateKeyboard");
    g_pKeyboard = std::make_unique<CKeyboardDevice>();
    g_pKeyboard->Acquire();
    // A failed read only shows a message; the device is kept and start-up goes on.
    if (!g_pKeyboard->GetDeviceState(sizeof(g_keyState), g_keyState))
        AfxMessageBox(kMsgKeyboardInitFailed, MB_OK);
}

void ReleaseKeyboard(CVornithView&) {
    TraceStep("ReleaseKeyboard");
    // Does nothing without a device, so a second release is harmless.
    if (!g_pKeyboard) return;
    g_pKeyboard->Unacquire();
    g_pKeyboard.reset();
}

void LoadCursors(CVornithView& v) {
    TraceStep("LoadCursors");
    // A cursor found neither as ".ani" nor as ".cur" stays empty: the pointer is hidden while it
    // is the current one.
    for (int n = 0; n < CHostPart::kCursorCount; ++n) {
        // The number is padded to two digits: n = 3 gives "cursor03".
        const CString base = g_strDataDir + CString::Formatted("cursor%02d", n);
        HCURSOR& cursor = v.m_host.m_hCursor[n];
        // A repeated load frees the old handle before overwriting it, which would otherwise leak.
        if (cursor) DestroyCursor(cursor);
        cursor = LoadCursorFromFile(base + ".ani");
        if (!cursor) cursor = LoadCursorFromFile(base + ".cur");
    }
}

void DestroyCursors(CVornithView& v) {
    for (HCURSOR& cursor : v.m_host.m_hCursor) {
        if (cursor) DestroyCursor(cursor);
        // Emptied so that a later LoadCursors does not destroy the same handle twice.
        cursor = nullptr;
    }
}

void SaveAndEnableFontSmoothing(CVornithView& v) {
    TraceStep("FontSmoothing");
    // A second save would read back the TRUE set below and lose the user's own value.
    if (!v.m_host.m_bFontSmoothingSaved) {
        g_bSavedFontSmoothing = GetFontSmoothing();
        v.m_host.m_bFontSmoothingSaved = TRUE;
    }
    SetFontSmoothing(TRUE);
}

void RestoreFontSmoothing(CVornithView& v) {
    TraceStep("RestoreFontSmoothing");
    if (!v.m_host.m_bFontSmoothingSaved) return;
    SetFontSmoothing(g_bSavedFontSmoothing);
    // Clearing the flag makes a second restore do nothing and lets a later start save the setting
    // afresh.
    v.m_host.m_bFontSmoothingSaved = FALSE;
}
