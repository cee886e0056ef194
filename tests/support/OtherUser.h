#pragma once
// Permissions do not bind the super-user: a test of a refused access runs the refused part in a
// child process (a death test) as an ordinary user instead.
#include <sys/types.h>

#include <filesystem>

namespace tessel::test {

// The user (and group) such a child becomes when the tests run as root.
inline constexpr uid_t kOrdinaryUser = 1234;

// Gives the file or folder, and all a folder holds, to the ordinary user when the tests run as
// root, so that the child reaches them as their owner; nothing otherwise. False when one could not
// be given.
bool GiveToOrdinaryUser(const std::filesystem::path& path);
// In the child: as root, becomes the ordinary user with no other groups; otherwise stays who it
// is. False when the switch fails.
bool BecomeOrdinaryUser();

}  // namespace tessel::test
