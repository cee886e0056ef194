/*
 * Shows the backlog text in a read-only box and brings its end into view. The caller sets the path
 * and position before the dialog opens; initialisation then loads the text, moves the window and
 * starts a timer. The scrolling waits for that timer's tick.
 */
#include "host/BacklogDlg.h"

#include "host/DialogTemplates.h"
#include "host/HostMessages.h"
#include "platform/msg/MessageBox.h"
#include "text/BacklogFile.h"

DialogTemplate BacklogDialogTemplate() {
    // A title bar without text but with the close box; placed by OnInitDialog, not centred.
    DialogTemplate t = DialogResource("", 211, 179, WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    AddControl(t, DialogControlKind::Edit, IDC_HISTORY, "", 5, 5, 201, 169,
               ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | ES_WANTRETURN | ES_NOHIDESEL | WS_VSCROLL | WS_TABSTOP);
    return t;
}

CBacklogDlg::CBacklogDlg(CWnd* parent) : CDialog(BacklogDialogTemplate(), parent) {}

void CBacklogDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HISTORY, m_editHistory);
    DDX_Text(pDX, IDC_HISTORY, m_strText);
}

BOOL CBacklogDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CFile file;
    // A failed open only shows a message: the dialog still opens, with whatever m_strText already
    // held.
    if (!file.Open(m_strPath, CFile::modeRead | CFile::shareExclusive)) {
        AfxMessageBox(kMsgBacklogOpenFailed, MB_OK);
    } else {
        m_strText = ReadBacklogForViewer(file, m_nCount);
        file.Abort();
    }
    UpdateData(FALSE);
    // The size is taken from the current window, so the move changes only the position.
    const RECT r = GetWindowRect();
    MoveWindow(m_nX, m_nY, r.right - r.left, r.bottom - r.top, TRUE);
    SetTimer(0, 0);
    return TRUE;
}

void CBacklogDlg::OnTimer(UINT id) {
    // The timer is stopped first, which makes the scrolling a one-time step.
    KillTimer(id);
    m_editHistory.SetSel(-1, 0);
    m_editHistory.SendMessage(EM_SCROLLCARET);
    m_editHistory.LineScroll(200);
    // 200 lines are not the end of 500 long entries: scroll on to the last page.
    m_editHistory.LineScroll(m_editHistory.GetLineCount());
    UpdateData(TRUE);
    CDialog::OnTimer(id);
}

// Left empty so that a right click on the dialog does nothing.
void CBacklogDlg::OnRButtonDown(UINT, POINT) {}

BOOL CBacklogDlg::OnControlNotify(int id, UINT code) {
    if (id == IDC_HISTORY && code == EN_SETFOCUS) {
        OnSetFocusHistory();
        return TRUE;
    }
    return CDialog::OnControlNotify(id, code);
}
