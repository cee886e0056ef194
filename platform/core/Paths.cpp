#include "platform/core/Paths.h"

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

// The entry of folder dir whose name equals name without regard to ASCII case, or name itself.
std::string matchComponent(const std::string& dir, const std::string& name) {
    std::string full = dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
    if (name == "." || name == ".." || exists(full)) return name;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return name;
    std::string found = name;
    while (dirent* e = ::readdir(d)) {
        if (equalNoCase(e->d_name, name)) { found = e->d_name; break; }
    }
    ::closedir(d);
    return found;
}

}  // namespace

std::string ToNativePath(const char* enginePath) {
    std::string p = Cp932ToUtf8(enginePath ? enginePath : "");
    for (auto& c : p)
        if (c == '\\') c = '/';
    if (p.empty() || exists(p)) return p;
    // Walk the components, matching each without regard to case.
    std::string out = p[0] == '/' ? "/" : "";
    size_t i = p[0] == '/' ? 1 : 0;
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string comp = p.substr(i, j - i);
        if (!comp.empty()) {
            std::string dir = out.empty() ? "" : (out == "/" ? "/" : out.substr(0, out.size() - (out.back() == '/' && out.size() > 1 ? 1 : 0)));
            comp = matchComponent(dir, comp);
            if (!out.empty() && out.back() != '/') out += '/';
            out += comp;
        }
        if (j < p.size() && (out.empty() || out.back() != '/')) out += '/';
        i = j + 1;
    }
    return out;
}

CString FromNativePath(const std::string& nativePath) { return CString(Utf8ToCp932(nativePath)); }

CString JoinPath(const CString& a, const CString& b) {
    if (a.IsEmpty()) return b;
    char last = a[a.GetLength() - 1];
    if (last == '/' || last == '\\') return a + b;
    return a + "/" + b;
}

bool FileExists(const char* enginePath) {
    struct stat st;
    return ::stat(ToNativePath(enginePath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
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

void DeleteFileQuiet(const char* enginePath) { ::unlink(ToNativePath(enginePath).c_str()); }
