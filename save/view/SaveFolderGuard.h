#pragma once
// The save folder lay inside the game folder at start-up (ReadConfigFile); a folder on its way
// that was replaced by a link since must not lead a write elsewhere, so each write looks again.
#include "platform/core/CString.h"

// Throws the failed write of the file (CFileException, kFileErrorOutsideFolder) when the save
// folder now leads outside the game folder.
void RequireSaveFolderInside(const CString& strFile);
