#pragma once
// The framework's exception family: file and archive errors are thrown as these and caught by
// the run loop's handler as CException.
#include "platform/core/CString.h"

class CException {
public:
    virtual ~CException() = default;
    virtual CString Describe() const { return "exception"; }
};

// Refusals the system has no number for, kept in CFileException::m_lOsError beside errno values.
// A symbolic link stands where the file goes and is not followed.
inline constexpr int kFileErrorLinkInPlace = -1;
// The file's folder leads outside the folder the file must stay in.
inline constexpr int kFileErrorOutsideFolder = -2;
// The file is larger than its reader takes: read, it would be cut, and written, it would lose what
// it holds past that.
inline constexpr int kFileErrorTooLarge = -3;

class CFileException : public CException {
public:
    enum Cause {
        none, generic, fileNotFound, badPath, accessDenied, endOfFile, diskFull, invalidFile,
        tooManyOpenFiles, badSeek, hardIO, sharingViolation
    };
    CFileException(Cause cause, CString fileName, int osError = 0)
        : m_cause(cause), m_strFileName(std::move(fileName)), m_lOsError(osError) {}
    CString Describe() const override;
    // The cause for an errno value or one of the refusals above.
    static Cause OsErrorToException(int osError);

    Cause m_cause;
    CString m_strFileName;
    int m_lOsError;
};

class CArchiveException : public CException {
public:
    enum Cause { none, generic, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    explicit CArchiveException(Cause cause, CString fileName = CString())
        : m_cause(cause), m_strFileName(std::move(fileName)) {}
    CString Describe() const override;

    Cause m_cause;
    CString m_strFileName;
};

class CMemoryException : public CException {
public:
    CString Describe() const override { return "out of memory"; }
};
