#include "tests/support/OtherUser.h"

#include <grp.h>
#include <unistd.h>

namespace tessel::test {

void GiveToOrdinaryUser(const std::filesystem::path& path) {
    if (::geteuid() == 0 && ::chown(path.c_str(), kOrdinaryUser, kOrdinaryUser) != 0) {
        // The child's refusal then comes from the missing ownership, which the test shows.
    }
}

bool BecomeOrdinaryUser() {
    if (::geteuid() != 0) return true;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) == 0 &&
           ::setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) == 0;
}

}  // namespace tessel::test
