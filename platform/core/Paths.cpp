#include "platform/core/Paths.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Encoding.h"

namespace {

bool exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

bool equalNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The name under which folder prefix (empty, or ending in "/") holds name: name itself when it
// exists, else the entry equal to it without regard to ASCII case (the first in byte order when
// several are), else an empty string.
std::string matchComponent(const std::string& prefix, const std::string& name) {
    if (name == "." || name == ".." || exists(prefix + name)) return name;
    DIR* d = ::opendir(prefix.empty() ? "." : prefix.c_str());
    if (!d) return std::string();
    std::string found;
    while (dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        if (equalNoCase(entry, name) && (found.empty() || entry < found)) found = std::move(entry);
    }
    ::closedir(d);
    return found;
}

// True when the last character (not the trail byte of a double-byte one) is "/" or "\".
bool endsWithSeparator(const CString& s) {
    const BYTE* b = s.bytes();
    int n = s.GetLength();
    int i = 0, last = -1;
    while (i < n) {
        last = i;
        i += IsDBCSLeadByte(b[i]) && i + 1 < n ? 2 : 1;
    }
    return last == n - 1 && (b[last] == '/' || b[last] == '\\');
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool ReachesFileSystemWhole(const CString& name) { return name.str().find('\0') == std::string::npos; }

bool StaysInsideFolder(const CString& name) {
    if (!ReachesFileSystemWhole(name)) return false;
    // Judged on the path the file system gets: a byte that is no valid Shift-JIS trail byte (a
    // lead byte before "/" or ":") is no part of a character there.
    const std::string native = Cp932ToUtf8(name.str());
    if (native.empty()) return true;
    if (isSeparator(native[0]) || native.find(':') != std::string::npos) return false;
    size_t start = 0;
    for (size_t i = 0; i <= native.size(); ++i) {
        if (i < native.size() && !isSeparator(native[i])) continue;
        if (native.compare(start, i - start, "..") == 0) return false;
        start = i + 1;
    }
    return true;
}

std::string ToNativePath(const char* enginePath) {
    // Converted first, so that the trail byte 0x5C of a Shift-JIS character is not a separator.
    std::string p = Cp932ToUtf8(enginePath ? enginePath : "");
    for (auto& c : p)
        if (c == '\\') c = '/';
    if (p.empty() || exists(p)) return p;
    std::string out;
    size_t i = 0;
    if (p[0] == '/') {
        out = "/";
        i = 1;
    }
    bool missing = false;  // below a missing folder nothing can match
    while (i < p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string comp = p.substr(i, j - i);
        if (!comp.empty()) {
            std::string match = missing ? std::string() : matchComponent(out, comp);
            if (match.empty()) {
                missing = true;
                match = comp;
            }
            out += match;
        }
        if (j < p.size()) out += '/';
        i = j + 1;
    }
    return out;
}

CString FromNativePath(const std::string& nativePath) { return CString(NativeToEngine(nativePath)); }

CString JoinPath(const CString& a, const CString& b) {
    if (a.IsEmpty()) return b;
    int skip = 0;
    while (skip < b.GetLength() && (b[skip] == '/' || b[skip] == '\\')) ++skip;
    CString rest = skip ? b.Mid(skip) : b;
    return endsWithSeparator(a) ? a + rest : a + "/" + rest;
}

bool FileExists(const char* enginePath) {
    struct stat st;
    return ::stat(ToNativePath(enginePath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathAbsent(const char* enginePath) {
    struct stat st;
    return ::lstat(ToNativePath(enginePath).c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool DirectoryExists(const char* enginePath) {
    struct stat st;
    return ::stat(ToNativePath(enginePath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

BOOL CreateDirectory(const char* enginePath) {
    std::string p = ToNativePath(enginePath);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (::mkdir(p.c_str(), 0755) == 0) return TRUE;
    return DirectoryExists(enginePath) ? TRUE : FALSE;
}

int DeleteFileQuiet(const char* enginePath) {
    ::unlink(ToNativePath(enginePath).c_str());
    return 0;
}
