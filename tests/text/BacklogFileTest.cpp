// The backlog file: the bytes it holds (read back by a reader written here), the hand-over to
// the viewer, and what happens when it cannot be created or reopened.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/core/Paths.h"
#include "tests/support/SecondEndingSignal.h"
#include "tests/support/TempDir.h"
#include "tests/text/TextTestSupport.h"
#include "platform/core/TemporaryFiles.h"
#include "text/BacklogFile.h"

namespace {

using tessel::test::ExpectASecondSignalInAnotherThreadWhileMaking;
using tessel::test::ReadArchiveStrings;
using tessel::test::TempDir;

CString PathIn(const TempDir& dir) { return FromNativePath(dir.file(kBacklogFileName)); }

// A backlog created in a fresh folder.
class Backlog : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(backlog.Create(PathIn(dir))); }
    std::vector<std::string> FileStrings() const { return ReadArchiveStrings(tessel::test::readFileBytes(dir.file(kBacklogFileName))); }

    TempDir dir;
    CBacklog backlog;
};

TEST_F(Backlog, EntriesAreArchiveStringsOfEveryLengthForm) {
    const std::vector<size_t> lengths = {0, 254, 255, 65533, 65534, 70000};
    std::vector<CString> entries;
    for (size_t n : lengths) entries.emplace_back(std::string(n, static_cast<char>('a' + n % 26)));
    backlog.Append(entries);
    backlog.AppendLineBreak();
    EXPECT_EQ(backlog.m_nBacklogCount, 7);
    backlog.CloseForViewer();

    const auto bytes = tessel::test::readFileBytes(dir.file(kBacklogFileName));
    // Length prefixes of 1, 1, 3, 3, 7, 7 and 1 bytes.
    EXPECT_EQ(bytes.size(), (1 + 0) + (1 + 254) + (3 + 255) + (3 + 65533) + (7 + 65534) + (7 + 70000) + (1 + 2u));
    const auto strings = ReadArchiveStrings(bytes);
    ASSERT_EQ(strings.size(), 7u);
    for (size_t i = 0; i < lengths.size(); ++i) EXPECT_EQ(strings[i], entries[i].str()) << lengths[i];
    EXPECT_EQ(strings[6], "\r\n");
}

TEST_F(Backlog, TheViewerGetsTheLastFiveHundredAndWritingGoesOnAfterIt) {
    for (int i = 1; i <= 600; ++i) backlog.Append({CString::Formatted("[%d]", i)});
    const CBacklog::HandOver handOver = backlog.CloseForViewer();
    EXPECT_FALSE(backlog.IsOn());
    EXPECT_EQ(handOver.nCount, 600);
    CString text;
    ASSERT_TRUE(ReadBacklogText(handOver.strPath, handOver.nCount, text));
    EXPECT_TRUE(text.str().starts_with("[101][102]"));
    EXPECT_TRUE(text.str().ends_with("[599][600]"));

    backlog.Reopen();
    ASSERT_TRUE(backlog.IsOn());
    backlog.Append({"next"});
    EXPECT_EQ(backlog.m_nBacklogCount, 601);
    const auto strings = FileStrings();
    ASSERT_EQ(strings.size(), 601u);
    EXPECT_EQ(strings.front(), "[1]");
    EXPECT_EQ(strings.back(), "next");

    // Created anew: empty and counting from 0.
    ASSERT_TRUE(backlog.Create(PathIn(dir)));
    EXPECT_EQ(backlog.m_nBacklogCount, 0);
    EXPECT_EQ(std::filesystem::file_size(dir.file(kBacklogFileName)), 0u);
    backlog.Delete();
    EXPECT_FALSE(std::filesystem::exists(dir.file(kBacklogFileName)));
}

// The file lives only while the game runs: an abrupt end removes it until Delete, and never a
// file of its name made afterwards.
TEST_F(Backlog, TheFileIsATemporaryFileOfTheRunUntilDeleted) {
    ASSERT_TRUE(backlog.Create(PathIn(dir)));
    RemoveTemporaryFiles();
    EXPECT_FALSE(std::filesystem::exists(dir.file(kBacklogFileName)));
    ASSERT_TRUE(backlog.Create(PathIn(dir)));
    backlog.Delete();
    dir.write(kBacklogFileName, "not the backlog's");
    RemoveTemporaryFiles();
    EXPECT_TRUE(std::filesystem::exists(dir.file(kBacklogFileName)));
}

