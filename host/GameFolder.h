#pragma once
// The game folder: the folder named as the program's one argument, else the program's own folder.
#include "platform/core/CString.h"

// The folder of the running program, ending in "/" (an engine path).
CString ProgramFolder();
// The game folder for the command line, ending in "/" (an engine path).
CString GameFolderFromArgs(int argc, const char* const* argv);
