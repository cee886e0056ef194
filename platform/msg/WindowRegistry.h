#pragma once
// The table from handles to live windows. Handles count up from 1 and are never reused, so a
// handle kept after its window is gone names nothing.
#include <vector>

#include "platform/msg/Window.h"

HWND RegisterWindow(CWnd* wnd);
void UnregisterWindow(HWND hwnd);
CWnd* LookupWindow(HWND hwnd);
std::vector<CWnd*> WindowsWithParent(const CWnd* parent);
// Forgets a pending repaint of a window that goes away.
void DropInvalidWindow(HWND hwnd);