// A second ending signal that lands in another thread while the file is made but not listed yet
// still removes it.
TEST(BacklogFile, ASecondSignalInAnotherThreadWhileTheFileIsMadeLeavesNoFile) {
    TempDir dir;
    ExpectASecondSignalInAnotherThreadWhileMaking(SIGTERM, [&] {
        CBacklog backlog;
        backlog.Create(PathIn(dir));
    });
    EXPECT_FALSE(std::filesystem::exists(dir.file(kBacklogFileName)));
}

TEST_F(Backlog, AFileShorterThanItsCountShowsWhatItHolds) {
    backlog.Append({"one", "two"});
    backlog.CloseForViewer();
    CString text;
    ASSERT_TRUE(ReadBacklogText(PathIn(dir), 9, text));
    EXPECT_EQ(text, "onetwo");
    // A string cut short ends the text before it.
    const auto bytes = tessel::test::readFileBytes(dir.file(kBacklogFileName));
    dir.write(kBacklogFileName, std::vector<unsigned char>(bytes.begin(), bytes.end() - 1));
    ASSERT_TRUE(ReadBacklogText(PathIn(dir), 2, text));
    EXPECT_EQ(text, "one");
    EXPECT_FALSE(ReadBacklogText(FromNativePath(dir.file("missing")), 2, text));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(Backlog, WithoutAFileTheBacklogIsOffAndWritingDoesNothing) {
    EXPECT_FALSE(backlog.Create(FromNativePath(dir.file("no/such/folder/rbtmp"))));
    EXPECT_FALSE(backlog.IsOn());
    backlog.Append({"lost"});
    EXPECT_EQ(backlog.m_nBacklogCount, 0);
    backlog.CloseForViewer();
    backlog.Reopen();
    EXPECT_FALSE(backlog.IsOn());
}

// A link planted under the file's name while the viewer has the file never redirects the
// writes: the file is made anew and the link's target stays as it was.
TEST_F(Backlog, ALinkInPlaceOfTheFileIsNeverFollowed) {
    const std::string target = dir.write("precious", std::string("keep"));
    backlog.Append({"a"});
    backlog.CloseForViewer();
    std::filesystem::remove(dir.file(kBacklogFileName));
    std::filesystem::create_symlink(target, dir.file(kBacklogFileName));
    backlog.Reopen();
    ASSERT_TRUE(backlog.IsOn());
    EXPECT_EQ(backlog.m_nBacklogCount, 0);
    backlog.Append({"b"});
    EXPECT_EQ(tessel::test::readFileText(target), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file(kBacklogFileName)));
    EXPECT_EQ(FileStrings(), (std::vector<std::string>{"b"}));

    // The same at creation: the link goes, its target stays.
    std::filesystem::remove(dir.file(kBacklogFileName));
    std::filesystem::create_symlink(target, dir.file(kBacklogFileName));
    ASSERT_TRUE(backlog.Create(PathIn(dir)));
    backlog.Append({"c"});
    EXPECT_EQ(tessel::test::readFileText(target), "keep");
}

// A reopened file that vanished meanwhile starts again at 0 entries.
TEST_F(Backlog, AFileGoneWhileTheViewerHadItIsCreatedAnew) {
    backlog.Append({"a", "b"});
    backlog.CloseForViewer();
    std::filesystem::remove(dir.file(kBacklogFileName));
    backlog.Reopen();
    ASSERT_TRUE(backlog.IsOn());
    EXPECT_EQ(backlog.m_nBacklogCount, 0);
}

// A write that fails (here: past the file-size limit) leaves file and count as they were.
TEST_F(Backlog, AFailedWriteLeavesFileAndCountAgreeing) {
    backlog.Append({"first"});
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    backlog.Append({CString(std::string(100, 'x'))});
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(backlog.m_nBacklogCount, 1);
    backlog.Append({"third"});
    EXPECT_EQ(backlog.m_nBacklogCount, 2);
    backlog.CloseForViewer();
    EXPECT_EQ(FileStrings(),
              (std::vector<std::string>{"first", "third"}));
}

}  // namespace
