#pragma once
// Files that must survive a crash (slot saves, the system file, settings) are written to a
// temporary file in the same folder and renamed over the old one only once complete and on disk:
// after a crash the old file or the new one is there, never a part of either. The new file keeps
// the permissions, and where the system allows the owner and group, of the one it replaces; a file
// the user may not write is refused (EACCES), as writing it in place would be. The temporary name
// fits wherever the target's name does. The temporary file is listed among the program's
// temporary files (TemporaryFiles.h) while it is written.
#include <cstddef>
#include <string>

#include "platform/core/File.h"

// What a write does with a symbolic link in the target's place.
enum class LinkInPlace {
    // Refused (kFileErrorLinkInPlace), and the link and what it leads to stay as they are: looked
    // for when the write starts and again just before the rename, which replaces a link that
    // slipped in after that look rather than write through it.
    refused,
    // Followed through every link: the file it leads to is replaced, in its own folder, and the
    // link stays. A link that leads nowhere (ENOENT) or loops (ELOOP) is refused, making nothing.
    followed,
};

class CAtomicFile : public CFile {
public:
    explicit CAtomicFile(LinkInPlace links = LinkInPlace::refused) : m_links(links) {}
    // Discards the temporary file unless committed.
    ~CAtomicFile() override;

    // Starts replacing path (an engine path): creates an empty temporary file next to it and opens
    // that with the access of flags (create and truncate are implied). The target is untouched
    // until Commit. FALSE on failure, with the cause in *error when given.
    BOOL Open(const char* path, UINT flags = modeCreate | modeWrite, CFileException* error = nullptr) override;
    // Same, for a path of the file system (UTF-8, "/" separators), not an engine path.
    BOOL OpenNative(const std::string& nativePath, CFileException* error = nullptr);
    // Writes the temporary file to disk and renames it over the target; closed afterwards. Throws
    // CFileException when any step fails, and then the temporary file is gone and the target is
    // as it was.
    void Commit();
    // The same as Commit, so that code written for a CFile finishes the replacement by closing.
    void Close() override;
    // Discards the temporary file; the target stays as it was.
    void Abort() override;

private:
    BOOL OpenTemporary(const std::string& target, UINT flags, CFileException* error);

    void ForgetTemporary();

    LinkInPlace m_links;
    std::string m_target;     // native path of the file replaced
    std::string m_temporary;  // native path of the temporary file, empty when none
    int m_nSlot = -1;         // its place among the temporary files a signal handler removes
};

// Replaces the file at an engine path by size bytes of data in the way above; throws CFileException.
void WriteFileAtomic(const char* enginePath, const void* data, size_t size, LinkInPlace links = LinkInPlace::refused);
// The same for a path of the file system.
void WriteNativeFileAtomic(const std::string& nativePath, const void* data, size_t size,
                           LinkInPlace links = LinkInPlace::refused);
