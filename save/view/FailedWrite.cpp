/*
 * Turns a failed write into one message box. A CFileException is reported with its file and a
 * cause text, while another kind of CException gets only a general message. Control then returns
 * to the caller, which goes on.
 */
#include "save/view/FailedWrite.h"

#include <cerrno>

#include "platform/core/Paths.h"
#include "platform/msg/MessageBox.h"
#include "save/SaveMessages.h"
#include "script/view/CommandMessages.h"

namespace {

const char* causeText(const CFileException& e) {
    // Tested ahead of m_cause, so a folder in the way gets its own text whatever cause the
    // exception carries.
    if (e.m_lOsError == EISDIR) return kMsgWriteFailedFolder;  // a folder where the file goes
    switch (e.m_cause) {
        case CFileException::accessDenied: return kMsgWriteFailedDenied;
        case CFileException::fileNotFound: return kMsgWriteFailedNotFound;
        case CFileException::badPath: return kMsgWriteFailedBadPath;
        case CFileException::diskFull: return kMsgWriteFailedDiskFull;
        case CFileException::tooManyOpenFiles: return kMsgWriteFailedTooMany;
        case CFileException::hardIO: return kMsgWriteFailedHardIO;
        case CFileException::invalidFile: return kMsgWriteFailedNotFile;
        default: return kMsgWriteFailedUnknown;
    }
}

}  // namespace

void ReportFailedWrite(const CException& error) {
    const auto* file = dynamic_cast<const CFileException*>(&error);
    if (!file) {
        AfxMessageBox(kMsgException, MB_ICONERROR);
        return;
    }
    // The file as the file system names it, with "/" throughout.
    const CString name = FromNativePath(ToNativePath(file->m_strFileName));
    // The leading CString makes each + a concatenation; two bare char pointers could not be added.
    AfxMessageBox(CString(kMsgWriteFailed) + name + "\n\n" + causeText(*file), MB_ICONERROR);
}
