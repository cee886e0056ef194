#pragma once
// Where a path of the file system leads once every symbolic link on it is followed, as the system
// follows them: a link on the way leads to a folder, a link in the last place to what it names.
#include <optional>
#include <string>

struct ResolvedPath {
    // Absolute, without links, "." or ".."; below the last part that exists, what is missing is
    // kept as named (a link to nowhere gives the place it names).
    std::string path;
    bool bExists = false;  // nothing on the way, nor at the end, is missing
};

// Nothing, with errno, when a part cannot be looked at (EACCES), the links loop or nest too deep
// (ELOOP), or the path grows too long (ENAMETOOLONG).
std::optional<ResolvedPath> ResolveEveryLink(const std::string& nativePath);
// Whether the path, resolved, is the folder, resolved too, or lies below it; false when either
// cannot be resolved.
bool LeadsInsideFolder(const std::string& nativePath, const std::string& nativeFolder);
