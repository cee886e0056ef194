#include "save/SaveFolder.h"

#include <climits>
#include <filesystem>
#include <string>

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

// ".<slot>.sav.tmp<digits>", the name CAtomicFile gives the temporary file of "<slot>.sav".
bool IsSaveTemporary(const std::string& name) {
    constexpr std::string_view kMiddle = ".sav.tmp";
    if (name.size() < 2 || name[0] != '.') return false;
    const size_t middle = name.find(kMiddle);
    if (middle == std::string::npos) return false;
    const std::string_view slot = std::string_view(name).substr(1, middle - 1);
    return AllDigits(slot) && AllDigits(std::string_view(name).substr(middle + kMiddle.size()));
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
    if (native.empty() || native == "0" || native == "..") return false;
    return native.find_first_of("/\\") == std::string::npos;
}

std::optional<std::vector<BYTE>> ReadFileStart(const char* enginePath, size_t nMax) {
    CFile file;
    if (!file.Open(enginePath, CFile::modeRead | CFile::shareDenyNone)) return std::nullopt;
    std::vector<BYTE> bytes;
    size_t got = 0;
    try {
        // The length may be behind a file that grows: what is there is read, up to nMax.
        const long long length = file.GetLength();
        bytes.resize(length >= 0 && static_cast<unsigned long long>(length) < nMax ? static_cast<size_t>(length) + 1 : nMax);
        while (got < bytes.size()) {
            const UINT n = file.Read(bytes.data() + got, static_cast<UINT>(std::min<size_t>(bytes.size() - got, 1u << 30)));
            if (n == 0) break;
            got += n;
        }
    } catch (const CException&) {
        return std::nullopt;
    }
    bytes.resize(got);
    return bytes;
}

WholeFile ReadWholeFile(const char* enginePath, size_t nMax) {
    WholeFile out;
    CFileStatus status;
    if (!CFile::GetStatus(enginePath, status) || (status.m_attribute & CFileStatus::directory)) return out;
    if (status.m_size < 0 || static_cast<unsigned long long>(status.m_size) > nMax) {
        out.bOpened = true;
        out.bTooLarge = true;
        return out;
    }
    // One byte past its length (and the limit), in case the file grew since it was examined.
    const size_t length = static_cast<size_t>(status.m_size);
    std::optional<std::vector<BYTE>> bytes = ReadFileStart(enginePath, (length < nMax ? length : nMax) + 1);
    if (!bytes) return out;
    out.bOpened = true;
    if (bytes->size() > nMax) {
        out.bTooLarge = true;
        return out;
    }
    out.bytes = std::move(*bytes);
    return out;
}

void RemoveLeftoverSaveTemporaries(const CString& strSaveDir) {
    std::error_code ec;
    const std::filesystem::path folder(ToNativePath(strSaveDir));
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsSaveTemporary(name) && it->is_regular_file(ec)) std::filesystem::remove(it->path(), ec);
    }
}
