#pragma once
// The about box (dialog 100): the program's icon, its name and version, and the engine line.
#include <memory>

#include "platform/ui/Dialog.h"

// The program's icon (icon 128): a 32x32 picture drawn in code.
std::shared_ptr<const DialogIcon> ProgramIcon();

class CAboutDlg : public CDialog {
public:
    enum { IDD = 100 };
    explicit CAboutDlg(CWnd* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override { CDialog::DoDataExchange(pDX); }
};

// The template of dialog 100.
DialogTemplate AboutDialogTemplate();
