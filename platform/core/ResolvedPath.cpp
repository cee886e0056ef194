/*
 * Resolves a path part by part from a stack of names still to be looked at, and compares two
 * resolved paths to tell whether one lies within the other. A link's text goes onto the same
 * stack, ahead of the parts after it, so links within links need no recursion.
 */
#include "platform/core/ResolvedPath.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// As many links as the system follows on one path before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

// Puts the parts of path before those still to be looked at: the next part is the last element.
void pushParts(const std::string& path, std::vector<std::string>& pending) {
    // Walks from the end so that the first part is popped first: "a//b" pushes "b", then "a", and
    // drops the empty part between the slashes.
    size_t end = path.size();
    while (end > 0) {
        const size_t slash = path.rfind('/', end - 1);
        const size_t start = slash == std::string::npos ? 0 : slash + 1;
        if (end > start) pending.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        end = slash;
    }
}

std::optional<std::string> linkText(const std::string& link) {
    std::string text(PATH_MAX, '\0');
    const ssize_t n = ::readlink(link.c_str(), text.data(), text.size());
    if (n < 0) return std::nullopt;
    // readlink cuts a long text without an error, so a full buffer may hold only part of it. The
    // call succeeded, so errno is set by hand.
    if (static_cast<size_t>(n) >= text.size()) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    text.resize(static_cast<size_t>(n));
    return text;
}

}  // namespace

std::optional<ResolvedPath> ResolveEveryLink(const std::string& nativePath) {
    std::vector<std::string> pending;
    pushParts(nativePath, pending);
    if (nativePath.empty() || nativePath[0] != '/') {
        char here[PATH_MAX];
        if (!::getcwd(here, sizeof here)) return std::nullopt;
        // Pushed after the path's own parts, the current folder's parts are popped before them.
        pushParts(here, pending);
    }
    ResolvedPath out;  // the root is the empty path until a part is added
    out.bExists = true;
    int links = 0;
    while (!pending.empty()) {
        const std::string part = std::move(pending.back());
        pending.pop_back();
        if (part == ".") continue;
        if (part == "..") {
            // Links in out.path are already followed, so cutting the last part gives the real
            // parent: "/a/b" becomes "/a", and the root stays the root.
            out.path.erase(out.path.empty() ? 0 : out.path.rfind('/'));
            continue;
        }
        std::string next = out.path + "/" + part;
        if (next.size() >= PATH_MAX) {
            errno = ENAMETOOLONG;
            return std::nullopt;
        }
        struct stat st;
        // Below a missing part nothing exists: what follows is taken as named.
        if (out.bExists && ::lstat(next.c_str(), &st) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) return std::nullopt;
            out.bExists = false;
        } else if (out.bExists && S_ISLNK(st.st_mode)) {
            if (++links > kMaxLinks) {
                errno = ELOOP;
                return std::nullopt;
            }
            const std::optional<std::string> text = linkText(next);
            if (!text) return std::nullopt;
            // An absolute text starts again from the root. A relative one goes on from the link's
            // folder, as out.path has not taken the link's name: "/a/l" leading to "../b" gives
            // "/b".
            if (!text->empty() && (*text)[0] == '/') out.path.clear();
            pushParts(*text, pending);
            continue;
        }
        out.path = std::move(next);
    }
    if (out.path.empty()) out.path.push_back('/');
    return out;
}

bool LeadsInsideFolder(const std::string& nativePath, const std::string& nativeFolder) {
    const std::optional<ResolvedPath> inner = ResolveEveryLink(nativePath), outer = ResolveEveryLink(nativeFolder);
    if (!inner || !outer) return false;
    if (outer->path == "/" || inner->path == outer->path) return true;
    // The "/" after the prefix keeps "/data2" from counting as inside "/data".
    return inner->path.size() > outer->path.size() && inner->path.compare(0, outer->path.size(), outer->path) == 0 &&
           inner->path[outer->path.size()] == '/';
}
