#pragma once
// The application framework the host builds on: the application object with its run loop, the
// main frame on the backend's window, the view that fills the frame's client area and receives
// input, and an empty document.
#include <string>
#include <vector>

#include "platform/msg/Window.h"

class CDC;
class CArchive;
class CView;
class CDocument;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Start-up; FALSE ends the program before the message loop.
    virtual BOOL InitInstance() { return TRUE; }
    // After the loop (or a failed start-up); the result is the exit code.
    virtual int ExitInstance() { return LastQuitCode(); }
    // The message loop until WM_QUIT, then ExitInstance.
    virtual int Run();

    // InitInstance, Run when it succeeded, else ExitInstance; the program's exit code.
    int Main(int argc, char** argv);

    class CFrameWnd* m_pMainWnd = nullptr;
    std::string m_strExeName;             // executable base name
    std::vector<std::string> m_args;      // command-line arguments after the program name
};

// The application object (set while one exists).
CWinApp* AfxGetApp();

class CFrameWnd : public CWnd {
public:
    // Creates the frame and opens the backend's main window with a 640x480 client area.
    // FALSE when the window cannot be opened or OnCreate refused.
    BOOL Create(const char* caption);
    RECT GetClientRect() const { return RECT{0, 0, 640, 480}; }
    // Shows the real window (it stays hidden from Create until then).
    void ShowWindow();

    CView* GetActiveView() const { return m_pView; }
    void SetActiveView(CView* view);

    void OnSetText() override;
    // The frame's activation goes on to its active view.
    void OnActivate(UINT state, BOOL minimized) override;
    // Destroying the frame closes the real window and ends the message loop.
    void OnDestroy() override;

private:
    CView* m_pView = nullptr;
};

class CView : public CWnd {
public:
    // Creates the view as the client of the frame (0, 0, 640, 480); it becomes the frame's active
    // view and receives the input.
    BOOL Create(CFrameWnd* frame, CDocument* doc = nullptr);
    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const { return m_pFrame; }

    virtual void OnInitialUpdate() {}
    // The frame became active (bActivate) or inactive; both views are this one (a frame has one).
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
        (void)bActivate;
        (void)pActivateView;
        (void)pDeactiveView;
    }
    // Paints the view; dc is null (the view presents through the backend).
    virtual void OnDraw(CDC* dc) { (void)dc; }
    void OnPaint() override { OnDraw(nullptr); }
    void OnDestroy() override;

private:
    CDocument* m_pDocument = nullptr;
    CFrameWnd* m_pFrame = nullptr;
};

class CDocument {
public:
    virtual ~CDocument() = default;
    virtual BOOL OnNewDocument() { return TRUE; }
    virtual void Serialize(CArchive& ar) { (void)ar; }
};
