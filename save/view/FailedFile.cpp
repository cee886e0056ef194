#include "save/view/FailedFile.h"

#include <cerrno>

#include "platform/core/Paths.h"
#include "platform/msg/MessageBox.h"
#include "save/SaveMessages.h"
#include "save/SlotMessages.h"
#include "script/view/CommandMessages.h"

namespace {

enum class Access { write, read };

// A write and a read are refused, or miss their file, for other reasons; the rest is alike.
const char* causeText(const CFileException& e, Access access) {
    const bool read = access == Access::read;
    if (e.m_lOsError == EISDIR) return kMsgWriteFailedFolder;  // a folder where the file goes
    if (e.m_lOsError == kFileErrorLinkInPlace) return kMsgWriteFailedLink;
    if (e.m_lOsError == kFileErrorOutsideFolder) return kMsgWriteFailedOutside;
    if (e.m_lOsError == kFileErrorTooLarge) return kMsgFileTooLarge;
    switch (e.m_cause) {
        case CFileException::accessDenied: return read ? kMsgReadFailedDenied : kMsgWriteFailedDenied;
        // A read misses its file only behind a link to nowhere: a missing one is no fault.
        case CFileException::fileNotFound: return read ? kMsgReadFailedNotFound : kMsgWriteFailedNotFound;
        case CFileException::badPath: return kMsgWriteFailedBadPath;
        case CFileException::diskFull: return kMsgWriteFailedDiskFull;
        case CFileException::tooManyOpenFiles: return kMsgWriteFailedTooMany;
        case CFileException::hardIO: return kMsgWriteFailedHardIO;
        case CFileException::invalidFile: return kMsgWriteFailedNotFile;
        default: return kMsgWriteFailedUnknown;
    }
}

void report(const char* head, const CFileException& e, Access access) {
    // The file as the file system names it, with "/" throughout.
    const CString name = FromNativePath(ToNativePath(e.m_strFileName));
    AfxMessageBox(CString(head) + name + "\n\n" + causeText(e, access), MB_ICONERROR);
}

}  // namespace

void ReportFailedWrite(const CException& error) {
    if (const auto* file = dynamic_cast<const CFileException*>(&error))
        report(kMsgWriteFailed, *file, Access::write);
    else
        AfxMessageBox(kMsgException, MB_ICONERROR);
}

void ReportFailedRead(const CFileException& error) { report(kMsgReadFailed, error, Access::read); }

void ReportUnreadFileKept(const CFileException& readError) { report(kMsgWriteFailed, readError, Access::read); }
