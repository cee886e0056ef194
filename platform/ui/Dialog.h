#pragma once
// Modal dialogs. A dialog is described by a template (caption, font, size, styles and controls in
// dialog units, as a dialog resource holds them) and run by DoModal: the controls are made from
// the template and laid out in pixels of the dialog's font, OnInitDialog moves the members into
// them, and the installed dialog handler shows the dialog until something ends it with EndDialog.
// The window backend installs the handler (its own window on SDL, a scripted responder when
// headless); without one, the caption goes to stderr and the default button answers. Controls
// answer the messages of their kind (DialogMessages.h) and tell the dialog what the user did
// through OnCommand (clicks) and OnControlNotify (everything else).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/msg/Window.h"
#include "platform/msg/MessageBox.h"
#include "platform/ui/DialogMessages.h"
#include "platform/ui/EditWrap.h"

class IBoxFont;

// The id of controls nothing refers to (labels, icons).
constexpr int IDC_STATIC = -1;

enum class DialogControlKind {
    Static,         // text, left-aligned (SS_RIGHT: right-aligned)
    Icon,           // a picture at its own size, placed at the control's top-left corner
    PushButton,
    DefPushButton,  // the button Enter presses
    GroupBox,       // a frame with its text in the top edge
    RadioButton,    // automatic: a click checks it and clears the others of its group
    Trackbar,       // a horizontal slider over a range of whole numbers
    Edit,           // a text box: one line the user types into, or (with the styles of
                    // DialogMessages.h) multi-line, read-only, right-aligned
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
    DWORD style = 0;  // WS_TABSTOP, WS_GROUP and the styles of its kind
};

// A control of kind at (x, y), cx x cy dialog units.
DialogControlTemplate MakeDialogControl(DialogControlKind kind, int id, const char* text, int x, int y, int cx, int cy,
                                        DWORD style = 0);

struct DialogTemplate {
    CString caption;   // Shift-JIS; may be empty (a title bar without text)
    CString fontFace;  // Shift-JIS face name
    int pointSize = 9;
    int cx = 0, cy = 0;  // client size in dialog units
    // WS_CAPTION, WS_SYSMENU (the close box), DS_MODALFRAME, DS_CENTER (centred on the owner;
    // otherwise too until the dialog is moved).
    DWORD style = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    std::vector<DialogControlTemplate> controls;
};

// A live control of a dialog that is up.
struct CDialogControl {
    DialogControlTemplate tmpl;
    CString text;
    bool visible = true;
    bool enabled = true;
    // Radio button.
    bool checked = false;
    // Trackbar: the range, the position and the step of PageUp and PageDown (0: a fifth of the
    // range, at least 1).
    int rangeMin = 0, rangeMax = 100, pos = 0, pageSize = 0;
    // Edit: the selection (the caret stands at its end), the text's lines at the box's width and
    // the first line shown.
    int selStart = 0, selEnd = 0;
    std::vector<EditLine> lines{};
    int firstLine = 0;
};

// A push button the user can press: visible and enabled.
bool IsPressableButton(const CDialogControl& c);
// A control the focus can go to: visible, enabled, and a button or a control with WS_TABSTOP.
bool TakesFocus(const CDialogControl& c);

class CDialog;

// Data exchange between a dialog's members and its controls (DoDataExchange).
class CDataExchange {
public:
    CDataExchange(CDialog* dlg, BOOL saveAndValidate) : m_pDlgWnd(dlg), m_bSaveAndValidate(saveAndValidate) {}
    // A control's text did not validate: UpdateData gives FALSE (the exchanges after it still run).
    void Fail() { m_bFailed = TRUE; }
    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;  // TRUE: controls into members
    BOOL m_bFailed = FALSE;
};

// The text of control id and a string member.
void DDX_Text(CDataExchange* pDX, int id, CString& value);
// The text of control id and an unsigned member, as decimal ("%u"). A text that is no unsigned
// decimal number below 2^32 (ParseUIntText) is refused: the message "0 以上の整数を入力して
// ください。", the focus goes to the control and the exchange fails; the member keeps its value.
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
// When storing: a value outside min to max is refused with "<min> から <max> までの整数を入力
// してください。" and the exchange fails.
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
// An unsigned decimal number, with blanks (space, tab) around it allowed: no sign, nothing else,
// and no more than 4294967295. FALSE for anything else (the empty text among it).
BOOL ParseUIntText(const char* text, UINT* value);
// The position of trackbar id and an int member.
void DDX_Slider(CDataExchange* pDX, int id, int& value);
// A group of radio buttons beginning at id and an int member: the index of the checked button in
// the group (-1 when none is checked); storing checks the button at that index alone.
void DDX_Radio(CDataExchange* pDX, int id, int& value);

// A member that stands for one control of the dialog (DDX_Control binds it).
class CDialogItem {
public:
    virtual ~CDialogItem() = default;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    int GetDlgCtrlID() const { return m_nID; }
    CDialog* GetParent() const { return m_pDialog; }

private:
    friend void DDX_Control(CDataExchange* pDX, int id, CDialogItem& item);
    CDialog* m_pDialog = nullptr;
    int m_nID = IDC_STATIC;
};
void DDX_Control(CDataExchange* pDX, int id, CDialogItem& item);

