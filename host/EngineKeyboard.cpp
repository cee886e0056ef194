/*
 * Holds the keyboard pointer, empty at first, and a zeroed key buffer.
 */
#include "host/EngineKeyboard.h"

std::unique_ptr<CKeyboardDevice> g_pKeyboard;
BYTE g_keyState[256];
