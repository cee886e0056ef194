#include "platform/core/Exceptions.h"

CString CFileException::Describe() const {
    static const char* const names[] = {"none", "generic", "file not found", "bad path",
                                        "access denied", "end of file", "disk full", "invalid file"};
    return CString::Formatted("file error (%s): %s", names[m_cause], m_strFileName.c_str());
}

CString CArchiveException::Describe() const {
    static const char* const names[] = {"none", "generic", "read only", "end of file",
                                        "write only", "bad index", "bad class", "bad schema"};
    return CString::Formatted("archive error (%s): %s", names[m_cause], m_strFileName.c_str());
}
