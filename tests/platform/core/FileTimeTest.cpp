/*
 * Checks the conversions between timespec and FILETIME, and then the calls that read and set the
 * times of files. A FILETIME holds a 64-bit count of 100 ns ticks in two 32-bit words, so the
 * tests compare it as one number as well as by its words. The file tests set a known stamp first
 * and expect exactly that stamp back, so the result does not hang on the clock.
 */
#include <gtest/gtest.h>

#include "platform/core/File.h"
#include "platform/core/FileTime.h"
#include "tests/support/TempDir.h"

namespace {

using tessel::test::TempDir;

TEST(FileTime, CountsHundredNanosecondsSince1601) {
    struct Case { timespec ts; std::uint64_t ticks; };
    // Ticks are (seconds + 11644473600) * 10000000 + nanoseconds / 100. For the second case that
    // is 12704979900 * 10000000 + 1234567.
    const Case cases[] = {
        {{0, 0}, 116444736000000000ull},                      // 1970-01-01
        {{1060506300, 123456789}, 127049799001234567ull},     // 2003-08-10 09:05 UTC, ns cut to 100 ns
        {{-11644473600, 0}, 0},                               // 1601-01-01
        {{-11644473601, 0}, 0},                               // before 1601: clamped
    };
    for (const auto& c : cases) {
        FILETIME ft = FileTimeFromTimespec(c.ts);
        EXPECT_EQ(FileTimeToUInt64(ft), c.ticks) << c.ts.tv_sec;
        EXPECT_EQ(ft.dwHighDateTime, static_cast<DWORD>(c.ticks >> 32));
    }
    timespec back = TimespecFromFileTime(FileTimeFromUInt64(127049799001234567ull));
    EXPECT_EQ(back.tv_sec, 1060506300);
    // The last two digits of 123456789 ns were lost in the cut to ticks.
    EXPECT_EQ(back.tv_nsec, 123456700);

    FILETIME early = FileTimeFromUInt64(0x00000001FFFFFFFFull), late = FileTimeFromUInt64(0x0000000200000000ull);
    EXPECT_EQ(CompareFileTime(&early, &late), -1);  // the high word decides first
    EXPECT_EQ(CompareFileTime(&late, &early), 1);
    EXPECT_EQ(CompareFileTime(&late, &late), 0);
}

TEST(FileTime, ReadAndSetOnFiles) {
    TempDir dir;
    std::string path = dir.write("Script.acd", "x");
    FILETIME stamp = FileTimeFromUInt64(127049799001234567ull);
    ASSERT_TRUE(SetFileTime(path.c_str(), &stamp));
    FILETIME got{};
    // The name differs from the written one in case only, so the lookup has to ignore case.
    ASSERT_TRUE(GetFileTime((dir.path().string() + "/SCRIPT.ACD").c_str(), &got));
    EXPECT_EQ(got, stamp);

    // The value 42 is a marker: a failed read must leave the caller's variable as it was.
    FILETIME untouched = FileTimeFromUInt64(42);
    EXPECT_FALSE(GetFileTime(dir.file("missing").c_str(), &untouched));
    EXPECT_EQ(FileTimeToUInt64(untouched), 42u);
    EXPECT_FALSE(SetFileTime(dir.file("missing").c_str(), &stamp));
}

TEST(FileTime, StatusCarriesTimesFromOneFileToAnother) {
    TempDir dir;
    std::string source = dir.write("2.sav", "abcd");
    std::string target = dir.write("5.sav", "abcd");
    FILETIME stamp = FileTimeFromUInt64(127049799000000000ull);
    ASSERT_TRUE(SetFileTime(source.c_str(), &stamp));

    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(source.c_str(), status));
    EXPECT_EQ(status.m_size, 4);
    EXPECT_EQ(status.m_mtime, stamp);
    EXPECT_EQ(status.m_attribute & CFileStatus::readOnly, 0);
    CFile::SetStatus(target.c_str(), status);
    FILETIME got{};
    ASSERT_TRUE(GetFileTime(target.c_str(), &got));
    EXPECT_EQ(got, stamp);

    // The same time must come from an open file as from its path.
    CFile open(target.c_str(), CFile::modeRead);
    CFileStatus openStatus;
    ASSERT_TRUE(open.GetStatus(openStatus));
    EXPECT_EQ(openStatus.m_mtime, stamp);
    // For a missing file, asking for the status returns false but setting it throws.
    EXPECT_FALSE(CFile::GetStatus(dir.file("missing").c_str(), status));
    EXPECT_THROW(CFile::SetStatus(dir.file("missing").c_str(), status), CFileException);
}

}  // namespace
