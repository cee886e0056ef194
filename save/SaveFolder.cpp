#include "save/SaveFolder.h"

#include <climits>
#include <string>

#include "platform/core/AtomicFileLeftovers.h"
#include "platform/core/Encoding.h"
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

void RemoveLeftoverSaveTemporaries(const CString& strSaveDir) {
    RemoveLeftoverTemporaries(ToNativePath(strSaveDir), IsSaveFileName);
}
