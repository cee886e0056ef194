#pragma once
// What can stand at a save file's path and not be read, even by root, each with the cause its box
// gives, and that box.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/CString.h"
#include "platform/core/Paths.h"
#include "save/SaveMessages.h"
#include "save/SlotMessages.h"

namespace tessel::test {

struct UnreadableKind {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* cause;
};

inline const UnreadableKind kUnreadableKinds[] = {
    {"a link to nowhere", [](const std::string& p) { std::filesystem::create_symlink(p + ".gone", p); },
     kMsgReadFailedNotFound},
    {"a link loop", [](const std::string& p) { std::filesystem::create_symlink(p, p); }, kMsgWriteFailedBadPath},
    {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, kMsgWriteFailedFolder},
    {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, kMsgWriteFailedNotFile},
    // Reading the process's own memory at offset 0 fails with EIO: nothing is mapped there.
    {"an I/O error", [](const std::string& p) { std::filesystem::create_symlink("/proc/self/mem", p); },
     kMsgWriteFailedHardIO},
};

// The box of a save file that is there but could not be read.
inline CString ReadFailedBox(const std::string& path, const char* cause) {
    return CString(kMsgReadFailed) + FromNativePath(path) + "\n\n" + cause;
}

}  // namespace tessel::test
