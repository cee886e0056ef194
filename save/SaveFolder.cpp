#include "save/SaveFolder.h"

#include <climits>
#include <string>

#include "platform/core/AtomicFileLeftovers.h"
#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"

namespace {

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// "<slot>.sav", a slot save's file or the system file.
bool IsSaveFileName(std::string_view name) {
    constexpr std::string_view kSav = ".sav";
    return name.ends_with(kSav) && AllDigits(name.substr(0, name.size() - kSav.size()));
}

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

std::optional<int> CanonicalSlot(const CString& strText) {
    const std::string& s = strText.str();
    if (!AllDigits(s) || s[0] == '0' || s.size() > 10) return std::nullopt;
    const long long n = std::stoll(s);
    if (n > INT_MAX) return std::nullopt;
    return static_cast<int>(n);
}

bool NamesDeletableSlotFile(const CString& strText) {
    // Judged on the name the file system gets, where a Shift-JIS trail byte 0x5C is no separator.
    const std::string native = Cp932ToUtf8(strText.str());
    if (native.empty() || native == "0" || native == ".." || !ReachesFileSystemWhole(strText)) return false;
    return native.find_first_of("/\\") == std::string::npos;
}

FileRead ReadFileStart(const char* enginePath, size_t nMax) { return ReadBytes(enginePath, nMax, false); }

FileRead ReadWholeFile(const char* enginePath, size_t nMax) { return ReadBytes(enginePath, nMax, true); }

void RemoveLeftoverSaveTemporaries(const CString& strSaveDir) {
    RemoveLeftoverTemporaries(ToNativePath(strSaveDir), IsSaveFileName);
}
