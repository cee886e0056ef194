#pragma once
// Script archives ("01") built from text-form sources, for the script tool and test fixtures.
#include <string>
#include <vector>

#include "platform/core/CString.h"

struct AcdSource {
    CString strEntryName;  // Shift-JIS entry name, e.g. "autorun.acd"
    std::string strText;   // the text form (UTF-8)
};

// Assembles every source into one entry, in the given order. Throws AcdTextException
// ("<entry>: line <n>: <message>") for a source that does not assemble, std::invalid_argument
// for a name the archive cannot hold.
std::vector<BYTE> BuildScriptArchive(const std::vector<AcdSource>& sources);
