#pragma once
// The process-wide keyboard device and its state buffer, polled for Ctrl (skipping).
#include <memory>

#include "platform/ui/Keyboard.h"

extern std::unique_ptr<CKeyboardDevice> g_pKeyboard;
extern BYTE g_keyState[256];
