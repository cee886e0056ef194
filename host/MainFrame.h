#pragma once
// The main frame: caption, system menu and minimise box; no maximise box, no sizing border, no
// menu bar; a 640x480 client area filled by the view.
#include <string>

#include "platform/ui/Framework.h"

class CVornithView;

class CMainFrame : public CFrameWnd {
public:
    explicit CMainFrame(std::string instanceName) : m_strInstanceName(std::move(instanceName)) {}

    // Fixes the window style and the outer size for a 640x480 client area (g_nFrameWidth,
    // g_nFrameHeight).
    BOOL PreCreateWindow();
    // Marks the frame for the single-instance test of later copies.
    int OnCreate() override;
    // A close asked for while a handler of the view still runs waits until it has returned.
    void OnClose() override;

    void SetEngineView(CVornithView* view) { m_pEngineView = view; }

private:
    std::string m_strInstanceName;
    CVornithView* m_pEngineView = nullptr;
};
