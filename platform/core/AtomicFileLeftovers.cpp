/*
 * Walks one folder, without descending, and deletes the plain files whose names parse as temporary
 * names of a target the caller's predicate accepts.
 */
#include "platform/core/AtomicFileLeftovers.h"

#include <filesystem>

namespace {

// The target's name in a temporary name, empty when the name is of no temporary file.
std::string_view TargetOf(std::string_view name) {
    constexpr std::string_view kTmp = ".tmp";
    const size_t tmp = name.rfind(kTmp);
    // The last ".tmp" counts, so ".a.tmp1.tmp22" yields "a.tmp1"; ".tmp5" has no target and yields
    // nothing.
    if (name.size() < 2 || name[0] != '.' || tmp == std::string_view::npos || tmp < 2) return {};
    const std::string_view number = name.substr(tmp + kTmp.size());
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return {};
    return name.substr(1, tmp - 1);
}

}  // namespace

void RemoveLeftoverTemporaries(const std::string& folder, const std::function<bool(std::string_view target)>& isTarget) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string_view target = TargetOf(name);
        // A failed removal does not end the walk, because increment sets ec afresh before the loop
        // tests it.
        if (!target.empty() && isTarget(target) && it->symlink_status(ec).type() == std::filesystem::file_type::regular)
            std::filesystem::remove(it->path(), ec);
    }
}
