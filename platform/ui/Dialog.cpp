/*
 * Runs modal dialogs: a template becomes a list of controls with a layout, a handler acts for the
 * user, and the result code comes back from the modal call. Field values travel through a data
 * exchange object whose direction flag decides whether a DDX call fills the control or reads it
 * back. Control state sits in one vector, found by id or by index, and the layout's entries use
 * the same indices. Controls, layout and font exist only while the modal call runs, so indices and
 * pointers to controls must not be kept beyond it.
 */
#include "platform/ui/Dialog.h"

#include <algorithm>

#include "platform/core/ErrorOutput.h"
#include "platform/msg/EndRequest.h"
#include "platform/ui/DialogControlParts.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/Framework.h"
#include "platform/ui/MessageBoxPainter.h"
#include "platform/ui/WindowBackend.h"

namespace {

// Built on first use, so a handler can be set even during static initialisation.
DialogHandler& handlerSlot() {
    static DialogHandler handler;
    return handler;
}

bool IsPushButtonKind(DialogControlKind k) {
    return k == DialogControlKind::PushButton || k == DialogControlKind::DefPushButton;
}

// The framework's own texts for a field that does not validate.
constexpr const char kMsgEnterUnsigned[] =
    "0 \x88\xc8\x8f\xe3\x82\xcc\x90\xae\x90\x94\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B";  // 0 以上の整数を入力してください。
constexpr const char kMsgEnterRangeFormat[] =
    "%u \x82\xa9\x82\xe7 %u \x82\xdc\x82\xc5\x82\xcc\x90\xae\x90\x94\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B";  // %u から %u までの整数を入力してください。

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A refused field: its message, and the focus goes to it.
void FailField(CDataExchange* pDX, int id, const char* text) {
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    // An id that is not found gives -1 here, which clears the focus.
    pDX->m_pDlgWnd->SetFocusIndex(pDX->m_pDlgWnd->IndexOf(id));
    pDX->Fail();
}

// A message argument that carries a signed int (-1 and other negatives).
int SignedArg(WPARAM w) { return static_cast<int>(static_cast<LPARAM>(w)); }
int SignedArg(LPARAM l) { return static_cast<int>(l); }

}  // namespace

bool IsPressableButton(const CDialogControl& c) { return IsPushButtonKind(c.tmpl.kind) && c.visible && c.enabled; }

// A push button takes the focus even without WS_TABSTOP; other kinds need the style.
bool TakesFocus(const CDialogControl& c) {
    return c.visible && c.enabled && (IsPushButtonKind(c.tmpl.kind) || (c.tmpl.style & WS_TABSTOP));
}

DialogControlTemplate MakeDialogControl(DialogControlKind kind, int id, const char* text, int x, int y, int cx, int cy,
                                        DWORD style) {
    DialogControlTemplate c;
    c.kind = kind;
    c.id = id;
    c.text = text;
    c.x = x, c.y = y, c.cx = cx, c.cy = cy;
    c.style = style;
    return c;
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    if (!pDX || !pDX->m_pDlgWnd) return;
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->GetDlgItemText(id);
    else
        pDX->m_pDlgWnd->SetDlgItemText(id, value);
}

