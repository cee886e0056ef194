/*
 * Translates mouse and keyboard events into calls on the dialog, which owns the state of the
 * controls; kept here is only what the mouse holds. MouseDown picks the control, focuses it and
 * records a capture, MouseMove drags by that capture, and MouseUp clears it and completes the
 * click or tells the dialog of the release. Keys go by the focus: KeyDown deals with the
 * dialog-wide keys first and passes the rest to the handler for the focused control's kind, while
 * typed text comes separately through Char.
 */
#include "platform/ui/DialogInput.h"

#include <algorithm>

#include "platform/ui/DialogControlParts.h"
#include "platform/ui/DialogLayout.h"

namespace {

bool IsInteractive(const CDialogControl& c) {
    switch (c.tmpl.kind) {
        case DialogControlKind::PushButton:
        case DialogControlKind::DefPushButton:
        case DialogControlKind::RadioButton:
        case DialogControlKind::Trackbar:
        case DialogControlKind::Edit: return c.visible && c.enabled;
        default: return false;
    }
}

int EditVisible(const CDialog& dlg, int index) {
    return EditVisibleLines(EditPartsOf(dlg.Layout().controls[index], dlg.Controls()[index].tmpl.style),
                            dlg.Layout().lineHeight);
}

}  // namespace

// Where controls overlap, the earliest in template order wins. Labels, icons, group boxes and
// hidden or disabled controls are passed over, so a click on them counts as one on the dialog's
// face.
int CDialogInput::ControlAt(POINT p) const {
    const auto& controls = m_dlg.Controls();
    const auto& rects = m_dlg.Layout().controls;
    for (size_t i = 0; i < controls.size() && i < rects.size(); ++i)
        if (IsInteractive(controls[i]) && PtInRect(&rects[i], p)) return static_cast<int>(i);
    return -1;
}

void CDialogInput::MoveFocus(int step) {
    const auto& controls = m_dlg.Controls();
    const int count = static_cast<int>(controls.size());
    // Without a focus, the start is chosen so that the first step forward lands on control 0 and
    // the first step back on the last one.
    const int from = m_dlg.FocusIndex() < 0 ? (step > 0 ? -1 : 0) : m_dlg.FocusIndex();
    for (int n = 1; n <= count; ++n) {
        // The second modulo keeps the index from going negative: from 0 with step -1 and 5
        // controls, -1 becomes 4. An empty dialog never gets here, as the loop does not run for
        // count 0.
        const int i = ((from + step * n) % count + count) % count;
        if (TakesFocus(controls[i])) {
            m_dlg.SetFocusIndex(i);
            return;
        }
    }
}

void CDialogInput::Scroll(int id, UINT request, int pos) {
    // The request travels in the low word and the position in the high word, so only the low 16
    // bits of pos arrive.
    m_dlg.SendDlgItemMessage(id, WM_VSCROLL, static_cast<WPARAM>(request | (static_cast<DWORD>(pos & 0xFFFF) << 16)));
}

void CDialogInput::MouseDown(DialogMouseButton button, POINT p) {
    const int index = ControlAt(p);
    if (button == DialogMouseButton::Right) {
        // A right click on a control is the control's own (ours do nothing with it).
        if (index < 0) m_dlg.OnRButtonDown(MK_RBUTTON, p);
        return;
    }
    // Reset before the test below, so that a press on the bare face also drops whatever an earlier
    // press had captured.
    m_capture = Capture::None;
    m_nCaptured = index;
    if (index < 0) return;
    const CDialogControl& c = m_dlg.Controls()[index];
    const RECT& r = m_dlg.Layout().controls[index];
    m_dlg.SetFocusIndex(index);
    switch (c.tmpl.kind) {
        case DialogControlKind::PushButton:
        case DialogControlKind::DefPushButton: m_capture = Capture::Button; break;
        case DialogControlKind::RadioButton: m_capture = Capture::Radio; break;
        case DialogControlKind::Trackbar: {
            const TrackbarParts parts = TrackbarPartsOf(r, c);
            if (PtInRect(&parts.thumb, p)) {
                m_capture = Capture::Thumb;
                // Remembers how far from the thumb's centre it was gripped. MouseMove subtracts
                // this, so the thumb does not jump to the pointer when a drag begins.
                m_nGrab = p.x - TrackbarX(parts, c, c.pos);
            } else {
                m_capture = Capture::Channel;
                const int step = TrackbarPage(c);
                // One page towards the pointer for each press; MoveTrackbar clamps the result. The
                // release is reported later, from MouseUp.
                m_dlg.MoveTrackbar(c.tmpl.id, p.x < TrackbarX(parts, c, c.pos) ? c.pos - step : c.pos + step, false);
            }
            break;
        }
        case DialogControlKind::Edit: MouseDownOnEdit(index, p); break;
        default: break;
    }
}

