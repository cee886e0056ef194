#include "platform/core/FileRead.h"

#include <algorithm>

#include "platform/core/File.h"
#include "platform/core/Paths.h"

namespace {

// Up to nMax bytes; with bWhole a file longer than that is not read.
FileRead ReadBytes(const char* enginePath, size_t nMax, bool bWhole) {
    FileRead out;
    CFile file;
    if (!file.Open(enginePath, CFile::modeRead | CFile::shareDenyNone, &out.error)) {
        out.status = PathAbsent(enginePath) ? FileReadStatus::absent : FileReadStatus::unreadable;
        return out;
    }
    size_t got = 0;
    try {
        // The length may be behind a file that grows: what is there is read, up to the limit, and
        // a whole read looks one byte past it.
        const long long length = file.GetLength();
        if (bWhole && (length < 0 || static_cast<unsigned long long>(length) > nMax)) {
            out.status = FileReadStatus::tooLarge;
            return out;
        }
        const size_t limit = bWhole ? nMax + 1 : nMax;
        std::vector<BYTE>& bytes = out.bytes;
        bytes.resize(length >= 0 && static_cast<unsigned long long>(length) < limit ? static_cast<size_t>(length) + 1 : limit);
        while (got < bytes.size()) {
            const UINT n = file.Read(bytes.data() + got, static_cast<UINT>(std::min<size_t>(bytes.size() - got, 1u << 30)));
            if (n == 0) break;
            got += n;
        }
    } catch (const CFileException& e) {
        out.bytes.clear();
        out.error = e;
        out.status = FileReadStatus::unreadable;
        return out;
    }
    out.bytes.resize(got);
    if (bWhole && got > nMax) {
        out.bytes.clear();
        out.status = FileReadStatus::tooLarge;
        return out;
    }
    out.status = FileReadStatus::read;
    return out;
}

}  // namespace

FileRead ReadFileStart(const char* enginePath, size_t nMax) { return ReadBytes(enginePath, nMax, false); }

FileRead ReadWholeFile(const char* enginePath, size_t nMax) { return ReadBytes(enginePath, nMax, true); }