// Accepts decimal digits with blanks around them and nothing else: " 12 " gives 12, while "",
// "-1", "+1" and "1 2" are refused. The value is written only on success.
BOOL ParseUIntText(const char* text, UINT* value) {
    if (!text) return FALSE;
    const char* p = text;
    while (IsBlank(*p)) ++p;
    std::uint64_t n = 0;
    const char* digits = p;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + static_cast<unsigned>(*p - '0');
        // Tested after each digit, so n cannot wrap in 64 bits however long the text is.
        // 4294967295 passes and 4294967296 fails.
        if (n > 0xFFFFFFFFull) return FALSE;
    }
    if (p == digits) return FALSE;
    while (IsBlank(*p)) ++p;
    if (*p != '\0') return FALSE;
    if (value) *value = static_cast<UINT>(n);
    return TRUE;
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value) {
    if (!pDX || !pDX->m_pDlgWnd) return;
    if (!pDX->m_bSaveAndValidate) {
        pDX->m_pDlgWnd->SetDlgItemText(id, CString::Formatted("%u", value));
        return;
    }
    // Parsed into a local, so a refused text leaves the caller's value as it was.
    UINT parsed = 0;
    if (ParseUIntText(pDX->m_pDlgWnd->GetDlgItemText(id), &parsed))
        value = parsed;
    else
        FailField(pDX, id, kMsgEnterUnsigned);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    // After an earlier failure the value may not have come from the field at all, and a second
    // message would only pile up on the first. Filling the controls needs no check.
    if (!pDX || !pDX->m_pDlgWnd || !pDX->m_bSaveAndValidate || pDX->m_bFailed) return;
    if (value >= minVal && value <= maxVal) return;
    AfxMessageBox(CString::Formatted(kMsgEnterRangeFormat, minVal, maxVal), MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

void DDX_Slider(CDataExchange* pDX, int id, int& value) {
    if (!pDX || !pDX->m_pDlgWnd) return;
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(pDX->m_pDlgWnd->SendDlgItemMessage(id, TBM_GETPOS));
    else
        pDX->m_pDlgWnd->SendDlgItemMessage(id, TBM_SETPOS, TRUE, value);
}

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    if (!pDX || !pDX->m_pDlgWnd) return;
    CDialog& dlg = *pDX->m_pDlgWnd;
    // The id has to be that of the group's first button, because values count from it: with radios
    // at indices 4, 5 and 6, a check on 5 reads as 1.
    const int first = dlg.IndexOf(id);
    if (first < 0) return;
    const auto& controls = dlg.Controls();
    const int last = dlg.RadioGroupOf(first).second;
    if (pDX->m_bSaveAndValidate) {
        // Stays -1 when no button of the group is checked.
        value = -1;
        for (int i = first; i <= last; ++i)
            if (controls[i].checked) value = i - first;
        return;
    }
    // A value outside the group, such as -1, matches no button and so unchecks them all.
    for (int i = first; i <= last; ++i) dlg.CheckDlgButton(controls[i].tmpl.id, i - first == value);
}

LRESULT CDialogItem::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    // An item not yet bound by DDX_Control answers 0.
    return m_pDialog ? m_pDialog->SendDlgItemMessage(m_nID, message, wParam, lParam) : 0;
}

// Binds the item in both directions and moves no value. The exchange in OnInitDialog therefore
// already makes it usable.
void DDX_Control(CDataExchange* pDX, int id, CDialogItem& item) {
    if (!pDX || !pDX->m_pDlgWnd) return;
    item.m_pDialog = pDX->m_pDlgWnd;
    item.m_nID = id;
}

CDialog::CDialog(DialogTemplate tmpl, CWnd* parent) : m_template(std::move(tmpl)), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

