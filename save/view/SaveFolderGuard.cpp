/*
 * Turns a failed folder check into the CFileException that the writers' catch blocks pass to
 * ReportFailedWrite.
 */
#include "save/view/SaveFolderGuard.h"

#include "host/EngineConfig.h"
#include "platform/core/Exceptions.h"

void RequireSaveFolderInside(const CString& strFile) {
    if (!SaveFolderInsideGameFolder(g_strSaveDir))
        throw CFileException(CFileException::accessDenied, strFile, kFileErrorOutsideFolder);
}
