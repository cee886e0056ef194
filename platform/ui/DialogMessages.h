#pragma once
// The styles, messages and notifications of dialogs and their controls, under the numbers the
// engine's code uses.
#include "platform/msg/Messages.h"

// Dialog styles.
enum : DWORD {
    DS_MODALFRAME = 0x00000080,
    DS_CENTER = 0x00000800,
    WS_SYSMENU = 0x00080000,
    WS_CAPTION = 0x00C00000,
};

// Control styles. WS_GROUP starts a group of radio buttons (and ends the one before); the focus
// goes to controls with WS_TABSTOP (push buttons take it always).
enum : DWORD {
    WS_TABSTOP = 0x00010000,
    WS_GROUP = 0x00020000,
    WS_VSCROLL = 0x00200000,
    SS_RIGHT = 0x00000002,
    ES_RIGHT = 0x00000002,  // the text stands at the box's right edge
    ES_MULTILINE = 0x00000004,
    ES_AUTOVSCROLL = 0x00000040,
    ES_NOHIDESEL = 0x00000100,  // the selection stays drawn without the focus
    ES_READONLY = 0x00000800,
    ES_WANTRETURN = 0x00001000,  // Enter goes to the box, not to the dialog's default button
    TBS_AUTOTICKS = 0x00000001,  // a tick at every position
};

// Button messages (radio buttons).
enum : UINT { BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1 };
enum : WPARAM { BST_UNCHECKED = 0, BST_CHECKED = 1 };

// Edit messages. EM_SETSEL: wParam start, lParam end (start -1 removes the selection, end -1 is
// the end of the text); EM_LINESCROLL: lParam lines down (negative: up).
enum : UINT {
    EM_GETSEL = 0x00B0,
    EM_SETSEL = 0x00B1,
    EM_LINESCROLL = 0x00B6,
    EM_SCROLLCARET = 0x00B7,
    EM_GETLINECOUNT = 0x00BA,
    EM_GETFIRSTVISIBLELINE = 0x00CE,
};

// Trackbar messages. TBM_SETRANGE: lParam MAKELPARAM(min, max); TBM_SETPOS: lParam the position.
enum : UINT {
    TBM_GETPOS = WM_USER,
    TBM_GETRANGEMIN = WM_USER + 1,
    TBM_GETRANGEMAX = WM_USER + 2,
    TBM_SETPOS = WM_USER + 5,
    TBM_SETRANGE = WM_USER + 6,
    TBM_SETPAGESIZE = WM_USER + 21,
    TBM_GETPAGESIZE = WM_USER + 22,
};

// Notifications (OnControlNotify).
enum : UINT {
    BN_CLICKED = 0,
    EN_SETFOCUS = 0x0100,
    EN_KILLFOCUS = 0x0200,
    EN_CHANGE = 0x0300,  // the user changed the text of an edit box
    NM_RELEASEDCAPTURE = static_cast<UINT>(-16),
};
