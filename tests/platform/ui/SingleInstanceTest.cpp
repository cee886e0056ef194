/*
 * Checks how copies of the program find each other through lock files in a folder. Several
 * CInstanceLock objects in one process stand for separate copies, and each holds its locks until
 * it is destroyed. The last test goes through the free functions instead, whose folder and lock
 * are process-wide and have to be reset at the end.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "platform/msg/Window.h"
#include "platform/ui/SingleInstance.h"
#include "tests/support/TempDir.h"

namespace tessel::test {
namespace {

TEST(SingleInstance, ASecondCopyEndsOnlyWhenTheFirstHasItsFrame) {
    TempDir dir;
    const std::string folder = dir.path().string();
    {
        // The enclosing block ends the life of these locks before afterExit looks.
        CInstanceLock first("game", folder);
        EXPECT_FALSE(first.AnotherRunning());

        CInstanceLock starting("game", folder);
        EXPECT_FALSE(starting.AnotherRunning());  // first has no frame yet: both run

        first.MarkFrame();
        CInstanceLock late("game", folder);
        EXPECT_TRUE(late.AnotherRunning());

        CInstanceLock otherProgram("other", folder);
        EXPECT_FALSE(otherProgram.AnotherRunning());
    }
    CInstanceLock afterExit("game", folder);  // the locks went with their holders
    EXPECT_FALSE(afterExit.AnotherRunning());
}

TEST(SingleInstance, NameCannotLeaveTheLockFolder) {
    TempDir dir;
    // Taken literally, this name would climb two levels above the folder, which is where the last
    // check looks.
    CInstanceLock lock("../../escape/x", dir.path().string());
    lock.AnotherRunning();
    lock.MarkFrame();
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().filename().string().find('/'), std::string::npos);
        ++files;
    }
    EXPECT_EQ(files, 2);
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path().parent_path() / "escape"));
}

// Another user's files in a shared folder, held locked, do not keep the game from starting.
TEST(SingleInstance, LockFilesOfAnotherOwnerAreIgnored) {
    TempDir dir;
    // Must match the names CInstanceLock builds, or the test would pass without meeting the
    // foreign files.
    const std::string base = dir.path().string() + "/tessel-" + std::to_string(::getuid()) + "-game";
    std::vector<int> held;
    for (const char* suffix : {".lock", ".frame"}) {
        const int fd = ::open((base + suffix).c_str(), O_RDWR | O_CREAT, 0666);
        ASSERT_GE(fd, 0);
        // Giving a file away needs privileges, so an ordinary user skips the test, after closing
        // what was opened.
        if (::fchown(fd, ::getuid() + 1, static_cast<gid_t>(-1)) != 0) {
            ::close(fd);
            for (int h : held) ::close(h);
            GTEST_SKIP() << "cannot give a file to another user here";
        }
        ::flock(fd, LOCK_SH);
        held.push_back(fd);
    }
    CInstanceLock mine("game", dir.path().string());
    EXPECT_FALSE(mine.AnotherRunning());
    for (int h : held) ::close(h);
}

TEST(SingleInstance, MarkingTheFrameSetsItsProperty) {
    TempDir dir;
    SetInstanceLockFolder(dir.path().string());
    CWnd frame;
    ASSERT_TRUE(frame.CreateWnd(nullptr, "f", RECT{}));
    // Asked before marking, as a starting program does; only after the mark does a second lock see
    // this copy.
    EXPECT_FALSE(AnotherInstanceRunning("prop"));
    MarkInstanceFrame(frame, "prop");
    EXPECT_EQ(frame.GetProp("prop"), 1);
    CInstanceLock second("prop", dir.path().string());
    EXPECT_TRUE(second.AnotherRunning());
    ReleaseInstanceLock();
    SetInstanceLockFolder("");
    EXPECT_FALSE(ExecutableBaseName().empty());
    EXPECT_EQ(ExecutableBaseName().find('/'), std::string::npos);
}

}  // namespace
}  // namespace tessel::test
