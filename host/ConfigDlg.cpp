/*
 * Lets the player set volumes, text speeds and transparency on trackbars, with the members as the
 * working copy. One table of trackbars drives both the setting of ranges and the handling of a
 * released thumb, while the data exchange names each control itself. Releasing a thumb copies the
 * controls into the members, and a reset copies the members back. The auto-play values pass
 * through a nested dialog and change only when it is closed with OK.
 */
#include "host/ConfigDlg.h"

#include "host/AutoPlayDlg.h"
#include "host/DialogTemplates.h"
#include "host/HostMessages.h"

namespace {

struct TrackbarRange {
    int id;
    int max;
};
// Positions run from 0 to max. A trackbar left out of this table would get no range from
// OnInitDialog, and OnControlNotify would ignore its release.
constexpr TrackbarRange kTrackbars[] = {
    {IDC_BGM_VOLUME, 5}, {IDC_SE_VOLUME, 5},   {IDC_VOICE_VOLUME, 5},
    {IDC_NORMAL_SPEED, 3}, {IDC_NOVEL_SPEED, 3}, {IDC_TRANS_RATE, 4},
};

constexpr DWORD kTrackbarStyle = TBS_AUTOTICKS | WS_TABSTOP;

// A row of a frame: the label on the trackbar's left.
void AddTrackbar(DialogTemplate& t, int id, const char* label, int y, int cy = 13) {
    AddControl(t, DialogControlKind::Static, IDC_STATIC, label, 10, y + 2, 20, 8);
    AddControl(t, DialogControlKind::Trackbar, id, "", 30, y, 85, cy, kTrackbarStyle);
}

// The words over a frame's trackbars: at their left and right ends.
void AddEnds(DialogTemplate& t, const char* left, const char* right, int y) {
    AddControl(t, DialogControlKind::Static, IDC_STATIC, left, 30, y, 30, 8);
    // Right-aligned from 85 to 115, the word ends where the trackbar does (30 + 85 = 115).
    AddControl(t, DialogControlKind::Static, IDC_STATIC, right, 85, y, 30, 8, SS_RIGHT);
}

}  // namespace

DialogTemplate ConfigDialogTemplate() {
    DialogTemplate t = DialogResource(kConfigCaption, 199, 193);
    AddControl(t, DialogControlKind::GroupBox, IDC_STATIC, kConfigVolumeFrame, 7, 7, 119, 72);
    AddEnds(t, "Min", "Max", 17);
    AddTrackbar(t, IDC_BGM_VOLUME, "BGM", 26);
    AddTrackbar(t, IDC_SE_VOLUME, "SE", 42);
    AddTrackbar(t, IDC_VOICE_VOLUME, "Voice", 58);
    AddControl(t, DialogControlKind::GroupBox, IDC_STATIC, kConfigSpeedFrame, 7, 84, 119, 55);
    AddEnds(t, "Low", "High", 94);
    AddTrackbar(t, IDC_NORMAL_SPEED, kConfigNormal, 103);
    AddTrackbar(t, IDC_NOVEL_SPEED, kConfigNovel, 120);
    AddControl(t, DialogControlKind::GroupBox, IDC_STATIC, kConfigTransFrame, 7, 143, 119, 43);
    AddEnds(t, "0%", "100%", 155);
    // Added directly because this row has no label, which AddTrackbar would put in.
    AddControl(t, DialogControlKind::Trackbar, IDC_TRANS_RATE, "", 30, 164, 85, 12, kTrackbarStyle);
    // The returned reference is used at once, before the next AddControl can make it invalid.
    AddControl(t, DialogControlKind::PushButton, IDC_AUTOPLAY_SETTINGS, kAutoPlayCaption, 132, 7, 60, 18).visible = false;
    AddControl(t, DialogControlKind::DefPushButton, IDOK, "OK", 132, 123, 60, 18);
    AddControl(t, DialogControlKind::PushButton, IDCANCEL, kButtonCancel, 132, 145, 60, 18);
    AddControl(t, DialogControlKind::PushButton, IDC_RESET, kButtonReset, 132, 168, 60, 18);
    return t;
}

CConfigDlg::CConfigDlg(CWnd* parent) : CDialog(ConfigDialogTemplate(), parent) {}

void CConfigDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Slider(pDX, IDC_BGM_VOLUME, m_nBgmPos);
    DDX_Slider(pDX, IDC_SE_VOLUME, m_nSePos);
    DDX_Slider(pDX, IDC_VOICE_VOLUME, m_nVoicePos);
    DDX_Slider(pDX, IDC_NORMAL_SPEED, m_nNormalSpeedPos);
    DDX_Slider(pDX, IDC_NOVEL_SPEED, m_nNovelSpeedPos);
    DDX_Slider(pDX, IDC_TRANS_RATE, m_nTransPos);
}

BOOL CConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const TrackbarRange& r : kTrackbars) SendDlgItemMessage(r.id, TBM_SETRANGE, TRUE, MAKELPARAM(0, r.max));
    // The positions are put in after the ranges, so each thumb is placed on its final scale.
    UpdateData(FALSE);
    Invalidate();
    return TRUE;
}

BOOL CConfigDlg::OnCommand(int id) {
    switch (id) {
        case IDC_RESET: OnReset(); return TRUE;
        case IDC_AUTOPLAY_SETTINGS: OnAutoPlaySettings(); return TRUE;
        default: return CDialog::OnCommand(id);
    }
}

BOOL CConfigDlg::OnControlNotify(int id, UINT code) {
    // Only the end of a drag counts; other notifications are turned down without asking the base
    // class.
    if (code != NM_RELEASEDCAPTURE) return FALSE;
    for (const TrackbarRange& r : kTrackbars)
        if (r.id == id) {
            UpdateData(TRUE);
            return TRUE;
        }
    return FALSE;
}

void CConfigDlg::OnReset() {
    // The auto-play values are left as they are.
    m_nBgmPos = m_nSePos = m_nVoicePos = 3;
    // Position 2 of 0 to 3 stands for speed 1, since a position is 3 minus the speed.
    m_nNormalSpeedPos = m_nNovelSpeedPos = 2;
    m_nTransPos = 2;
    UpdateData(FALSE);
}

void CConfigDlg::OnAutoPlaySettings() {
    CAutoPlayDlg dlg(this);
    dlg.m_nSkip = m_nAutoSkip;
    dlg.m_nEffect = m_nAutoEffect;
    dlg.m_nStop = m_nAutoStop;
    // The nested dialog updates its members on each click, so this test is what drops the choices
    // when it is cancelled.
    if (dlg.DoModal() != IDOK) return;
    m_nAutoSkip = dlg.m_nSkip;
    m_nAutoEffect = dlg.m_nEffect;
    m_nAutoStop = dlg.m_nStop;
}
