#pragma once
// Reads of a file bounded by what its reader takes: the file is read as far as its bytes come, never
// sized by what it only claims, and one that is there but cannot be read is told from no file.
#include <cstddef>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Types.h"

enum class FileReadStatus {
    read,
    absent,      // nothing stands at the path (PathAbsent): no file, which is no fault
    unreadable,  // there but not read: no permission, an I/O error, a folder, a link to nowhere
    tooLarge,    // longer than the limit of a whole read: not read
};
struct FileRead {
    FileReadStatus status = FileReadStatus::absent;
    std::vector<BYTE> bytes;
    CFileException error{CFileException::none, CString()};  // when unreadable: the file and the cause
};
// The first nMax bytes of a file (less when it is shorter).
FileRead ReadFileStart(const char* enginePath, size_t nMax);
// The whole file when it holds no more than nMax bytes.
FileRead ReadWholeFile(const char* enginePath, size_t nMax);
