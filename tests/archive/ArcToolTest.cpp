// The archive tool: packing a folder, listing and extracting, and what it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArcFile.h"
#include "archive/ArcWriter.h"
#include "tests/support/TempDir.h"
#include "tools/arctool/ArcTool.h"

namespace fs = std::filesystem;
using tessel::test::readFileBytes;
using tessel::test::TempDir;

TEST(ArcTool, PackListExtractRoundTrip) {
    TempDir dir;
    const std::string japanese = "\xe7\x94\xbb\xe5\x83\x8f.gps";  // UTF-8 on disk
    dir.write("src/start.acd", std::string("script"));
    // Includes a zero byte and a backslash byte, which a packer treating the content as text could
    // change.
    dir.write("src/" + japanese, std::vector<unsigned char>{0, 1, 2, 0x5C});
    dir.write("src/empty.wav", std::string());
    std::ostringstream out, err;
    const std::string archive = dir.file("01");
    ASSERT_EQ(arctool::Pack(dir.file("src"), archive, err), 0) << err.str();

    // The engine finds entries by their Shift-JIS names ("画像.gps"; 0x5C is a trail byte here).
    CArcFile arc;
    ASSERT_TRUE(arc.Open(archive.c_str()));
    std::vector<BYTE> bytes;
    EXPECT_EQ(arc.ReadAlloc("\x89\xe6\x91\x9c.GPS", bytes, CArcFile::kMaxEntrySize), 4);
    EXPECT_EQ(arc.ReadAlloc("START.ACD", bytes, CArcFile::kMaxEntrySize), 6);

    ASSERT_EQ(arctool::List(archive, out, err), 0);
    // The columns are name, size and offset. "empty.wav" takes no room, so "start.acd" also starts
    // at 0 and the 4-byte image follows its 6 bytes. The names are listed in byte order and in
    // UTF-8 again, not in the archive's Shift-JIS.
    EXPECT_EQ(out.str(), "empty.wav\t0\t0\nstart.acd\t6\t0\n" + japanese + "\t4\t6\n");

    // Neither "out" nor "out/sub" exists yet; Extract has to create both.
    ASSERT_EQ(arctool::Extract(archive, dir.file("out/sub"), err), 0) << err.str();
    // The c_str() call gives all three items one type, without which the braced list would not
    // compile.
    for (const std::string name : {"start.acd", "empty.wav", japanese.c_str()})
        EXPECT_EQ(readFileBytes(dir.file("out/sub/" + name)), readFileBytes(dir.file("src/" + name))) << name;
}

TEST(ArcTool, PackRefuses) {
    struct Case {
        const char* title;
        std::vector<std::string> files;
    };
    // The long name has 31 bytes, one over the limit. The pair differing only in case needs a file
    // system that keeps both files apart; elsewhere the second would replace the first and nothing
    // would be left to refuse.
    const Case cases[] = {
        {"sub-folder", {"a.gps", "sub/b.gps"}},
        {"name over 30 bytes", {"abcdefghijklmnopqrstuvwxyz1.gps"}},
        {"names equal but for case", {"A.gps", "a.gps"}},
        {"name without a Shift-JIS form", {"\xf0\x9f\x98\x80.gps"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        for (const auto& f : c.files) dir.write("src/" + f, std::string("x"));
        std::ostringstream err;
        EXPECT_EQ(arctool::Pack(dir.file("src"), dir.file("00"), err), 1);
        EXPECT_FALSE(err.str().empty());
        // A refused pack must not leave an archive behind, not even a partial one.
        EXPECT_FALSE(fs::exists(dir.file("00")));
    }
    TempDir dir;
    std::ostringstream err;
    EXPECT_EQ(arctool::Pack(dir.file("missing"), dir.file("00"), err), 1);
}

// An archive path that names a folder: the archive cannot take its place, and pack says so.
TEST(ArcTool, PackOntoAFolderFails) {
    TempDir dir;
    dir.write("src/a.gps", std::string("a"));
    dir.write("00/kept.txt", std::string("kept"));
    std::ostringstream err;
    EXPECT_EQ(arctool::Pack(dir.file("src"), dir.file("00"), err), 1);
    EXPECT_EQ(err.str(), "tessel-arctool: cannot write " + dir.file("00") + ": it is a folder\n");
    EXPECT_EQ(readFileBytes(dir.file("00/kept.txt")), (std::vector<unsigned char>{'k', 'e', 'p', 't'}));
    // The iterator does not descend, so the two items are "src" and "00"; a leftover temporary
    // file beside them would be a third.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2) << "no temporary file is left";
}

TEST(ArcTool, ExtractKeepsInsideTheFolder) {
    TempDir dir;
    // Two names climb out with "..", two contain a separator of either kind, and the last pair is
    // equal but for case.
    std::vector<ArcWriteEntry> entries = {
        {"../evil", {1}}, {"a/b", {2}}, {"..", {3}}, {"ok.bin", {4}}, {"OK.BIN", {5}}, {"c\\d", {6}}};
    dir.write("00", BuildArchive(entries));
    std::ostringstream err;
    // The result is 1 because some entries were refused, but this does not keep the good entry
    // from being written.
    EXPECT_EQ(arctool::Extract(dir.file("00"), dir.file("out"), err), 1);
    std::vector<std::string> written;
    // Searches from the parent of the output folder, so a file that "../evil" placed beside "out"
    // would be seen too. The order of a directory walk is unspecified, hence the sort.
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) written.push_back(e.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"00", "ok.bin", "out"}));
    // The content 4 shows that the first of the two equal names was kept and "OK.BIN" did not
    // overwrite it.
    EXPECT_EQ(readFileBytes(dir.file("out/ok.bin")), std::vector<unsigned char>{4});
}

