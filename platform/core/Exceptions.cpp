/*
 * Turns file and archive failures into readable text, and system error numbers into the file
 * exception's causes. Both descriptions look their cause up through nameOf and add the file name;
 * the mapping from error numbers is separate and keeps no state.
 */
#include "platform/core/Exceptions.h"

#include <cerrno>

#include <iterator>

namespace {

// N comes from the array itself, so a cause below zero or past the last name gives "unknown"
// instead of reading outside it.
template <size_t N>
const char* nameOf(const char* const (&names)[N], int cause) {
    return cause >= 0 && static_cast<size_t>(cause) < N ? names[cause] : "unknown";
}

}  // namespace

CString CFileException::Describe() const {
    // Indexed by the cause's number, so the order must follow the enumeration's values.
    static const char* const names[] = {"none",         "generic",     "file not found", "bad path",
                                        "access denied", "end of file", "disk full",      "invalid file",
                                        "too many open files", "bad seek", "hardware I/O error",
                                        "sharing violation"};
    return CString::Formatted("file error (%s): %s", nameOf(names, m_cause), m_strFileName.c_str());
}

CFileException::Cause CFileException::OsErrorToException(int osError) {
    switch (osError) {
        case 0: return none;
        case kFileErrorLinkInPlace: case kFileErrorOutsideFolder: return accessDenied;
        case kFileErrorTooLarge: return invalidFile;
        case ENOENT: return fileNotFound;
        case EACCES: case EPERM: case EROFS: case EISDIR: case EBADF: return accessDenied;
        // A loop of links is a bad path, whereas a link refused in the target's place counts as
        // access denied above.
        case ENAMETOOLONG: case ENOTDIR: case ELOOP: return badPath;
        case ENOSPC: case EDQUOT: case EFBIG: return diskFull;
        case EMFILE: case ENFILE: return tooManyOpenFiles;
        case EINVAL: case ESPIPE: case EOVERFLOW: return badSeek;
        case EIO: return hardIO;
        case ENXIO: case ENODEV: return invalidFile;
        default: return generic;
    }
}

CString CArchiveException::Describe() const {
    static const char* const names[] = {"none", "generic", "read only", "end of file",
                                        "write only", "bad index", "bad class", "bad schema"};
    return CString::Formatted("archive error (%s): %s", nameOf(names, m_cause), m_strFileName.c_str());
}
