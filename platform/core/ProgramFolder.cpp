/*
 * Both lookups end in asFolder, which closes a native path with "/" before it becomes an engine
 * path.
 */
#include "platform/core/ProgramFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Paths.h"

namespace {

CString asFolder(std::string native) {
    // An empty path becomes "./", since a lone "/" would name the root.
    if (native.empty()) native.push_back('.');
    if (native.back() != '/') native.push_back('/');
    return FromNativePath(native);
}

std::string currentFolder() {
    std::error_code ec;
    auto here = std::filesystem::current_path(ec);
    return ec ? std::string(".") : here.string();
}

}  // namespace

CString GetModuleFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return asFolder(currentFolder());
    return asFolder(exe.parent_path().string());
}

CString GetGameFolder(int argc, const char* const* argv) {
    if (argc != 2 || !argv || !argv[1] || !*argv[1]) return GetModuleFolder();
    std::filesystem::path folder(argv[1]);
    if (folder.is_relative()) folder = std::filesystem::path(currentFolder()) / folder;
    // Normalizing works on the text alone: "/a/b/../c" gives "/a/c/", even where b is a link.
    return asFolder(folder.lexically_normal().string());
}
