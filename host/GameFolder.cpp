/*
 * Chooses the game folder: the first argument if it is not empty, otherwise the program's own
 * folder. Either result ends in a separator and is converted to an engine path.
 */
#include "host/GameFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Paths.h"

namespace {

CString withSeparator(const std::string& native) {
    // An empty path becomes "./", which also keeps back() valid.
    std::string folder = native.empty() ? std::string(".") : native;
    if (folder.back() != '/') folder.push_back('/');
    return FromNativePath(folder);
}

}  // namespace

CString ProgramFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without the link, the current directory serves instead.
    if (ec) return withSeparator(std::filesystem::current_path(ec).string());
    return withSeparator(exe.parent_path().string());
}

CString GameFolderFromArgs(int argc, const char* const* argv) {
    if (argc >= 2 && argv[1] && *argv[1]) {
        std::error_code ec;
        auto abs = std::filesystem::absolute(argv[1], ec);
        return withSeparator(ec ? std::string(argv[1]) : abs.lexically_normal().string());
    }
    return ProgramFolder();
}
