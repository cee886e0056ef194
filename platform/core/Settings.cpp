#include "platform/core/Settings.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/AtomicFile.h"
#include "platform/core/AtomicFileLeftovers.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"

namespace {

// A settings file is a few hundred bytes; anything much larger is not one.
constexpr size_t kMaxFileSize = 64 * 1024;
constexpr size_t kMaxFileNameLength = 200;

bool absolute(const char* p) { return p && p[0] == '/'; }

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (absolute(home)) return home;
    std::vector<char> buf(16384);
    passwd pw;
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && absolute(found->pw_dir))
        return found->pw_dir;
    return std::string();
}

// Every byte outside [a-z0-9_-] of a lower-cased component becomes %XX, so no component can be
// "." or "..", hold a separator or collide with another one.
std::string encodeComponent(std::string_view lowered) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : lowered) {
        auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_' || b == '-') {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    return out;
}

bool validName(std::string_view name) {
    if (name.empty() || name.front() == '#' || name.front() == ' ' || name.back() == ' ') return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == '=') return false;
    return true;
}

bool sameName(std::string_view a, std::string_view b) { return MakeLowerDBCS(a) == MakeLowerDBCS(b); }

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A decimal number of at most 32 bits, nothing else.
std::optional<DWORD> parseValue(std::string_view s) {
    if (s.empty() || s.size() > 10) return std::nullopt;
    unsigned long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<DWORD>(v);
}

void setEntry(SettingValues& entries, std::string_view name, DWORD value) {
    for (auto& [n, v] : entries)
        if (sameName(n.str(), name)) {
            v = value;
            return;
        }
    entries.emplace_back(CString(name), value);
}

// The readable entries of a file (none without it). False, with the file and the cause in error,
// when something stands at the path that cannot be read: no permission, an I/O error, a link to
// nowhere, a folder, a FIFO or a device, or a file far too large for a settings file (none of which
// is read, or replaced by a write, either).
bool readEntries(const std::string& path, SettingValues& entries, CFileException& error) {
    entries.clear();
    CFile file;
    if (!file.OpenNative(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        struct stat st;
        return ::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
    }
    std::string text;
    char buf[4096];
    try {
        while (text.size() <= kMaxFileSize) {
            const UINT n = file.Read(buf, sizeof buf);
            if (n == 0) break;
            text.append(buf, n);
        }
    } catch (const CFileException& e) {
        error = e;
        return false;
    }
    if (text.size() > kMaxFileSize) {
        error = CFileException(CFileException::invalidFile, FromNativePath(path), kFileErrorTooLarge);
        return false;
    }
    entries = ParseSettingsText(text);
    return true;
}

// Makes the folder and those above it; the errno of the failure when one cannot be made or
// something else than a folder stands in its place (ENOTDIR), 0 when it is there.
int makeFolders(const std::string& folder) {
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '/') continue;
        std::string part = folder.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

bool refuse(CFileException* error, CFileException::Cause cause, const std::string& nativePath, int osError = 0) {
    if (error) *error = CFileException(cause, FromNativePath(nativePath), osError);
    return false;
}

}  // namespace

SettingValues ParseSettingsText(std::string_view text) {
    SettingValues entries;
    std::string_view rest(text);
    while (!rest.empty()) {
        size_t nl = rest.find('\n');
        std::string_view line = trim(rest.substr(0, nl));
        rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
        size_t eq = line.find('=');
        if (line.empty() || line.front() == '#' || eq == std::string_view::npos) continue;
        std::string_view name = trim(line.substr(0, eq));
        auto value = parseValue(trim(line.substr(eq + 1)));
        if (value && validName(name)) setEntry(entries, name, *value);
    }
    return entries;
}

std::string FormatSettingsText(const SettingValues& values) {
    std::string text = "# Tessel settings\n";
    for (const auto& [name, value] : values) text += name.str() + "=" + std::to_string(value) + "\n";
    return text;
}

std::string SettingsFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (absolute(config)) {
        base = config;
    } else {
        std::string home = homeFolder();
        if (home.empty()) return std::string();
        base = home + "/.config";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/tessel/";
}

std::string SettingsFilePath(const char* keyPath) {
    std::string folder = SettingsFolder();
    if (folder.empty() || !keyPath) return std::string();
    std::string lowered = MakeLowerDBCS(keyPath);
    std::string name;
    size_t i = 0;
    while (i <= lowered.size()) {
        // The key path is split at "\" and "/" that are whole characters, not trail bytes.
        size_t j = i;
        while (j < lowered.size() && lowered[j] != '\\' && lowered[j] != '/')
            j += IsDBCSLeadByte(static_cast<BYTE>(lowered[j])) && j + 1 < lowered.size() ? 2 : 1;
        if (j > i) {
            if (!name.empty()) name += '.';
            name += encodeComponent(std::string_view(lowered).substr(i, j - i));
        }
        i = j + 1;
    }
    if (name.empty() || name.size() > kMaxFileNameLength) return std::string();
    return folder + name + ".conf";
}

void RemoveLeftoverSettingsTemporaries(const char* keyPath) {
    const std::string path = SettingsFilePath(keyPath);
    if (path.empty()) return;
    const std::string folder = SettingsFolder();
    const std::string name = path.substr(folder.size());
    RemoveLeftoverTemporaries(folder, [&](std::string_view target) { return target == name; });
}

bool ReadSettings(const char* keyPath, SettingValues& values, CFileException* error) {
    values.clear();
    const std::string path = SettingsFilePath(keyPath);
    if (path.empty()) return true;
    CFileException cause(CFileException::none, FromNativePath(path));
    if (readEntries(path, values, cause)) return true;
    if (error) *error = cause;
    return false;
}

std::optional<DWORD> FindSetting(const SettingValues& values, const char* name) {
    if (!name) return std::nullopt;
    for (const auto& [n, v] : values)
        if (sameName(n.str(), name)) return v;
    return std::nullopt;
}

std::optional<DWORD> ReadSetting(const char* keyPath, const char* name) {
    SettingValues values;
    ReadSettings(keyPath, values);
    return FindSetting(values, name);
}

bool WriteSetting(const char* keyPath, const char* name, DWORD value, CFileException* error) {
    return WriteSettings(keyPath, {{CString(name), value}}, error);
}

bool WriteSettings(const char* keyPath, const SettingValues& values, CFileException* error) {
    std::string path = SettingsFilePath(keyPath);
    // Without a home there is no settings folder; the error names the key, as no file is known.
    if (path.empty()) return refuse(error, CFileException::fileNotFound, keyPath ? keyPath : "");
    for (const auto& [name, value] : values)
        if (!validName(name.str())) return refuse(error, CFileException::badPath, path);
    if (const int err = makeFolders(SettingsFolder()))
        return refuse(error, CFileException::OsErrorToException(err), path, err);
    // A file that cannot be read holds entries the write would lose: it is kept.
    SettingValues entries;
    CFileException cause(CFileException::none, FromNativePath(path));
    if (!readEntries(path, entries, cause)) {
        if (error) *error = cause;
        return false;
    }
    for (const auto& [name, value] : values) setEntry(entries, name.str(), value);
    std::string text = FormatSettingsText(entries);
    try {
        // The file is the user's own, a link in its place too (a dotfile kept elsewhere).
        WriteNativeFileAtomic(path, text.data(), text.size(), LinkInPlace::followed);
    } catch (const CFileException& e) {
        if (error) *error = e;
        return false;
    }
    return true;
}
