// When the display goes the engine ends at once, and the files that live only while it runs go
// with it: a save being written and the backlog (a file listed as the backlog lists its own).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/AtomicFile.h"
#include "platform/core/TemporaryFiles.h"
#include "platform/ui/DisplayLoss.h"
#include "tests/support/TempDir.h"

namespace tessel::test {
namespace {

TEST(DisplayLoss, EndsWithStatusOneAndRemovesTheTemporaryFiles) {
    TempDir dir;
    const std::string save = dir.write("1.sav", "old");
    const std::string backlog = dir.write("rbtmp", "entries");
    EXPECT_EXIT(
        {
            CAtomicFile file;
            if (!file.OpenNative(save)) std::_Exit(2);
            file.Write("new", 3);
            ListTemporaryFile(backlog);
            EndProcessForLostDisplay();
        },
        ::testing::ExitedWithCode(1), "the connection to the display was lost");
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"1.sav"});
    EXPECT_EQ(readFileText(save), "old");
}

}  // namespace
}  // namespace tessel::test
