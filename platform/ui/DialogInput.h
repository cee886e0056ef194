#pragma once
// What the mouse and the keyboard do to a dialog that is up, in pixels of its layout. Shared by
// the SDL dialog window and the scripted user of the headless backend, so both drive the same
// rules: Tab moves the focus; push buttons press when the button is let go over them; radio
// buttons check on a click and the arrows move the check through their group; a trackbar's thumb
// follows a drag, a click beside it steps a page, the arrow, page, Home and End keys move it, and
// letting go of the mouse tells the dialog; edit boxes scroll by the wheel, their scroll bar and
// the arrow and page keys (Ctrl+Home, Ctrl+End: top, bottom), and one that is not read-only
// takes typed text at its caret, which the left and right arrows, Home and End move, and
// Backspace and Delete take a character or the selection away; Enter presses the focused button,
// else the default one (an edit box with ES_WANTRETURN keeps it); Escape cancels; a right click
// on the dialog's face goes to the dialog.
#include <string>

#include "platform/ui/Dialog.h"

enum class DialogMouseButton { Left, Right };

class CDialogInput {
public:
    explicit CDialogInput(CDialog& dlg) : m_dlg(dlg) {}

    void MouseDown(DialogMouseButton button, POINT p);
    void MouseMove(POINT p);
    void MouseUp(DialogMouseButton button, POINT p);
    // notches: positive turns away from the user (scrolls up).
    void Wheel(POINT p, int notches);
    void KeyDown(UINT vk, bool shift = false, bool ctrl = false);
    // Text typed on the keyboard (Shift-JIS; control characters are left out), for the edit box
    // with the focus.
    void Char(const std::string& text);

    // The interactive control (button, radio button, trackbar, edit box) under p, or -1.
    int ControlAt(POINT p) const;
    // The push button held down by the mouse, or -1.
    int PressedIndex() const { return m_capture == Capture::Button ? m_nCaptured : -1; }

private:
    enum class Capture { None, Button, Radio, Thumb, Channel, ScrollThumb };

    void MoveFocus(int step);
    void KeyOnTrackbar(const CDialogControl& c, UINT vk);
    void KeyOnRadio(int index, UINT vk);
    void KeyOnEdit(const CDialogControl& c, UINT vk, bool ctrl);
    // true when the key edits or moves the caret.
    bool KeyOnWritableEdit(const CDialogControl& c, UINT vk);
    void MouseDownOnEdit(int index, POINT p);
    void Scroll(int id, UINT request, int pos = 0);

    CDialog& m_dlg;
    Capture m_capture = Capture::None;
    int m_nCaptured = -1;
    int m_nGrab = 0;  // where the thumb was taken, from its centre (trackbar) or top (scroll bar)
};
