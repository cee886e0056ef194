#pragma once
// Building the templates of the engine's dialog resources: controls in dialog units, in the
// order of the resource (the tab order and the radio groups follow it).
#include "platform/ui/Dialog.h"

// The "初期化" button of the settings dialogs.
constexpr int IDC_RESET = 3;

// A template in the dialogs' face at 9 points, cx x cy dialog units.
DialogTemplate DialogResource(const char* caption, int cx, int cy,
                              DWORD style = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
// Appends a control; the reference stays valid until the next one is added.
DialogControlTemplate& AddControl(DialogTemplate& t, DialogControlKind kind, int id, const char* text, int x, int y,
                                  int cx, int cy, DWORD style = 0);