// The order matters: controls are copied from the template, the layout is measured with the font,
// edit texts are wrapped to the layout, and only then is the window created. Returns -1 when the
// dialog is already up or the window cannot be made, otherwise the code of the last EndDialog.
int CDialog::DoModal() {
    if (GetSafeHwnd()) return -1;  // already up
    CWnd* parent = m_pParentWnd;
    if (!parent)
        if (CWinApp* app = AfxGetApp()) parent = app->m_pMainWnd;
    if (parent && !parent->GetSafeHwnd()) parent = nullptr;
    // State from an earlier run is cleared so the same object can be shown again. The cached
    // character widths go as well, since they were measured with that run's font.
    m_bEnded = false;
    m_nModalResult = -1;
    m_nFocus = -1;
    m_ptPlaced.reset();
    m_charWidths.clear();
    m_controls.clear();
    for (const auto& t : m_template.controls) m_controls.push_back(CDialogControl{t, t.text, t.visible, true});
    m_pFont = CreateBoxFont(m_template.fontFace, DialogFontHeight(m_template.pointSize));
    m_pLayout = std::make_unique<DialogLayout>(
        LayoutDialog(m_template, BaseUnitsOf([this](const std::string& s) { return m_pFont->Measure(s); })));
    // Centred on the main window's client area until it is moved.
    POINT origin{};
    if (IWindowBackend* b = GetWindowBackend()) origin = b->GetClientOrigin();
    const int x = origin.x + (kClientWidth - m_pLayout->size.cx) / 2;
    const int y = origin.y + (kClientHeight - m_pLayout->size.cy) / 2;
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i].tmpl.kind == DialogControlKind::Edit) WrapEdit(m_controls[i], static_cast<int>(i));
    if (!CreateWnd(parent, m_template.caption, RECT{x, y, x + m_pLayout->size.cx, y + m_pLayout->size.cy})) {
        m_controls.clear();
        m_pLayout.reset();
        m_pFont.reset();
        return -1;
    }
    // Set only after creation, so a move during creation is not taken for a placement by OnMove.
    m_bUp = true;
    // TRUE: the focus goes to the first control that takes it.
    if (OnInitDialog() && m_nFocus < 0)
        for (size_t i = 0; i < m_controls.size(); ++i)
            if (TakesFocus(m_controls[i])) {
                // Reached only when OnInitDialog returned TRUE and had not set a focus itself.
                SetFocusIndex(static_cast<int>(i));
                break;
            }
    // Once the program is asked to end no dialog waits for the player: it is cancelled at once.
    if (!m_bEnded && !TakeProgramEndRequest()) {
        // The handler has to bring the dialog to its end before it returns; nothing here calls it
        // a second time.
        if (auto& h = handlerSlot()) {
            h(*this);
        } else {
            AnswerDialogUnshown(*this);
        }
    }
    // Covers a handler that returned without an answer, and a dialog skipped because the program
    // is ending.
    if (!m_bEnded) EndDialog(IDCANCEL);
    m_bUp = false;
    // The window goes first, while the controls, layout and font are still there for code that
    // runs during its destruction. OnDestroy finds the dialog ended and leaves the result alone.
    DestroyWindow();
    m_controls.clear();
    m_pLayout.reset();
    m_pFont.reset();
    return m_nModalResult;
}

// Only records the end and its code. The window stays until the handler returns and DoModal takes
// it down, and a later call replaces the code.
void CDialog::EndDialog(int result) {
    m_bEnded = true;
    m_nModalResult = result;
}

void CDialog::OnDestroy() {
    // A window destroyed before any answer counts as cancelled; a result already given is kept.
    if (!m_bEnded) EndDialog(IDCANCEL);
}

void CDialog::OnMove() {
    if (m_bUp) m_ptPlaced = POINT{m_rect.left, m_rect.top};
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.m_bFailed ? FALSE : TRUE;
}

void CDialog::OnOK() {
    // A refused field keeps the dialog open, with its message already shown by the exchange.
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

// Outside a modal run this is a shared empty layout, so callers need no null test but must check
// an index against its controls.
const DialogLayout& CDialog::Layout() const {
    static const DialogLayout none;
    return m_pLayout ? *m_pLayout : none;
}

int CDialog::IndexOf(int id) const {
    // IDC_STATIC does not identify a single control, so it is never found. For other ids the first
    // match wins.
    if (id == IDC_STATIC) return -1;
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i].tmpl.id == id) return static_cast<int>(i);
    return -1;
}

const CDialogControl* CDialog::FindControl(int id) const {
    const int i = IndexOf(id);
    return i < 0 ? nullptr : &m_controls[i];
}

// The pointer leads into m_controls and is dead once DoModal clears them.
CDialogControl* CDialog::GetDlgItem(int id) { return const_cast<CDialogControl*>(FindControl(id)); }

// Unlike ReplaceEditSel this works on hidden, disabled and read-only controls too, and sends no
// EN_CHANGE.
void CDialog::SetDlgItemText(int id, const char* text) {
    const int i = IndexOf(id);
    if (i < 0) return;
    CDialogControl& c = m_controls[i];
    c.text = text ? text : "";
    if (c.tmpl.kind == DialogControlKind::Edit) {
        // A new text puts the caret at its start and shows its first line.
        c.selStart = c.selEnd = 0;
        c.firstLine = 0;
        WrapEdit(c, i);
    }
    Touch();
}

CString CDialog::GetDlgItemText(int id) const {
    const CDialogControl* c = FindControl(id);
    return c ? c->text : CString();
}

