#include "platform/ui/Dialog.h"

#include <cstdio>

#include "platform/core/Encoding.h"
#include "platform/ui/Framework.h"

namespace {

DialogHandler& handlerSlot() {
    static DialogHandler handler;
    return handler;
}

}  // namespace

bool IsPressableButton(const CDialogControl& c) {
    return (c.tmpl.kind == DialogControlKind::PushButton || c.tmpl.kind == DialogControlKind::DefPushButton) &&
           c.visible && c.enabled;
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    if (!pDX || !pDX->m_pDlgWnd) return;
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->GetDlgItemText(id);
    else
        pDX->m_pDlgWnd->SetDlgItemText(id, value);
}

CDialog::CDialog(DialogTemplate tmpl, CWnd* parent) : m_template(std::move(tmpl)), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

int CDialog::DoModal() {
    if (GetSafeHwnd()) return -1;  // already up
    CWnd* parent = m_pParentWnd;
    if (!parent)
        if (CWinApp* app = AfxGetApp()) parent = app->m_pMainWnd;
    if (parent && !parent->GetSafeHwnd()) parent = nullptr;
    m_bEnded = false;
    m_nModalResult = -1;
    m_controls.clear();
    for (const auto& t : m_template.controls) m_controls.push_back(CDialogControl{t, t.text, t.visible, true});
    if (!CreateWnd(parent, m_template.caption, RECT{0, 0, m_template.cx, m_template.cy})) {
        m_controls.clear();
        return -1;
    }
    OnInitDialog();
    if (!m_bEnded) {
        if (auto& h = handlerSlot()) {
            h(*this);
        } else {
            std::fprintf(stderr, "[%s]\n", Cp932ToUtf8(m_template.caption.str()).c_str());
            std::deque<int> none;
            AnswerDialogScripted(*this, none);
        }
    }
    if (!m_bEnded) EndDialog(IDCANCEL);
    DestroyWindow();
    m_controls.clear();
    return m_nModalResult;
}

void CDialog::EndDialog(int result) {
    m_bEnded = true;
    m_nModalResult = result;
}

void CDialog::OnDestroy() {
    if (!m_bEnded) EndDialog(IDCANCEL);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

BOOL CDialog::OnCommand(int id) {
    switch (id) {
        case IDOK: OnOK(); return TRUE;
        case IDCANCEL: OnCancel(); return TRUE;
        default: return FALSE;
    }
}

const CDialogControl* CDialog::FindControl(int id) const {
    if (id == IDC_STATIC) return nullptr;
    for (const auto& c : m_controls)
        if (c.tmpl.id == id) return &c;
    return nullptr;
}

CDialogControl* CDialog::GetDlgItem(int id) { return const_cast<CDialogControl*>(FindControl(id)); }

void CDialog::SetDlgItemText(int id, const char* text) {
    if (CDialogControl* c = GetDlgItem(id)) c->text = text ? text : "";
}

CString CDialog::GetDlgItemText(int id) const {
    const CDialogControl* c = FindControl(id);
    return c ? c->text : CString();
}

void CDialog::PressButton(int id) {
    const CDialogControl* c = FindControl(id);
    if (!c || !IsPressableButton(*c)) return;
    OnCommand(id);
}

int CDialog::DefaultButton() const {
    int first = IDC_STATIC;
    for (const auto& c : m_controls) {
        if (!IsPressableButton(c)) continue;
        if (c.tmpl.kind == DialogControlKind::DefPushButton) return c.tmpl.id;
        if (first == IDC_STATIC) first = c.tmpl.id;
    }
    return first;
}

DialogHandler SetDialogHandler(DialogHandler handler) {
    DialogHandler old = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return old;
}

void AnswerDialogScripted(CDialog& dlg, std::deque<int>& replies) {
    while (!dlg.IsModalEnded() && !replies.empty()) {
        const int id = replies.front();
        replies.pop_front();
        if (id == IDCANCEL && !dlg.GetDlgItem(IDCANCEL))
            dlg.OnCancel();  // Escape or the close box
        else
            dlg.PressButton(id);
    }
    if (!dlg.IsModalEnded()) {
        const int def = dlg.DefaultButton();
        if (def != IDC_STATIC) dlg.PressButton(def);
    }
    if (!dlg.IsModalEnded()) dlg.EndDialog(IDCANCEL);
}

std::vector<CString> DialogRecord::Texts() const {
    std::vector<CString> texts;
    for (const auto& c : controls)
        if (!c.text.IsEmpty()) texts.push_back(c.text);
    return texts;
}

DialogRecord RecordDialog(const CDialog& dlg) { return DialogRecord{dlg.GetTemplate().caption, dlg.Controls()}; }
