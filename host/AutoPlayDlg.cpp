/*
 * Lays out and runs three two-way choices, each held as 0 or 1. The template gives each pair
 * consecutive ids and a group of its own, which lets the data exchange turn the checked button
 * into an index. A click copies the buttons into the members; a reset sets the members and copies
 * them the other way.
 */
#include "host/AutoPlayDlg.h"

#include "host/DialogTemplates.h"
#include "host/HostMessages.h"

namespace {

// A frame with its pair of radio buttons side by side.
void AddPair(DialogTemplate& t, const char* frame, int first, const char* a, const char* b, int y) {
    AddControl(t, DialogControlKind::GroupBox, IDC_STATIC, frame, 7, y, 100, 28);
    AddControl(t, DialogControlKind::RadioButton, first, a, 14, y + 12, 42, 10, WS_GROUP | WS_TABSTOP);
    // The second id is taken as first + 1, so 1014 brings 1015: the ids of a pair must stay
    // consecutive.
    AddControl(t, DialogControlKind::RadioButton, first + 1, b, 60, y + 12, 42, 10);
}

}  // namespace

DialogTemplate AutoPlayDialogTemplate() {
    DialogTemplate t = DialogResource(kAutoPlayCaption, 169, 113);
    AddPair(t, kAutoPlaySkipFrame, IDC_SKIP_READ, kAutoPlaySkipRead, kAutoPlaySkipAll, 7);
    AddPair(t, kAutoPlayEffectFrame, IDC_EFFECT_SKIP, kAutoPlayYes, kAutoPlayNo, 41);
    AddPair(t, kAutoPlayStopFrame, IDC_STOP_AT_CHOICE, kAutoPlayYes, kAutoPlayNo, 75);
    // WS_GROUP ends the last pair's group here; without it the group would run on into the push
    // buttons.
    AddControl(t, DialogControlKind::DefPushButton, IDOK, "OK", 112, 7, 50, 14, WS_GROUP);
    AddControl(t, DialogControlKind::PushButton, IDCANCEL, kButtonCancel, 112, 24, 50, 14);
    AddControl(t, DialogControlKind::PushButton, IDC_RESET, kButtonReset, 112, 89, 50, 14);
    return t;
}

CAutoPlayDlg::CAutoPlayDlg(CWnd* parent) : CDialog(AutoPlayDialogTemplate(), parent) {}

void CAutoPlayDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_SKIP_READ, m_nSkip);
    DDX_Radio(pDX, IDC_EFFECT_SKIP, m_nEffect);
    DDX_Radio(pDX, IDC_STOP_AT_CHOICE, m_nStop);
}

BOOL CAutoPlayDlg::OnCommand(int id) {
    switch (id) {
        case IDC_SKIP_READ: case IDC_SKIP_ALL:
        case IDC_EFFECT_SKIP: case IDC_EFFECT_KEEP:
        case IDC_STOP_AT_CHOICE: case IDC_GO_ON_AT_CHOICE:
            UpdateData(TRUE);
            return TRUE;
        case IDC_RESET: OnReset(); return TRUE;
        default: return CDialog::OnCommand(id);
    }
}

void CAutoPlayDlg::OnReset() {
    m_nSkip = m_nEffect = m_nStop = 0;
    UpdateData(FALSE);
}