void CDialogInput::MouseDownOnEdit(int index, POINT p) {
    const CDialogControl& c = m_dlg.Controls()[index];
    const EditParts parts = EditPartsOf(m_dlg.Layout().controls[index], c.tmpl.style);
    // A press on the text only gives the box the focus; it leaves the caret where it is.
    if (!PtInRect(&parts.bar, p)) return;
    const int visible = EditVisible(m_dlg, index);
    const int total = static_cast<int>(c.lines.size());
    const ScrollBarParts bar = ScrollBarPartsOf(parts.bar, c.firstLine, total, visible);
    if (PtInRect(&bar.up, p)) {
        Scroll(c.tmpl.id, SB_LINEUP);
    } else if (PtInRect(&bar.down, p)) {
        // The thumb is empty when all lines fit, and then a press on the track has no page to go
        // to.
        Scroll(c.tmpl.id, SB_LINEDOWN);
    } else if (!IsRectEmpty(&bar.thumb)) {
        if (PtInRect(&bar.thumb, p)) {
            m_capture = Capture::ScrollThumb;
            m_nGrab = p.y - bar.thumb.top;
        } else {
            Scroll(c.tmpl.id, p.y < bar.thumb.top ? SB_PAGEUP : SB_PAGEDOWN);
        }
    }
}

void CDialogInput::MouseMove(POINT p) {
    // An index alone does not mean a drag: after a press on a button or on an edit box's text it
    // is set too, and neither branch below applies.
    if (m_nCaptured < 0 || m_dlg.IsModalEnded()) return;
    const CDialogControl& c = m_dlg.Controls()[m_nCaptured];
    const RECT& r = m_dlg.Layout().controls[m_nCaptured];
    if (m_capture == Capture::Thumb) {
        m_dlg.MoveTrackbar(c.tmpl.id, TrackbarPosAt(TrackbarPartsOf(r, c), c, p.x - m_nGrab), false);
    } else if (m_capture == Capture::ScrollThumb) {
        const int visible = EditVisible(m_dlg, m_nCaptured);
        const int total = static_cast<int>(c.lines.size());
        const ScrollBarParts bar = ScrollBarPartsOf(EditPartsOf(r, c.tmpl.style).bar, c.firstLine, total, visible);
        // ScrollFirstAt uses the thumb's length but not its place, so it does not matter that the
        // bar is rebuilt from a first line this same drag keeps changing.
        Scroll(c.tmpl.id, SB_THUMBTRACK, ScrollFirstAt(bar, p.y - m_nGrab, total, visible));
    }
}

void CDialogInput::MouseUp(DialogMouseButton button, POINT p) {
    if (button != DialogMouseButton::Left) return;
    const Capture capture = m_capture;
    const int index = m_nCaptured;
    // Cleared before the dialog is told anything, so a handler run from the calls below finds no
    // capture still in force.
    m_capture = Capture::None;
    m_nCaptured = -1;
    if (index < 0 || m_dlg.IsModalEnded()) return;
    const int id = m_dlg.Controls()[index].tmpl.id;
    switch (capture) {
        case Capture::Button:
            // The release must fall on the control that was pressed; sliding off it first abandons
            // the click.
            if (ControlAt(p) == index) m_dlg.PressButton(id);
            break;
        case Capture::Radio:
            if (ControlAt(p) == index) m_dlg.ClickRadio(id);
            break;
        case Capture::Thumb:
        // Moves to the position it already has, just to pass on that the mouse let go.
        case Capture::Channel: m_dlg.MoveTrackbar(id, m_dlg.Controls()[index].pos, true); break;
        default: break;
    }
}

void CDialogInput::Wheel(POINT p, int notches) {
    int index = ControlAt(p);
    // An edit box under the pointer comes first, then the focused one; if neither is an edit box
    // the wheel does nothing.
    if (index < 0 || m_dlg.Controls()[index].tmpl.kind != DialogControlKind::Edit) index = m_dlg.FocusIndex();
    if (index < 0 || m_dlg.Controls()[index].tmpl.kind != DialogControlKind::Edit) return;
    // The signed distance sits in the high word as 16 bits: one notch down is -120, sent as
    // 0xFF88.
    m_dlg.SendDlgItemMessage(m_dlg.Controls()[index].tmpl.id, WM_MOUSEWHEEL,
                             static_cast<WPARAM>(static_cast<DWORD>((notches * WHEEL_DELTA) & 0xFFFF) << 16));
}

