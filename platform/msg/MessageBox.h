#pragma once
// Modal message boxes. Every box carries the application title as its caption. The window
// backend installs the handler that shows a box (drawn in its own window on SDL, answered by a
// scripted responder when headless); without one, the text goes to stderr and the default button
// answers.
#include <functional>

#include "platform/core/CString.h"

enum : UINT {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_YESNO = 0x0004,
    MB_TYPEMASK = 0x000F,
    MB_ICONERROR = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONINFORMATION = 0x0040,
    MB_ICONMASK = 0x00F0,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// The caption of every box.
constexpr const char* kAppTitle = "Tessel";

struct MessageBoxRequest {
    CString caption;
    CString text;  // Shift-JIS
    UINT type = MB_OK;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Shows a box with the application title and returns the button pressed (IDOK, IDCANCEL, IDYES, IDNO).
// Once the program has been asked to end (EndRequest.h) no box is shown: its text goes to stderr
// and it gives its ending answer at once.
int AfxMessageBox(const char* text, UINT type = MB_OK);
// What a box says as standard error shows it: "[caption] text" on one line (PrintEngineLine).
void PrintBox(const MessageBoxRequest& request);
// The answer of a box that ends without the player: Cancel, No, or OK for a box with OK alone.
int EndingAnswer(UINT type);
// Installs the handler; returns the one it replaces. An empty handler restores the default.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
