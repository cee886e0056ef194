#pragma once
// Modal dialogs. A dialog is described by a template (caption, font, size and controls in dialog
// units, as a dialog resource holds them) and run by DoModal: the controls are made from the
// template, OnInitDialog moves the members into them, and the installed dialog handler shows the
// dialog until a button ends it with EndDialog. The window backend installs the handler (its own
// window on SDL, a scripted responder when headless); without one, the caption goes to stderr
// and the default button answers.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/msg/Window.h"
#include "platform/msg/MessageBox.h"

// The id of controls nothing refers to (labels, icons).
constexpr int IDC_STATIC = -1;

enum class DialogControlKind {
    Static,         // left-aligned text
    Icon,           // a picture at its own size, placed at the control's top-left corner
    PushButton,
    DefPushButton,  // the button Enter presses
};

// A picture for icon controls: BGRX pixels, row by row; a pixel whose top byte is 0 is
// transparent.
struct DialogIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// One control of a template; the rectangle is in dialog units (x, y, width, height).
struct DialogControlTemplate {
    DialogControlKind kind = DialogControlKind::Static;
    int id = IDC_STATIC;
    CString text;  // Shift-JIS
    int x = 0, y = 0, cx = 0, cy = 0;
    std::shared_ptr<const DialogIcon> icon;  // Icon only
    bool visible = true;
};

struct DialogTemplate {
    CString caption;   // Shift-JIS
    CString fontFace;  // Shift-JIS face name
    int pointSize = 9;
    int cx = 0, cy = 0;  // client size in dialog units
    std::vector<DialogControlTemplate> controls;
};

// A live control of a dialog that is up.
struct CDialogControl {
    DialogControlTemplate tmpl;
    CString text;
    bool visible = true;
    bool enabled = true;
};

// A push button the user can press: visible and enabled.
bool IsPressableButton(const CDialogControl& c);

class CDialog;

// Data exchange between a dialog's members and its controls (DoDataExchange).
class CDataExchange {
public:
    CDataExchange(CDialog* dlg, BOOL saveAndValidate) : m_pDlgWnd(dlg), m_bSaveAndValidate(saveAndValidate) {}
    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;  // TRUE: controls into members
};

// The text of control id and a string member.
void DDX_Text(CDataExchange* pDX, int id, CString& value);

class CDialog : public CWnd {
public:
    explicit CDialog(DialogTemplate tmpl, CWnd* parent = nullptr);
    ~CDialog() override;

    // Shows the dialog modally and returns the EndDialog value (IDOK, IDCANCEL, ...), -1 when
    // the dialog could not be created.
    int DoModal();
    // Ends the modal run with result (the dialog closes once the current handler returns).
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
    // TRUE: controls into members; FALSE: members into controls.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void OnOK();
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // A dialog destroyed while up (with its owner) ends with IDCANCEL.
    void OnDestroy() override;
    // A button was pressed: IDOK and IDCANCEL go to OnOK and OnCancel; FALSE when nothing
    // handles the id.
    virtual BOOL OnCommand(int id);

    // Controls by id: null for an id the dialog does not have (or while it is not up).
    CDialogControl* GetDlgItem(int id);
    void SetDlgItemText(int id, const char* text);
    CString GetDlgItemText(int id) const;

    const DialogTemplate& GetTemplate() const { return m_template; }
    const std::vector<CDialogControl>& Controls() const { return m_controls; }
    bool IsModalEnded() const { return m_bEnded; }
    int ModalResult() const { return m_nModalResult; }
    // What the user does: presses button id if it is there, visible and enabled.
    void PressButton(int id);
    // The button Enter presses (the default one, else the first), IDC_STATIC without buttons.
    int DefaultButton() const;

private:
    const CDialogControl* FindControl(int id) const;

    DialogTemplate m_template;
    CWnd* m_pParentWnd;
    std::vector<CDialogControl> m_controls;
    bool m_bEnded = false;
    int m_nModalResult = -1;
};

// Shows a dialog until it ends (it may already have ended when the handler returns; DoModal
// then cancels it).
using DialogHandler = std::function<void(CDialog&)>;
// Installs the handler; returns the one it replaces. An empty handler restores the default.
DialogHandler SetDialogHandler(DialogHandler handler);

// The scripted answer: presses the buttons of replies (front first) until the dialog ends, then,
// with none left, the default button; a dialog that still runs is cancelled. IDCANCEL in a
// dialog without a Cancel button is Escape (OnCancel).
void AnswerDialogScripted(CDialog& dlg, std::deque<int>& replies);

// A dialog as a scripted responder records it: caption and control texts, in template order.
struct DialogRecord {
    CString caption;
    std::vector<CDialogControl> controls;
    std::vector<CString> Texts() const;
};
DialogRecord RecordDialog(const CDialog& dlg);