class CEdit : public CDialogItem {
public:
    // start -1 removes the selection; end -1 is the end of the text.
    void SetSel(int start, int end) const { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
    void LineScroll(int lines, int chars = 0) const { SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), lines); }
    int GetFirstVisibleLine() const { return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE)); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
};

class CSliderCtrl : public CDialogItem {
public:
    void SetRange(int min, int max, BOOL redraw = FALSE) const {
        SendMessage(TBM_SETRANGE, static_cast<WPARAM>(redraw), MAKELPARAM(min, max));
    }
    void SetPos(int pos) const { SendMessage(TBM_SETPOS, TRUE, pos); }
    int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
};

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
    // A button or radio button was clicked: IDOK and IDCANCEL go to OnOK and OnCancel; FALSE
    // when nothing handles the id.
    virtual BOOL OnCommand(int id);
    using CWnd::OnCommand;
    // Any other notification of control id: NM_RELEASEDCAPTURE (a trackbar let go of the mouse),
    // EN_SETFOCUS and EN_KILLFOCUS (an edit box gained or lost the focus), ...; FALSE when
    // nothing handles it.
    virtual BOOL OnControlNotify(int id, UINT code) {
        (void)id, (void)code;
        return FALSE;
    }

    // Controls by id: null for an id the dialog does not have (or while it is not up).
    CDialogControl* GetDlgItem(int id);
    void SetDlgItemText(int id, const char* text);
    CString GetDlgItemText(int id) const;
    // A message to control id (the messages of DialogMessages.h); 0 for an id the dialog does not
    // have or a message its kind does not answer.
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void CheckDlgButton(int id, BOOL check) { SendDlgItemMessage(id, BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED); }
    BOOL IsDlgButtonChecked(int id) { return SendDlgItemMessage(id, BM_GETCHECK) == BST_CHECKED; }

    const DialogTemplate& GetTemplate() const { return m_template; }
    const std::vector<CDialogControl>& Controls() const { return m_controls; }
    bool IsModalEnded() const { return m_bEnded; }
    int ModalResult() const { return m_nModalResult; }
    // What the user does: presses button id if it is there, visible and enabled.
    void PressButton(int id);
    // What the user does: clicks radio button id (it is checked, the others of its group cleared,
    // and the dialog told).
    void ClickRadio(int id);
    // What the user does: moves trackbar id to pos (clamped to its range); released tells the
    // dialog that the trackbar let go of the mouse.
    void MoveTrackbar(int id, int pos, bool released);
    // What the user does: types text over the selection of edit box id (not a read-only one, and
    // only while it is visible and enabled); the caret stands after it and the dialog hears
    // EN_CHANGE. A text set by the program (SetDlgItemText) is not a change the dialog hears.
    void ReplaceEditSel(int id, const char* text);
    // The button Enter presses (the default one, else the first), IDC_STATIC without buttons.
    int DefaultButton() const;
    // The index of control id in Controls(), or -1.
    int IndexOf(int id) const;
    // The radio buttons of the group that holds the radio button at index (first and last index).
    std::pair<int, int> RadioGroupOf(int index) const;

    // The control with the keyboard focus (an index into Controls(), -1 none). Moving it tells
    // the edit boxes that lose and gain it.
    int FocusIndex() const { return m_nFocus; }
    void SetFocusIndex(int index);

    // While the dialog is up: its layout in pixels of its font, and the font.
    const struct DialogLayout& Layout() const;
    IBoxFont& Font() const { return *m_pFont; }
    // Counts every change of a control's look, for the window that shows it.
    unsigned Revision() const { return m_nRevision; }
    void Touch() { ++m_nRevision; }
    // Where the dialog's window stands on the screen once it has been moved (MoveWindow);
    // before that it is centred on its owner.
    std::optional<POINT> ExplicitPosition() const { return m_ptPlaced; }
    void OnMove() override;
    // The right button went down on the dialog's face (not on a control); point in client pixels.
    void OnRButtonDown(UINT flags, POINT point) override {
        (void)flags, (void)point;
    }

private:
    const CDialogControl* FindControl(int id) const;
    LRESULT EditMessage(CDialogControl& c, int index, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT TrackbarMessage(CDialogControl& c, UINT message, WPARAM wParam, LPARAM lParam);
    // Wraps an edit box's text at its width and keeps its first line in range.
    void WrapEdit(CDialogControl& c, int index);

    DialogTemplate m_template;
    CWnd* m_pParentWnd;
    std::vector<CDialogControl> m_controls;
    std::unique_ptr<IBoxFont> m_pFont;
    std::unique_ptr<struct DialogLayout> m_pLayout;
    bool m_bEnded = false;
    bool m_bUp = false;
    int m_nModalResult = -1;
    int m_nFocus = -1;
    unsigned m_nRevision = 0;
    std::optional<POINT> m_ptPlaced;
    std::unordered_map<unsigned, int> m_charWidths;  // of the font, by character code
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
// A dialog nothing can show: its caption goes to stderr and the default button answers.
void AnswerDialogUnshown(CDialog& dlg);

// A dialog as a scripted responder records it: caption and control texts, in template order.
struct DialogRecord {
    CString caption;
    std::vector<CDialogControl> controls;
    std::vector<CString> Texts() const;
};
DialogRecord RecordDialog(const CDialog& dlg);
