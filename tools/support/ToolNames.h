#pragma once
// Names the tools store for the engine (folder, entry and sheet names), given in UTF-8 on the
// command line or found in the file system, and kept in Shift-JIS.
#include <string>

// The name in Shift-JIS; false with "SHOWN has no Shift-JIS form" in *pError (SHOWN: the name
// itself unless given) when a character has none or would not come back as itself, since the
// engine turns the stored name back into UTF-8 to find the file.
bool ToShiftJisName(const std::string& utf8, std::string& sjis, std::string* pError, const std::string& shown = {});
