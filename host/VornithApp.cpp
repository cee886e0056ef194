#include "host/VornithApp.h"

#include <cstdio>

#include "host/AboutDlg.h"
#include "host/DeviceProbes.h"
#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/HostMessages.h"
#include "host/StepTrace.h"
#include "platform/msg/MessageBox.h"
#include "platform/ui/BackendFactory.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/WindowBackend.h"

namespace {

// The frame's first title: the first field of the document string.
CString documentTitle() {
    CString s(kDocumentString);
    int nl = s.Find('\n');
    return nl < 0 ? s : s.Left(nl);
}

}  // namespace

CVornithApp::~CVornithApp() {
    DeleteDocumentAndViews();
    SetEndRequestHandler(std::move(m_previousEndHandler));
}

BOOL CVornithApp::InitInstance() {
    m_previousEndHandler = SetEndRequestHandler([this] { EndOnRequest(); });
    TraceStep("SingleInstance");
    if (IsAnotherCopyRunning()) {
        // No window and no box, as ever; a person or a script that started this copy learns why
        // it ended at once.
        std::fputs("tessel: another copy is already running\n", stderr);
        return FALSE;
    }
    m_bStartFailed = true;
    if (!ProbeDevices()) return FALSE;
    g_bFullScreen = FALSE;
    // The engine's own settings live in the per-user settings store; nothing to load here.
    TraceStep("CreateDocument");
    if (!CreateDocumentAndViews()) return FALSE;
    m_bStartFailed = false;
    // The frame appears only now, with the display built and the game's title in its caption.
    TraceStep("ShowFrame");
    m_pFrame->ShowWindow();
    m_pFrame->Invalidate();
    if (m_onStarted) m_onStarted(*this);
    return TRUE;
}

void CVornithApp::EndOnRequest() {
    TraceStep("EndRequested");
    const HWND frame = m_pFrame ? m_pFrame->GetSafeHwnd() : 0;
    if (!frame) {
        // Start-up has not made the frame yet: the loop ends as soon as it runs.
        PostQuitMessage(0);
    } else if (m_pView && m_pView->GetSafeHwnd() && m_pView->IsInHandler()) {
        // The handler that runs (a script going from one box to the next) stops at its next step
        // instead of running on to its next wait; the frame closes once it has returned.
        m_pView->DeferClose(frame);
    } else {
        PostMessage(frame, WM_CLOSE);
    }
}

BOOL CVornithApp::IsAnotherCopyRunning() {
    return AnotherInstanceRunning(m_strExeName) ? TRUE : FALSE;
}

BOOL CVornithApp::ProbeDevices() {
    TraceStep("ProbeVideo");
    if (!ProbeDeviceAvailable(ProbeDevice::Video)) {
        AfxMessageBox(kMsgDirectDrawInitFailed, MB_OK);
        return FALSE;
    }
    if (m_bUseSdl && !GetWindowBackend()) {
        SetWindowBackend(CreateWindowBackend(BackendKind::Sdl));
        m_bInstalledBackend = true;
    }
    TraceStep("ProbeAudio");
    if (!ProbeDeviceAvailable(ProbeDevice::Audio)) {
        AfxMessageBox(kMsgDirectSoundInitFailed, MB_OK);
        return FALSE;
    }
    TraceStep("ProbeKeyboard");
    if (!ProbeDeviceAvailable(ProbeDevice::Keyboard)) {
        AfxMessageBox(kMsgDirectInputInitFailed, MB_OK);
        return FALSE;
    }
    return TRUE;
}

BOOL CVornithApp::CreateDocumentAndViews() {
    m_pDoc = std::make_unique<CVornithDoc>();
    if (!m_pDoc->OnNewDocument()) return FALSE;
    // The view is built before any window opens: a settings file that cannot be read ends
    // start-up without a window.
    m_pView = std::make_unique<CVornithView>();
    if (!m_pView->IsConfigured()) return FALSE;
    m_pFrame = std::make_unique<CMainFrame>(m_strExeName);
    m_pFrame->PreCreateWindow();
    if (!m_pFrame->Create(documentTitle())) return FALSE;
    m_pMainWnd = m_pFrame.get();
    m_pFrame->SetEngineView(m_pView.get());
    TraceStep("ViewCreate");
    if (!m_pView->Create(m_pFrame.get(), m_pDoc.get())) return FALSE;
    TraceStep("OnInitialUpdate");
    m_pView->OnInitialUpdate();
    return TRUE;
}

int CVornithApp::ExitInstance() {
    const bool failed = m_bStartFailed || (m_pView && m_pView->m_script.m_bFatalEnd);
    const int code = failed ? 1 : CWinApp::ExitInstance();
    DeleteDocumentAndViews();
    if (m_bInstalledBackend) {
        SetWindowBackend(nullptr);
        m_bInstalledBackend = false;
    }
    return code;
}

void CVornithApp::DeleteDocumentAndViews() {
    // A loop that ended without a close (nothing left to wait for) still shuts the view down in order.
    if (m_pFrame && m_pFrame->GetSafeHwnd()) m_pFrame->DestroyWindow();
    if (m_pFrame) m_pFrame->SetEngineView(nullptr);
    m_pView.reset();
    m_pMainWnd = nullptr;
    m_pFrame.reset();
    m_pDoc.reset();
}

void CVornithApp::OnAppAbout() {
    // No menu of the game reaches it: the frame has no menu bar.
    TraceStep("OnAppAbout");
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}

BOOL CVornithApp::OnCmdMsg(UINT id) {
    switch (id) {
        case ID_APP_ABOUT: OnAppAbout(); return TRUE;
        case ID_APP_EXIT:
            if (m_pMainWnd) PostMessage(m_pMainWnd->GetSafeHwnd(), WM_CLOSE);
            return TRUE;
        default: return FALSE;
    }
}