LRESULT CDialog::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const int i = IndexOf(id);
    if (i < 0) return 0;
    CDialogControl& c = m_controls[i];
    switch (c.tmpl.kind) {
        case DialogControlKind::RadioButton:
            if (message == BM_GETCHECK) return c.checked ? BST_CHECKED : BST_UNCHECKED;
            if (message == BM_SETCHECK) {
                // Changes this button alone. Unchecking the rest of the group is done by
                // ClickRadio.
                c.checked = wParam == BST_CHECKED;
                Touch();
            }
            return 0;
        case DialogControlKind::Trackbar: return TrackbarMessage(c, message, wParam, lParam);
        case DialogControlKind::Edit: return EditMessage(c, i, message, wParam, lParam);
        default: return 0;
    }
}

LRESULT CDialog::TrackbarMessage(CDialogControl& c, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case TBM_GETPOS: return c.pos;
        case TBM_GETRANGEMIN: return c.rangeMin;
        case TBM_GETRANGEMAX: return c.rangeMax;
        case TBM_GETPAGESIZE: return TrackbarPage(c);
        case TBM_SETPOS: c.pos = std::clamp(SignedArg(lParam), c.rangeMin, c.rangeMax); break;
        case TBM_SETRANGE:
            // The minimum is in the low word and the maximum in the high word, both signed. A
            // range of 10 to 5 becomes 10 to 10, and the position is then brought inside.
            c.rangeMin = GET_X_LPARAM(lParam);
            c.rangeMax = std::max(c.rangeMin, GET_Y_LPARAM(lParam));
            c.pos = std::clamp(c.pos, c.rangeMin, c.rangeMax);
            break;
        case TBM_SETPAGESIZE: {
            // Read before the change, because the message answers with the previous page size.
            const int old = TrackbarPage(c);
            c.pageSize = std::max(0, SignedArg(lParam));
            return old;
        }
        default: return 0;
    }
    (void)wParam;
    Touch();
    return 0;
}

// Works out the number of visible lines afresh from the layout for every message. All scrolling
// goes through scrollTo, which keeps the first line between 0 and the last useful one and calls
// Touch only on a real change.
LRESULT CDialog::EditMessage(CDialogControl& c, int index, UINT message, WPARAM wParam, LPARAM lParam) {
    const int length = static_cast<int>(c.text.GetLength());
    const RECT box = index < static_cast<int>(Layout().controls.size()) ? Layout().controls[index] : RECT{};
    const int visible = EditVisibleLines(EditPartsOf(box, c.tmpl.style), Layout().lineHeight);
    auto scrollTo = [&](int first) {
        const int clamped = std::clamp(first, 0, EditLastFirstLine(c, visible));
        if (clamped != c.firstLine) Touch();
        c.firstLine = clamped;
    };
    switch (message) {
        // selEnd is the caret and may lie before selStart, so the two are put in order for the
        // answer.
        case EM_GETSEL: return MAKELPARAM(std::min(c.selStart, c.selEnd), std::max(c.selStart, c.selEnd));
        case EM_SETSEL: {
            const int start = SignedArg(wParam), end = SignedArg(lParam);
            if (start == -1) {
                c.selStart = c.selEnd;  // no selection; the caret stays
            } else {
                c.selStart = std::clamp(start, 0, length);
                // A negative end means the end of the text, so 0 and -1 select everything.
                c.selEnd = end < 0 ? length : std::min(end, length);
            }
            Touch();
            return 0;
        }
        case EM_SCROLLCARET: {
            const int line = EditLineOf(c.lines, static_cast<size_t>(c.selEnd));
            if (line < c.firstLine)
                scrollTo(line);
            else if (line >= c.firstLine + visible)
                scrollTo(line - visible + 1);
            return TRUE;
        }
        case EM_LINESCROLL: scrollTo(c.firstLine + SignedArg(lParam)); return TRUE;
        case EM_GETLINECOUNT: return static_cast<LRESULT>(c.lines.size());
        case EM_GETFIRSTVISIBLELINE: return c.firstLine;
        case WM_VSCROLL:
            switch (LOWORD(static_cast<DWORD>(wParam))) {
                case SB_LINEUP: scrollTo(c.firstLine - 1); break;
                case SB_LINEDOWN: scrollTo(c.firstLine + 1); break;
                case SB_PAGEUP: scrollTo(c.firstLine - visible); break;
                case SB_PAGEDOWN: scrollTo(c.firstLine + visible); break;
                case SB_TOP: scrollTo(0); break;
                case SB_BOTTOM: scrollTo(EditLastFirstLine(c, visible)); break;
                // The thumb position arrives in the high word and is taken directly as a line
                // number.
                case SB_THUMBTRACK: case SB_THUMBPOSITION: scrollTo(HIWORD(static_cast<DWORD>(wParam))); break;
                default: break;
            }
            return 0;
        case WM_MOUSEWHEEL: {
            // Three lines a notch.
            const int notches = static_cast<short>(HIWORD(static_cast<DWORD>(wParam))) / WHEEL_DELTA;
            // The notch count is signed: turning the wheel towards the user gives -1 and moves the
            // text on by 3 lines.
            scrollTo(c.firstLine - notches * 3);
            return 0;
        }
        default: return 0;
    }
}

