#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/File.h"
#include "platform/core/FileIdentity.h"
#include "platform/core/FileTime.h"
#include "tests/support/TempDir.h"

namespace {

using tessel::test::TempDir;

// A copy that takes another file's size and times is still told apart from it, and a file
// replaced by a rename is a new file even with the old times.
TEST(FileIdentity, TellsCopiesAndReplacementsApart) {
    TempDir dir;
    const std::string a = dir.write("a.sav", "same bytes"), b = dir.write("b.sav", "SAME BYTES");
    EXPECT_FALSE(GetFileIdentity((dir.path() / "missing.sav").c_str()).bExists);
    EXPECT_FALSE(GetFileIdentity(dir.path().c_str()).bExists);  // a folder is no file
    // What stands there without being a file is still told apart from nothing.
    std::filesystem::create_symlink(dir.file("gone"), dir.file("nowhere.sav"));
    EXPECT_FALSE(GetFileIdentity(dir.file("nowhere.sav").c_str()).bExists);
    EXPECT_NE(GetFileIdentity(dir.file("nowhere.sav").c_str()), FileIdentity{});
    EXPECT_NE(GetFileIdentity(dir.path().c_str()), FileIdentity{});
    EXPECT_EQ(GetFileIdentity((dir.path() / "missing.sav").c_str()), FileIdentity{});

    FILETIME stamp = FileTimeFromUInt64(127049799001234567ull);
    ASSERT_TRUE(SetFileTime(a.c_str(), &stamp));
    ASSERT_TRUE(SetFileTime(b.c_str(), &stamp));
    const FileIdentity ia = GetFileIdentity(a.c_str()), ib = GetFileIdentity(b.c_str());
    ASSERT_TRUE(ia.bExists);
    EXPECT_EQ(ia.nSize, 10);
    EXPECT_EQ(ia.nWriteNs, ib.nWriteNs);
    EXPECT_NE(ia, ib);
    EXPECT_EQ(GetFileIdentity(a.c_str()), ia);

    std::filesystem::rename(b, a);
    ASSERT_TRUE(SetFileTime(a.c_str(), &stamp));
    EXPECT_NE(GetFileIdentity(a.c_str()), ia);
}

}  // namespace
