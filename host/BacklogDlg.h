#pragma once
// The backlog viewer (dialog 144): a read-only text box with the last entries of the backlog
// file, scrolled to the end, at a given screen position; no caption text and no buttons (the
// close box and Escape close it).
#include "platform/ui/Dialog.h"

enum : int { IDC_HISTORY = 1012 };

class CBacklogDlg : public CDialog {
public:
    enum { IDD = 144 };
    explicit CBacklogDlg(CWnd* parent = nullptr);

    CEdit m_editHistory;
    CString m_strText;
    int m_nCount = 0;   // entries in the file
    CString m_strPath;  // the backlog file
    int m_nX = 0, m_nY = 0;  // the dialog's top-left corner on the screen

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Reads the file, fills the box, moves the dialog into place and starts timer 0.
    BOOL OnInitDialog() override;
    // The first tick, once the dialog is shown: the box scrolled to its end.
    void OnTimer(UINT id) override;
    void OnRButtonDown(UINT flags, POINT point) override;
    BOOL OnControlNotify(int id, UINT code) override;

private:
    void OnSetFocusHistory() {}
};

// The template of dialog 144.
DialogTemplate BacklogDialogTemplate();