// Has to run after every change to the text, as the lines are derived from it.
void CDialog::WrapEdit(CDialogControl& c, int index) {
    const auto& layout = Layout();
    // A one-line box does not wrap: what does not fit runs past its edge.
    if (!m_pFont || index >= static_cast<int>(layout.controls.size()) || !(c.tmpl.style & ES_MULTILINE)) {
        // Each character counts as 1 wide against a limit of 1 << 30, so width does not break the
        // line.
        c.lines = WrapEditText(c.text.str(), 1 << 30, [](const std::string&) { return 1; });
    } else {
        const EditParts parts = EditPartsOf(layout.controls[index], c.tmpl.style);
        c.lines = WrapEditText(c.text.str(), parts.text.right - parts.text.left, [this](const std::string& ch) {
            unsigned key = 0;
            // The bytes of one character are packed into the cache key, so 0x88 0xC8 becomes
            // 0x88C8 and each distinct character is measured once per run.
            for (unsigned char b : ch) key = key << 8 | b;
            auto it = m_charWidths.find(key);
            if (it == m_charWidths.end()) it = m_charWidths.emplace(key, static_cast<int>(m_pFont->Measure(ch).cx)).first;
            return it->second;
        });
    }
    const RECT box = index < static_cast<int>(layout.controls.size()) ? layout.controls[index] : RECT{};
    // A shorter text can leave the old first line past the end, so it is pulled back.
    c.firstLine = std::clamp(c.firstLine, 0,
                             EditLastFirstLine(c, EditVisibleLines(EditPartsOf(box, c.tmpl.style), layout.lineHeight)));
}

// The path for typed input: replaces the selection, or inserts at the caret when there is none.
// With "abcd", a selection from 1 to 3 and "X", the text becomes "aXd" and the caret stands at 2.
void CDialog::ReplaceEditSel(int id, const char* text) {
    const int i = IndexOf(id);
    if (i < 0) return;
    CDialogControl& c = m_controls[i];
    if (c.tmpl.kind != DialogControlKind::Edit || (c.tmpl.style & ES_READONLY) || !c.visible || !c.enabled) return;
    const int length = c.text.GetLength();
    const int from = std::clamp(std::min(c.selStart, c.selEnd), 0, length);
    const int to = std::clamp(std::max(c.selStart, c.selEnd), 0, length);
    const std::string typed = text ? text : "";
    c.text.str().replace(static_cast<size_t>(from), static_cast<size_t>(to - from), typed);
    c.selStart = c.selEnd = from + static_cast<int>(typed.size());
    WrapEdit(c, i);
    Touch();
    // Sent last, when text, caret and lines agree again, because the receiver may read or change
    // the control.
    OnControlNotify(id, EN_CHANGE);
}

void CDialog::PressButton(int id) {
    const CDialogControl* c = FindControl(id);
    if (!c || !IsPressableButton(*c)) return;
    OnCommand(id);
}

// Returns both ends inclusive; the index must be valid. A WS_GROUP style starts a new group and
// any other kind of control ends one. With radios at 2 to 6 and WS_GROUP on 2 and 5, index 3 gives
// {2, 4}.
std::pair<int, int> CDialog::RadioGroupOf(int index) const {
    auto isRadio = [this](int i) { return m_controls[i].tmpl.kind == DialogControlKind::RadioButton; };
    int first = index, last = index;
    while (first > 0 && !(m_controls[first].tmpl.style & WS_GROUP) && isRadio(first - 1)) --first;
    while (last + 1 < static_cast<int>(m_controls.size()) && isRadio(last + 1) &&
           !(m_controls[last + 1].tmpl.style & WS_GROUP))
        ++last;
    return {first, last};
}

