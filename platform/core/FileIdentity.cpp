/*
 * Builds a file's identity from a single status record, so that its fields belong together.
 */
#include "platform/core/FileIdentity.h"

#include <sys/stat.h>

#include <string>

#include "platform/core/Paths.h"

namespace {

long long Nanoseconds(const timespec& ts) { return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec; }

}  // namespace

FileIdentity GetFileIdentity(const char* enginePath) {
    if (!enginePath) return FileIdentity{};
    const std::string native = ToNativePath(enginePath);
    struct stat st;
    // stat follows links; lstat is tried only when that fails, and then describes a dangling link
    // itself, whose mode leaves bExists false.
    if (::stat(native.c_str(), &st) != 0 && ::lstat(native.c_str(), &st) != 0) return FileIdentity{};
    FileIdentity id;
    id.bExists = S_ISREG(st.st_mode);
    id.nDevice = static_cast<std::uint64_t>(st.st_dev);
    id.nInode = static_cast<std::uint64_t>(st.st_ino);
    id.nSize = static_cast<long long>(st.st_size);
    id.nWriteNs = Nanoseconds(st.st_mtim);
    id.nChangeNs = Nanoseconds(st.st_ctim);
    return id;
}
