#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/Archive.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/TemporaryFiles.h"
#include "tests/support/TempDir.h"

namespace {

using tessel::test::readFileBytes;
using tessel::test::readFileText;
using tessel::test::TempDir;

size_t entries(const TempDir& dir) {
    size_t n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++n;
    return n;
}

TEST(CAtomicFile, ReplacesOnlyOnCommit) {
    TempDir dir;
    std::string path = dir.write("1.sav", "old");
    {
        CAtomicFile f;
        ASSERT_TRUE(f.Open(path.c_str()));
        CArchive ar(&f, CArchive::store);
        ar.WriteString("SAV\n");
        ar.Close();
        EXPECT_EQ(readFileText(path), "old");  // untouched while the new file is written
        EXPECT_EQ(entries(dir), 2u);
        f.Commit();
    }
    EXPECT_EQ(readFileText(path), "SAV\n");
    EXPECT_EQ(entries(dir), 1u);

    {
        CAtomicFile f;
        ASSERT_TRUE(f.Open(path.c_str()));
        f.Write("half", 4);
        // destroyed without Commit, as after an exception
    }
    EXPECT_EQ(readFileText(path), "SAV\n");
    EXPECT_EQ(entries(dir), 1u);

    {
        CFile* f = new CAtomicFile;  // through the base class: Close finishes the replacement
        std::unique_ptr<CFile> owner(f);
        ASSERT_TRUE(f->Open((dir.path().string() + "/1.SAV").c_str(), CFile::modeCreate | CFile::modeWrite));
        f->Write("new", 3);
        f->Close();
    }
    EXPECT_EQ(readFileText(path), "new");  // the existing name, found without regard to case
    EXPECT_EQ(entries(dir), 1u);
}

TEST(CAtomicFile, FailuresLeaveTheOldFile) {
    TempDir dir;
    EXPECT_THROW(WriteFileAtomic(dir.file("missing/1.sav").c_str(), "x", 1), CFileException);

    // A folder where the file should go: the rename fails and nothing is left behind.
    dir.write("0.sav/inside", "keep");
    try {
        WriteFileAtomic(dir.file("0.sav").c_str(), "x", 1);
        FAIL() << "replaced a folder";
    } catch (const CFileException& e) {
        EXPECT_NE(e.m_cause, CFileException::none);
    }
    EXPECT_EQ(readFileText(dir.file("0.sav/inside")), "keep");
    EXPECT_EQ(entries(dir), 1u);

    WriteFileAtomic(dir.file("2.sav").c_str(), "data", 4);
    EXPECT_EQ(readFileText(dir.file("2.sav")), "data");
}

TEST(CAtomicFile, TheNewFileKeepsThePermissionsOfTheOldOne) {
    TempDir dir;
    const std::string path = dir.write("aecfg", "old");
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteNativeFileAtomic(path, "new", 3);
    EXPECT_EQ(readFileText(path), "new");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(CAtomicFile, ANameAsLongAsTheFolderTakesIsWritten) {
    TempDir dir;
    // 255 bytes, the common limit: the temporary name is cut to fit, at a character's start.
    const std::string name = std::string(252, 'n') + "\xE3\x81\x82";
    WriteNativeFileAtomic(dir.file(name), "new", 3);
    EXPECT_EQ(readFileText(dir.file(name)), "new");
    EXPECT_EQ(entries(dir), 1u);
}

TEST(CAtomicFile, TheNewFileKeepsTheOwnerOfTheOldOne) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    TempDir dir;
    const std::string path = dir.write("1.sav", "old");
    ASSERT_EQ(::chown(path.c_str(), 1234, 1234), 0);
    WriteFileAtomic(path.c_str(), "new", 3);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 1234u);
    EXPECT_EQ(readFileText(path), "new");
}

TEST(CAtomicFile, TheTemporaryFilesBeingWrittenCanBeRemovedAtOnce) {
    TempDir dir;
    const std::string path = dir.write("0.sav", "old");
    CAtomicFile f;
    ASSERT_TRUE(f.OpenNative(path));
    f.Write("new", 3);
    EXPECT_EQ(entries(dir), 2u);
    RemoveTemporaryFiles();  // as a tool's signal handler does
    EXPECT_EQ(entries(dir), 1u);
    EXPECT_THROW(f.Commit(), CFileException);
    EXPECT_EQ(readFileText(path), "old");
}

}  // namespace
