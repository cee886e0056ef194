#pragma once
// The framework menus: resource 128 (a menu bar) and 146 (the same items inside one unnamed
// pop-up). The view loads both and shows neither: the frame has no menu, no accelerator is bound
// and nothing opens the pop-up.
#include "platform/msg/Menu.h"

enum : UINT {
    IDR_MAINFRAME = 128,
    IDR_POPUP = 146,
};

// The template of menu resource id; null for another id.
const MenuTemplate* FindMenuResource(UINT id);
