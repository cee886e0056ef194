#pragma once
// The sources of a script archive: the text-form files of a folder.
#include <filesystem>
#include <string>
#include <vector>

#include "script/AcdArchive.h"

// Every "<name>.txt" file of a folder ("x.TXT" too: the engine finds scripts without regard to
// case), in name order, as a source named "<name>.acd"; names beginning with a dot are left out
// unless bHidden. The files read go to *pFiles when given, one for each source. Throws
// std::runtime_error naming the folder or the file when the folder cannot be listed, the output
// to be written (if named) is one of the sources (before any is read), a file cannot be read (a
// folder, a FIFO, a device or a link to one among them) or its entry name is one an archive built
// from a folder does not take (ArchiveEntryNames: no Shift-JIS form, equal to another but for
// case, ...).
std::vector<AcdSource> ReadScriptSources(const std::string& nativeFolder, bool bHidden = false,
                                         const std::string& nativeOutput = {},
                                         std::vector<std::filesystem::path>* pFiles = nullptr);
