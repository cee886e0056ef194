/*
 * Unless the effective user is root, both functions change nothing and report success.
 */
#include "tests/support/OtherUser.h"

#include <grp.h>
#include <unistd.h>

namespace tessel::test {

bool GiveToOrdinaryUser(const std::filesystem::path& path) {
    if (::geteuid() != 0) return true;
    // A link itself changes owner, not its target, and a link to a folder isn't walked.
    bool given = ::lchown(path.c_str(), kOrdinaryUser, kOrdinaryUser) == 0;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path)))
        for (const auto& e : std::filesystem::recursive_directory_iterator(path))
            given = ::lchown(e.path().c_str(), kOrdinaryUser, kOrdinaryUser) == 0 && given;
    return given;
}

bool BecomeOrdinaryUser() {
    if (::geteuid() != 0) return true;
    // Groups go first: without root they could no longer be changed.
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) == 0 &&
           ::setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) == 0;
}

}  // namespace tessel::test