TEST(ArcTool, PackLeavesOutDotFilesUnlessAsked) {
    TempDir dir;
    dir.write("src/a.gps", std::string("a"));
    dir.write("src/.gitkeep", std::string());
    // A sub-folder normally makes Pack fail; this one is passed over because its name starts with
    // a dot.
    dir.write("src/.backup/a.gps", std::string("old"));
    std::ostringstream out, err;
    ASSERT_EQ(arctool::Pack(dir.file("src"), dir.file("00"), err), 0) << err.str();
    ASSERT_EQ(arctool::List(dir.file("00"), out, err), 0);
    EXPECT_EQ(out.str(), "a.gps\t1\t0\n");

    // Asked for, a dot file is packed; a dot folder is then a sub-folder like any other.
    fs::remove_all(dir.file("src/.backup"));
    // The strings are named because args keeps pointers into them; those of temporaries would
    // dangle by the time Main runs.
    const std::string src = dir.file("src"), archive = dir.file("01");
    const char* args[] = {"tessel-arctool", "pack", "--hidden", src.c_str(), archive.c_str()};
    ASSERT_EQ(arctool::Main(5, const_cast<char**>(args), out, err), 0) << err.str();
    // A fresh stream, since out still holds the first listing and the text is compared as a whole.
    std::ostringstream listed;
    ASSERT_EQ(arctool::List(archive, listed, err), 0);
    EXPECT_EQ(listed.str(), ".gitkeep\t0\t0\na.gps\t1\t0\n");
}

// A symbolic link already in the output folder is not written through.
TEST(ArcTool, ExtractDoesNotFollowALinkInItsPlace) {
    TempDir dir;
    dir.write("00", BuildArchive({{"a.bin", {1}}, {"b.bin", {2}}}));
    dir.write("outside", std::string("keep"));
    fs::create_directories(dir.file("out"));
    fs::create_symlink(dir.file("outside"), dir.file("out/b.bin"));
    std::ostringstream err;
    // The link makes the result 1, yet "a.bin" is still extracted.
    EXPECT_EQ(arctool::Extract(dir.file("00"), dir.file("out"), err), 1);
    EXPECT_NE(err.str().find("b.bin"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("symbolic link"), std::string::npos) << err.str();
    EXPECT_EQ(readFileBytes(dir.file("outside")), (std::vector<unsigned char>{'k', 'e', 'e', 'p'}));
    // The link is left as it was, neither followed nor replaced by a file.
    EXPECT_TRUE(fs::is_symlink(dir.file("out/b.bin")));
    EXPECT_EQ(readFileBytes(dir.file("out/a.bin")), std::vector<unsigned char>{1});
}

// list and extract say why an archive did not open.
TEST(ArcTool, SaysWhyAnArchiveDoesNotOpen) {
    TempDir dir;
    fs::create_directories(dir.file("folder"));
    // Both commands have to give the same message for the same cause.
    for (bool extract : {false, true}) {
        std::ostringstream out, err;
        const int rc = extract ? arctool::Extract(dir.file("folder"), dir.file("out"), err)
                               : arctool::List(dir.file("folder"), out, err);
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(err.str(), "tessel-arctool: cannot read " + dir.file("folder") + ": it is a folder\n");
    }
    std::ostringstream out, err;
    EXPECT_EQ(arctool::List(dir.file("missing"), out, err), 1);
    EXPECT_EQ(err.str(), "tessel-arctool: cannot read " + dir.file("missing") + ": No such file or directory\n");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. List must
    // find out the file type without such a wait, or the test would hang.
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // Each message is compared in full, so it needs a stream without the earlier ones.
    std::ostringstream errFifo;
    EXPECT_EQ(arctool::List(dir.file("fifo"), out, errFifo), 1);
    EXPECT_EQ(errFifo.str(), "tessel-arctool: cannot read " + dir.file("fifo") + ": not a regular file\n");
    // Root passes the permission check, so the file would open. The skip leaves the test at this
    // point, which is why the permission case comes last and the checks above still run.
    if (geteuid() == 0) GTEST_SKIP() << "a file cannot be made unreadable for root";
    dir.write("locked", std::string("x"));
    fs::permissions(dir.file("locked"), fs::perms::none);
    std::ostringstream err2;
    EXPECT_EQ(arctool::List(dir.file("locked"), out, err2), 1);
    EXPECT_EQ(err2.str(), "tessel-arctool: cannot read " + dir.file("locked") + ": Permission denied\n");
}

TEST(ArcTool, BadArchivesAndUsage) {
    TempDir dir;
    dir.write("bad", std::string("not an archive at all"));
    std::ostringstream out, err;
    EXPECT_EQ(arctool::List(dir.file("bad"), out, err), 1);
    EXPECT_NE(err.str().find("arc"), std::string::npos);
    EXPECT_EQ(arctool::List(dir.file("missing"), out, err), 1);
    EXPECT_EQ(arctool::Extract(dir.file("bad"), dir.file("out"), err), 1);

    const char* args[] = {"tessel-arctool", "unpack", "x"};
    // Wrong usage, here an unknown command, gives 2, while a command that ran and failed gives 1.
    EXPECT_EQ(arctool::Main(3, const_cast<char**>(args), out, err), 2);
}
