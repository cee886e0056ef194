#pragma once
// The application: start-up (a single running copy, the device checks, the document, frame and
// view) and the objects it owns until the message loop has ended.
#include <functional>
#include <memory>

#include "host/HostCommands.h"
#include "host/MainFrame.h"
#include "host/VornithDoc.h"
#include "host/VornithView.h"
#include "platform/msg/EndRequest.h"
#include "platform/ui/Framework.h"


class CVornithApp : public CWinApp {
public:
    // useSdl: open the real window (after the display check); otherwise the backend already
    // installed is used (headless).
    explicit CVornithApp(bool useSdl) : m_bUseSdl(useSdl) {}
    ~CVornithApp() override;

    BOOL InitInstance() override;
    // Closes what the loop left open, then deletes the view (its destructor), frame and document.
    int ExitInstance() override;
    // Shows the about box modally.
    void OnAppAbout();
    // Runs the handler of a command of the application's message map (the about box; the exit,
    // which closes the main frame); FALSE for other ids.
    BOOL OnCmdMsg(UINT id);

    // Called at the end of a successful start-up, before the message loop (tests).
    std::function<void(CVornithApp&)> m_onStarted;

    CMainFrame* GetMainFrame() const { return m_pFrame.get(); }
    CVornithView* GetEngineView() const { return m_pView.get(); }

private:
    BOOL IsAnotherCopyRunning();
    // The program is asked to end (a signal): the game closes as by its close box, at once.
    void EndOnRequest();
    BOOL ProbeDevices();
    // The document template's work: document, view, frame, view window, OnInitialUpdate.
    BOOL CreateDocumentAndViews();
    void DeleteDocumentAndViews();

    bool m_bUseSdl;
    EndRequestHandler m_previousEndHandler;
    bool m_bInstalledBackend = false;
    // Start-up ended on an error (not on another running copy): the exit code is 1.
    bool m_bStartFailed = false;
    std::unique_ptr<CVornithDoc> m_pDoc;
    std::unique_ptr<CVornithView> m_pView;
    std::unique_ptr<CMainFrame> m_pFrame;
};
