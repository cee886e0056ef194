#pragma once
// The sources of a script archive: the text-form files of a folder.
#include <string>
#include <vector>

#include "script/AcdArchive.h"

// Every "*.txt" entry of a folder, in name order, as a source named "<stem>.acd". Throws
// std::runtime_error naming the folder or the entry when the folder cannot be listed, an entry
// cannot be read (a folder, a FIFO, a device or a link to one among them) or its name has no
// Shift-JIS form, and before reading any when the output to be written (if named) is one of them.
std::vector<AcdSource> ReadScriptSources(const std::string& nativeFolder, const std::string& nativeOutput = {});
