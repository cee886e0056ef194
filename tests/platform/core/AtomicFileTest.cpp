#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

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

// The names in the folders "here" and "there", links not followed.
std::vector<std::string> allEntries(const TempDir& dir) {
    std::vector<std::string> names;
    for (const char* folder : {"here", "there"})
        for (auto& e : std::filesystem::directory_iterator(dir.path() / folder))
            names.push_back(std::string(folder) + "/" + e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A link where the file goes: refused for the saves, and left with what it leads to; followed for
// the settings, through every link, so that the file at its end is replaced in its own folder.
TEST(CAtomicFile, ALinkInTheTargetsPlaceIsRefusedOrFollowedToItsEnd) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        LinkInPlace links;
        std::function<void(const TempDir&)> make;  // the link "here/0.sav"
        int error;                                 // 0: written through to "there/file"
    };
    const Case cases[] = {
        {"refused, to a file", LinkInPlace::refused,
         [](const TempDir& d) { fs::create_symlink("../there/file", d.file("here/0.sav")); }, kFileErrorLinkInPlace},
        {"refused, to nowhere", LinkInPlace::refused,
         [](const TempDir& d) { fs::create_symlink("../there/gone", d.file("here/0.sav")); }, kFileErrorLinkInPlace},
        {"followed through two links", LinkInPlace::followed,
         [](const TempDir& d) {
             fs::create_symlink(d.file("there/file"), d.file("here/middle"));
             fs::create_symlink("middle", d.file("here/0.sav"));
         },
         0},
        {"followed, to nowhere", LinkInPlace::followed,
         [](const TempDir& d) { fs::create_symlink("../there/gone", d.file("here/0.sav")); }, ENOENT},
        {"followed, in a loop", LinkInPlace::followed,
         [](const TempDir& d) { fs::create_symlink("0.sav", d.file("here/0.sav")); }, ELOOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directories(dir.path() / "here");
        const std::string file = dir.write("there/file", "old");
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        c.make(dir);
        const std::vector<std::string> before = allEntries(dir);
        const fs::path link = dir.path() / "here/0.sav";
        const fs::path text = fs::read_symlink(link);
        try {
            WriteNativeFileAtomic(link.string(), "new", 3, c.links);
            EXPECT_EQ(c.error, 0);
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_lOsError, c.error);
            EXPECT_EQ(e.m_strFileName, CString(link.c_str()));
        }
        EXPECT_EQ(allEntries(dir), before);
        EXPECT_EQ(fs::read_symlink(link), text);
        EXPECT_EQ(readFileText(file), c.error ? "old" : "new");
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
}

// A link put in the file's place while the new file is written is not replaced by the rename.
TEST(CAtomicFile, ALinkThatSlipsInBeforeTheRenameIsRefused) {
    TempDir dir;
    const std::string path = dir.write("1.sav", "old"), other = dir.write("other", "the player's");
    CAtomicFile f;
    ASSERT_TRUE(f.OpenNative(path));
    f.Write("new", 3);
    std::filesystem::remove(path);
    std::filesystem::create_symlink(other, path);
    try {
        f.Commit();
        FAIL() << "replaced the link";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_lOsError, kFileErrorLinkInPlace);
    }
    EXPECT_EQ(std::filesystem::read_symlink(path), other);
    EXPECT_EQ(readFileText(other), "the player's");
    EXPECT_EQ(entries(dir), 2u);
}

}  // namespace
