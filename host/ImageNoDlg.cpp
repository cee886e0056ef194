/*
 * Builds the image-number dialog and moves its number between the edit box and m_nImageNo. The
 * member follows the text while the user types, and the data exchange checks it again on OK.
 */
#include "host/ImageNoDlg.h"

#include "host/DialogTemplates.h"
#include "host/HostMessages.h"
#include "platform/ui/DialogMessages.h"

namespace {

constexpr const char kImageNoCaption[] =
    "\x89\xe6\x91\x9c\x83i\x83\x93\x83o\x81[\x8f\x89\x8a\xfa\x92l\x90\xdd\x92\xe8";  // 画像ナンバー初期値設定
constexpr UINT kMaxImageNo = 4294967295u;

}  // namespace

DialogTemplate ImageNoDialogTemplate() {
    DialogTemplate t = DialogResource(kImageNoCaption, 131, 49);
    AddControl(t, DialogControlKind::Edit, IDC_IMAGE_NO, "", 7, 7, 117, 14, ES_RIGHT | WS_TABSTOP);
    AddControl(t, DialogControlKind::DefPushButton, IDOK, "OK", 7, 28, 50, 14);
    AddControl(t, DialogControlKind::PushButton, IDCANCEL, kButtonCancel, 74, 28, 50, 14);
    return t;
}

CImageNoDlg::CImageNoDlg(CWnd* parent) : CDialog(ImageNoDialogTemplate(), parent) {}

void CImageNoDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_IMAGE_NO, m_nImageNo);
    DDV_MinMaxUInt(pDX, m_nImageNo, 0, kMaxImageNo);
}

BOOL CImageNoDlg::OnControlNotify(int id, UINT code) {
    // Other controls and other notifications of the box keep the base class's handling.
    if (id != IDC_IMAGE_NO || code != EN_CHANGE) return CDialog::OnControlNotify(id, code);
    UINT value = 0;
    // Parsed into a local, so a rejected text cannot touch the member: clearing the box after "12"
    // leaves 12.
    if (ParseUIntText(GetDlgItemText(IDC_IMAGE_NO), &value)) m_nImageNo = value;
    return TRUE;
}
