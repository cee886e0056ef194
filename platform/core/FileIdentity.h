#pragma once
// What tells one state of a file from another without reading it: the file system's device and
// inode, the size and the last-write and status-change times. A file replaced by a rename gets a
// new inode and a copy given another file's times still changes its status-change time, so an
// equal identity means the same bytes as far as the engine writes files.
#include <cstdint>

struct FileIdentity {
    bool bExists = false;
    std::uint64_t nDevice = 0;
    std::uint64_t nInode = 0;
    long long nSize = 0;
    long long nWriteNs = 0;   // last write, nanoseconds since 1970
    long long nChangeNs = 0;  // last status change
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at an engine path; bExists false (every other field 0) when it cannot
// be examined or is not a regular file.
FileIdentity GetFileIdentity(const char* enginePath);
