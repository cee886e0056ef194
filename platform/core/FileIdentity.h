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

// The identity of the file at an engine path; bExists false when it is not a regular file. What
// stands there without being one (a folder, a link to nowhere) has the identity of that entry, so
// that it tells apart from no file; every field is 0 when nothing can be examined there.
FileIdentity GetFileIdentity(const char* enginePath);