void CDialogInput::KeyOnTrackbar(const CDialogControl& c, UINT vk) {
    int pos = c.pos;
    switch (vk) {
        case VK_LEFT: case VK_UP: --pos; break;
        case VK_RIGHT: case VK_DOWN: ++pos; break;
        case VK_PRIOR: pos -= TrackbarPage(c); break;
        case VK_NEXT: pos += TrackbarPage(c); break;
        case VK_HOME: pos = c.rangeMin; break;
        case VK_END: pos = c.rangeMax; break;
        default: return;
    }
    // pos may have run past either end of the range here; MoveTrackbar clamps it.
    m_dlg.MoveTrackbar(c.tmpl.id, pos, false);
}

void CDialogInput::KeyOnRadio(int index, UINT vk) {
    const auto& controls = m_dlg.Controls();
    int step = 0;
    if (vk == VK_LEFT || vk == VK_UP) step = -1;
    if (vk == VK_RIGHT || vk == VK_DOWN) step = 1;
    if (step == 0) return;
    // The next radio button of the group, round its ends.
    const auto [first, last] = m_dlg.RadioGroupOf(index);
    const int n = last - first + 1;
    // Stops short of n, so the button itself is never a candidate, and a group with no other
    // usable button is left unchanged. In a group at 4 to 6, a step forward from 6 gives 4 + (2 +
    // 1) % 3 = 4.
    for (int k = 1; k < n; ++k) {
        const int i = first + ((index - first + step * k) % n + n) % n;
        if (controls[i].visible && controls[i].enabled) {
            m_dlg.SetFocusIndex(i);
            m_dlg.ClickRadio(controls[i].tmpl.id);
            return;
        }
    }
}

namespace {

// The start of the character before byte pos of a Shift-JIS text.
int PreviousCharStart(const std::string& text, int pos) {
    // Walks from the start of the text because a Shift-JIS trail byte can look like a lead byte or
    // a plain character, so stepping back from pos would be ambiguous. With two double-byte
    // characters and pos 4 the starts are 0 and 2, and 2 is returned; pos 0 gives 0.
    int start = 0;
    for (int i = 0; i < pos;) {
        start = i;
        i += IsDBCSLeadByte(static_cast<BYTE>(text[static_cast<size_t>(i)])) && i + 1 < pos ? 2 : 1;
    }
    return start;
}

// The end of the character at byte pos.
int NextCharEnd(const std::string& text, int pos) {
    const int length = static_cast<int>(text.size());
    if (pos >= length) return length;
    // The limit matters when the text ends in a lead byte without its partner.
    return std::min(length, pos + (IsDBCSLeadByte(static_cast<BYTE>(text[static_cast<size_t>(pos)])) ? 2 : 1));
}

}  // namespace

// Returns true when the key is used up, even if it changed nothing; false lets KeyOnEdit try it as
// a scrolling key.
bool CDialogInput::KeyOnWritableEdit(const CDialogControl& c, UINT vk) {
    const std::string& text = c.text.str();
    const int length = static_cast<int>(text.size());
    // The selection's end serves as the caret, held inside the text because it is used as a byte
    // index below.
    const int caret = std::clamp(c.selEnd, 0, length);
    const bool selection = c.selStart != c.selEnd;
    const int id = c.tmpl.id;
    auto caretTo = [&](int pos) { m_dlg.SendDlgItemMessage(id, EM_SETSEL, static_cast<WPARAM>(pos), pos); };
    switch (vk) {
        // With a selection, an arrow key only collapses it to the edge on that side; without one,
        // the caret moves by a whole character, be it one byte or two.
        case VK_LEFT: caretTo(selection ? std::min(c.selStart, c.selEnd) : PreviousCharStart(text, caret)); return true;
        case VK_RIGHT: caretTo(selection ? std::max(c.selStart, c.selEnd) : NextCharEnd(text, caret)); return true;
        case VK_HOME: caretTo(0); return true;
        case VK_END: caretTo(length); return true;
        case VK_BACK:
        case VK_DELETE:
            if (!selection) {
                if (vk == VK_BACK ? caret == 0 : caret == length) return true;
                const int other = vk == VK_BACK ? PreviousCharStart(text, caret) : NextCharEnd(text, caret);
                // Deleting is replacing a selection with nothing, so the neighbouring character is
                // selected first: Backspace with the caret at 2 in "AB" selects 1 to 2.
                m_dlg.SendDlgItemMessage(id, EM_SETSEL, static_cast<WPARAM>(std::min(caret, other)), std::max(caret, other));
            }
            m_dlg.ReplaceEditSel(id, "");
            return true;
        default: return false;
    }
}