void CDialog::ClickRadio(int id) {
    const int i = IndexOf(id);
    if (i < 0) return;
    const CDialogControl& c = m_controls[i];
    if (c.tmpl.kind != DialogControlKind::RadioButton || !c.visible || !c.enabled) return;
    const auto [first, last] = RadioGroupOf(i);
    for (int k = first; k <= last; ++k) m_controls[k].checked = k == i;
    Touch();
    // The command goes out after the whole group is updated, so its receiver sees exactly one
    // button checked.
    OnCommand(id);
}

void CDialog::MoveTrackbar(int id, int pos, bool released) {
    const int i = IndexOf(id);
    if (i < 0) return;
    CDialogControl& c = m_controls[i];
    if (c.tmpl.kind != DialogControlKind::Trackbar || !c.visible || !c.enabled) return;
    const int clamped = std::clamp(pos, c.rangeMin, c.rangeMax);
    if (clamped != c.pos) {
        c.pos = clamped;
        Touch();
    }
    // Sent on release even if the position did not change; while dragging, no notification goes
    // out.
    if (released) OnControlNotify(id, NM_RELEASEDCAPTURE);
}

// An index of -1 takes the focus away from all controls. An index out of range, or the one already
// focused, does nothing.
void CDialog::SetFocusIndex(int index) {
    if (index < -1 || index >= static_cast<int>(m_controls.size()) || index == m_nFocus) return;
    const int old = m_nFocus;
    // Stored before the notifications, so a receiver that asks for the focus gets the new one.
    m_nFocus = index;
    Touch();
    auto isEdit = [this](int i) { return i >= 0 && m_controls[i].tmpl.kind == DialogControlKind::Edit; };
    if (isEdit(old)) OnControlNotify(m_controls[old].tmpl.id, EN_KILLFOCUS);
    // The EN_KILLFOCUS receiver may have moved the focus again; in that case this control no
    // longer has it and is not told so.
    if (isEdit(index) && m_nFocus == index) OnControlNotify(m_controls[index].tmpl.id, EN_SETFOCUS);
}

// A pressable default button wins over an earlier plain one. Without one the first pressable
// button is taken, and IDC_STATIC means there is none.
int CDialog::DefaultButton() const {
    int first = IDC_STATIC;
    for (const auto& c : m_controls) {
        if (!IsPressableButton(c)) continue;
        if (c.tmpl.kind == DialogControlKind::DefPushButton) return c.tmpl.id;
        if (first == IDC_STATIC) first = c.tmpl.id;
    }
    return first;
}

// Hands back the previous handler so that a caller can put it back later.
DialogHandler SetDialogHandler(DialogHandler handler) {
    DialogHandler old = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return old;
}

// Replies are taken from the caller's queue only until the dialog ends, so the rest remain for the
// next one. A reply naming no pressable button is used up without effect.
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
        // The script has run out, so the default button is tried once. It may fail to end the
        // dialog, for instance when a field is refused, and then the cancel below does.
        const int def = dlg.DefaultButton();
        if (def != IDC_STATIC) dlg.PressButton(def);
    }
    if (!dlg.IsModalEnded()) dlg.EndDialog(IDCANCEL);
}

void AnswerDialogUnshown(CDialog& dlg) {
    PrintEngineLine("[" + dlg.GetTemplate().caption.str() + "]");
    // With no replies at all, the default button is pressed at once.
    std::deque<int> none;
    AnswerDialogScripted(dlg, none);
}

std::vector<CString> DialogRecord::Texts() const {
    std::vector<CString> texts;
    for (const auto& c : controls)
        if (!c.text.IsEmpty()) texts.push_back(c.text);
    return texts;
}

// Has to be called while the dialog is up, as DoModal empties the controls before it returns.
DialogRecord RecordDialog(const CDialog& dlg) { return DialogRecord{dlg.GetTemplate().caption, dlg.Controls()}; }
