#pragma once
// Where the program and its game live. Both are engine paths (Shift-JIS) ending in "/".
#include "platform/core/CString.h"

// The folder of the running executable; the current folder when that cannot be found.
CString GetModuleFolder();
// The game folder: the folder named by the one command-line argument (relative to the current
// folder when not absolute), else the executable's folder. Whether the folder exists is left to
// the caller.
CString GetGameFolder(int argc, const char* const* argv);
