#pragma once
// The archives of the tools: opened by paths of the file system, built from a folder's files and
// extracted back into files, under one rule for the names of their entries.
#include <filesystem>
#include <map>
#include <string>

#include "archive/ArcFile.h"

// Opens the archive at the path as it is given, not as the engine looks up the game's paths (a
// "\" is part of a name and letter case counts). False with "cannot read PATH: why" in *pError:
// the file layer's cause or the reader's own message.
bool OpenToolArchive(CArcFile& arc, const std::filesystem::path& path, std::string* pError);

// The entry names of an archive built from a folder's files, by the rule every tool that builds
// one keeps: what the engine can find and extraction can write back.
class ArchiveEntryNames {
public:
    // The Shift-JIS entry name for a file, utf8Name being what the file is stored as. False with
    // "FILE ..." in *pError for a name that holds a control character (a byte below 0x20, 0x7F or
    // U+0080 to U+009F: no terminal shows it as it is), has no Shift-JIS form, is longer than 30 bytes in it,
    // holds a "\" (extraction could not write it back) or is equal but for case to an earlier one
    // (the engine finds entries without regard to case: it would find only one of them).
    bool Add(const std::filesystem::path& file, const std::string& utf8Name, std::string& sjis, std::string* pError);

private:
    std::map<std::string, std::filesystem::path> m_lowered;
};

// The file name an entry is extracted as: one path component that converts back to the same
// Shift-JIS bytes; false for any other (the name in utf8 all the same).
bool EntryFileName(const CString& entry, std::string& utf8);
