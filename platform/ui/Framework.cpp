/*
 * Ties the application, frame and view objects to the window backend. Main runs start-up, then the
 * message loop, and the frame's destruction posts the quit message that ends that loop. The active
 * view links the two window classes: the frame passes its handle to the backend as input target
 * and forwards activation to it. Without a backend the windows are still created, just with
 * nothing real behind them.
 */
#include "platform/ui/Framework.h"

#include "platform/ui/SingleInstance.h"
#include "platform/ui/WindowBackend.h"

namespace {
CWinApp* g_pApp = nullptr;
}

CWinApp::CWinApp() {
    // The first application object stays the registered one; a later one neither replaces it nor
    // clears it when destroyed.
    if (!g_pApp) g_pApp = this;
}

CWinApp::~CWinApp() {
    if (g_pApp == this) g_pApp = nullptr;
}

int CWinApp::Run() {
    RunMessageLoop();
    return ExitInstance();
}

int CWinApp::Main(int argc, char** argv) {
    m_strExeName = ExecutableBaseName();
    m_args.clear();
    for (int i = 1; i < argc; ++i) m_args.emplace_back(argv[i] ? argv[i] : "");
    if (!InitInstance()) return ExitInstance();
    return Run();
}

CWinApp* AfxGetApp() { return g_pApp; }

BOOL CFrameWnd::Create(const char* caption) {
    if (!CreateWnd(nullptr, caption, GetClientRect())) return FALSE;
    IWindowBackend* backend = GetWindowBackend();
    if (backend && !backend->CreateMainWindow(m_strCaption)) {
        // The frame's own window already exists here, so it is taken down again when the real one
        // cannot be opened.
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

void CFrameWnd::ShowWindow() {
    if (IWindowBackend* backend = GetWindowBackend(); backend && GetSafeHwnd()) backend->ShowMainWindow();
}

void CFrameWnd::SetActiveView(CView* view) {
    m_pView = view;
    if (IWindowBackend* backend = GetWindowBackend()) backend->SetInputTarget(view ? view->GetSafeHwnd() : 0);
}

void CFrameWnd::OnSetText() {
    if (IWindowBackend* backend = GetWindowBackend(); backend && GetSafeHwnd()) backend->SetCaption(m_strCaption);
}

void CFrameWnd::OnActivate(UINT state, BOOL) {
    if (m_pView) m_pView->OnActivateView(state != WA_INACTIVE, m_pView, m_pView);
}

void CFrameWnd::OnDestroy() {
    if (IWindowBackend* backend = GetWindowBackend()) {
        // Input is cut off before the real window closes, so the backend keeps no handle to a view
        // of this frame.
        backend->SetInputTarget(0);
        backend->DestroyMainWindow();
    }
    m_pView = nullptr;
    PostQuitMessage(0);
}

BOOL CView::Create(CFrameWnd* frame, CDocument* doc) {
    // Both links are set before the window is created, so handlers that run during creation can
    // already use them.
    m_pDocument = doc;
    m_pFrame = frame;
    if (!CreateWnd(frame, "", frame ? frame->GetClientRect() : RECT{0, 0, 640, 480})) return FALSE;
    if (frame) frame->SetActiveView(this);
    return TRUE;
}

void CView::OnDestroy() {
    // A view that is no longer the active one must leave its successor's input target alone.
    if (m_pFrame && m_pFrame->GetActiveView() == this) m_pFrame->SetActiveView(nullptr);
}