void CDialogInput::Char(const std::string& text) {
    if (m_dlg.IsModalEnded() || text.empty()) return;
    const int focus = m_dlg.FocusIndex();
    if (focus < 0) return;
    const CDialogControl& c = m_dlg.Controls()[focus];
    if (c.tmpl.kind != DialogControlKind::Edit || (c.tmpl.style & ES_READONLY)) return;
    // Control characters (Enter, Tab, Backspace) come as keys.
    std::string typed;
    // The cast keeps bytes from 0x80 up from comparing as negative. Shift-JIS trail bytes start at
    // 0x40 and leave out 0x7F, so the filter cannot split a character.
    for (char ch : text)
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) typed += ch;
    if (!typed.empty()) m_dlg.ReplaceEditSel(c.tmpl.id, typed.c_str());
}

void CDialogInput::KeyOnEdit(const CDialogControl& c, UINT vk, bool ctrl) {
    // A writable box uses up Home and End as caret keys, so the Ctrl forms below only take effect
    // in a read-only one.
    if (!(c.tmpl.style & ES_READONLY) && KeyOnWritableEdit(c, vk)) return;
    switch (vk) {
        case VK_UP: Scroll(c.tmpl.id, SB_LINEUP); break;
        case VK_DOWN: Scroll(c.tmpl.id, SB_LINEDOWN); break;
        case VK_PRIOR: Scroll(c.tmpl.id, SB_PAGEUP); break;
        case VK_NEXT: Scroll(c.tmpl.id, SB_PAGEDOWN); break;
        case VK_HOME: if (ctrl) Scroll(c.tmpl.id, SB_TOP); break;
        case VK_END: if (ctrl) Scroll(c.tmpl.id, SB_BOTTOM); break;
        default: break;
    }
}

void CDialogInput::KeyDown(UINT vk, bool shift, bool ctrl) {
    if (m_dlg.IsModalEnded()) return;
    const int focus = m_dlg.FocusIndex();
    const CDialogControl* c = focus >= 0 ? &m_dlg.Controls()[focus] : nullptr;
    // No focus is treated as Static, so the cases below that dereference c are reached only when
    // there is a control.
    const DialogControlKind kind = c ? c->tmpl.kind : DialogControlKind::Static;
    const bool onButton = c && IsPressableButton(*c);
    switch (vk) {
        // Tab, Escape, Enter and Space are settled here whatever has the focus, and never reach
        // the handlers by kind.
        case VK_TAB: MoveFocus(shift ? -1 : 1); return;
        case VK_ESCAPE: m_dlg.OnCancel(); return;
        case VK_RETURN:
            if (kind == DialogControlKind::Edit && (c->tmpl.style & ES_WANTRETURN)) return;  // kept, and ignored
            // A focused button takes Enter ahead of the default one; from a radio button, a
            // trackbar or an edit box without ES_WANTRETURN it goes to the default.
            if (onButton) {
                m_dlg.PressButton(c->tmpl.id);
            } else if (m_dlg.DefaultButton() != IDC_STATIC) {
                m_dlg.PressButton(m_dlg.DefaultButton());
            } else {
                m_dlg.OnCommand(IDOK);  // no button: the dialog's own OK
            }
            return;
        case VK_SPACE:
            // In an edit box Space does nothing as a key; the blank itself arrives through Char.
            if (onButton) m_dlg.PressButton(c->tmpl.id);
            if (kind == DialogControlKind::RadioButton) m_dlg.ClickRadio(c->tmpl.id);
            return;
        default: break;
    }
    switch (kind) {
        case DialogControlKind::Trackbar: KeyOnTrackbar(*c, vk); break;
        case DialogControlKind::RadioButton: KeyOnRadio(focus, vk); break;
        case DialogControlKind::Edit: KeyOnEdit(*c, vk, ctrl); break;
        default:
            // On a push button, or with no focus, the arrows walk the focus as Tab does.
            if (vk == VK_LEFT || vk == VK_UP) MoveFocus(-1);
            if (vk == VK_RIGHT || vk == VK_DOWN) MoveFocus(1);
            break;
    }
}
