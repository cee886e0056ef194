#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Encoding.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/core/ProgramFolder.h"
#include "tests/support/TempDir.h"

namespace {

using tessel::test::TempDir;

// "ソフト" in Shift-JIS: the trail byte of its first character is 0x5C.
const char kSoftSjis[] = "\x83\x5C\x83\x74\x83\x67";
const char kSoftUtf8[] = "\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88";

TEST(Paths, LookupIgnoresCaseComponentByComponent) {
    TempDir dir;
    dir.write("Data/Sub/File.GPS", "x");
    dir.write(std::string("Save/") + kSoftUtf8 + ".Txt", "y");
    dir.write("Twice/FILE.TXT", "1");
    dir.write("Twice/File.txt", "2");
    const std::string root = dir.path().string();
    const CString base = FromNativePath(root);
    struct Case { const char* engine; std::string native; };
    const Case cases[] = {
        {"/data/SUB/file.gps", root + "/Data/Sub/File.GPS"},
        {"\\DATA\\sub\\FILE.gps", root + "/Data/Sub/File.GPS"},
        {"/save\\" "\x83\x5C\x83\x74\x83\x67" ".TXT", root + "/Save/" + kSoftUtf8 + ".Txt"},
        {"/DATA/new.bin", root + "/Data/new.bin"},             // a new file in an existing folder
        {"/NoSuch/DATA/x", root + "/NoSuch/DATA/x"},           // nothing below a missing folder
        {"/data//sub/", root + "/Data//Sub/"},
        {"/twice/file.TXT", root + "/Twice/FILE.TXT"},         // of two matches, the first in byte order
    };
    for (const auto& c : cases) EXPECT_EQ(ToNativePath((base + c.engine).c_str()), c.native) << c.engine;

    EXPECT_TRUE(FileExists(base + "\\DATA\\SUB\\FILE.GPS"));
    EXPECT_FALSE(FileExists(base + "/data/sub"));
    EXPECT_TRUE(DirectoryExists(base + "/data/SUB"));
    EXPECT_EQ(FromNativePath(root + "/" + kSoftUtf8), base + "/" + kSoftSjis);
}

// A game folder whose name has characters without a Shift-JIS form keeps them native: the files
// below it open, and only the engine's own names are matched and converted.
TEST(Paths, FoldersWithCharactersOutsideShiftJis) {
    const std::string names[] = {"caf\xC3\xA9", "\xC3\x9Cn\xC3\xAF" "code", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                                 "mixed \xE6\x97\xA5 \xC3\xA9 \xF0\x9F\x98\x80", "latin1 \xE9t\xE9"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string game = dir.path().string() + "/" + name;
        dir.write(name + "/aecfg", "settings");
        dir.write(name + "/Data/00", "archive");
        const char* argv[] = {"tessel", game.c_str()};
        const CString folder = GetGameFolder(2, argv);
        EXPECT_EQ(Cp932ToUtf8(folder.str()), game + "/");
        EXPECT_EQ(ToNativePath(folder + "aecfg"), game + "/aecfg");
        EXPECT_EQ(ToNativePath(folder + "DATA\\00"), game + "/Data/00");
        EXPECT_TRUE(FileExists(folder + "AECFG"));
        CFile file;
        ASSERT_TRUE(file.Open(folder + "aecfg", CFile::modeRead));
        char text[8] = {};
        EXPECT_EQ(file.Read(text, 8), 8u);
        EXPECT_EQ(std::string(text, 8), "settings");
    }
    // Characters that have a Shift-JIS form are the engine's: "日本語" is converted.
    EXPECT_EQ(FromNativePath("/g/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E/"), "/g/\x93\xfa\x96\x7b\x8c\xea/");
    // An escape stands only for a byte of 0x80 and above: none can make a separator or a dot.
    EXPECT_EQ(Cp932ToUtf8("a\xFF\xA3\xB0" "b"), "a\xEF\xBF\xBD\xEF\xBD\xA3\xEF\xBD\xB0" "b");
}

// Only where nothing stands is a path absent: a link to nowhere, a link loop and a folder are there.
TEST(Paths, AbsentOnlyWhereNothingStands) {
    TempDir dir;
    const std::string file = dir.write("Data/File", "x");
    std::filesystem::create_symlink(dir.file("gone"), dir.file("nowhere"));
    std::filesystem::create_symlink(dir.file("loop"), dir.file("loop"));
    struct Case { std::string path; bool absent; };
    const Case cases[] = {
        {dir.file("gone"), true},
        {dir.file("no/such"), true},
        {file + "/below", true},  // a file where a folder would be
        {dir.file("nowhere"), false},
        {dir.file("loop"), false},
        {dir.file("Data"), false},
        {file, false},
        {dir.file("DATA/file"), false},  // found without regard to case
    };
    for (const auto& c : cases) EXPECT_EQ(PathAbsent(FromNativePath(c.path)), c.absent) << c.path;
}

TEST(Paths, CreateAndDeleteThroughEnginePaths) {
    TempDir dir;
    dir.write("Save/keep.txt", "k");
    const CString base = FromNativePath(dir.path().string());
    EXPECT_TRUE(CreateDirectory(base + "/SAVE/" + kSoftSjis + "/"));
    EXPECT_TRUE(DirectoryExists(base + "/Save/" + kSoftSjis));
    EXPECT_TRUE(CreateDirectory(base + "/save"));  // already there
    EXPECT_FALSE(CreateDirectory(base + "/missing/deeper"));
    EXPECT_EQ(DeleteFileQuiet(base + "/SAVE/KEEP.TXT"), 0);
    EXPECT_FALSE(FileExists(base + "/save/keep.txt"));
    // Errors are ignored: a missing file, a folder.
    EXPECT_EQ(DeleteFileQuiet(base + "/save/keep.txt"), 0);
    EXPECT_EQ(DeleteFileQuiet(base + "/save"), 0);
    EXPECT_TRUE(DirectoryExists(base + "/save"));
}

TEST(Paths, JoinPutsOneSeparatorBetween) {
    struct Case { const char* a; const char* b; const char* joined; };
    const Case cases[] = {
        {"a", "b", "a/b"},
        {"a/", "b", "a/b"},
        {"a\\", "b", "a\\b"},
        {"a/", "\\b", "a/b"},
        {"", "b", "b"},
        {"\x83\x5C", "b", "\x83\x5C/b"},  // the trail byte 0x5C is no separator
    };
    for (const auto& c : cases) EXPECT_EQ(JoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

TEST(Paths, InsideTheFolderAsTheFileSystemSeesIt) {
    struct Case { CString path; bool inside; };
    const Case cases[] = {
        {"", true},
        {"sub\\name", true},
        {"a..b/..c", true},
        {"\x83\x5C..\x83\x5C", true},  // the trail byte 0x5C is no separator
        {"..", false},
        {"save/../..", false},
        {"..\\home", false},
        {"/tmp", false},
        {"C:save", false},
        // 0x2F and 0x3A are no trail bytes: after a lead byte they are a separator and a colon.
        {"\xFC/../x", false},
        {"\xFC:save", false},
        // The file system would stop at the NUL: at "..", or at a name other than the one checked.
        {CString("..\0", 3), false},
        {CString("a/..\0b", 6), false},
        {CString("opening\0", 8), false},
    };
    for (const auto& c : cases) EXPECT_EQ(StaysInsideFolder(c.path), c.inside) << c.path.str();
}

TEST(ProgramFolder, ExecutableFolderOrTheOneArgument) {
    CString exeFolder = GetModuleFolder();
    ASSERT_FALSE(exeFolder.IsEmpty());
    EXPECT_EQ(exeFolder[exeFolder.GetLength() - 1], '/');
    EXPECT_TRUE(FileExists(exeFolder + "test_platform_core"));

    const char* none[] = {"tessel"};
    const char* absolute[] = {"tessel", "/games/t"};
    const char* slash[] = {"tessel", "/games/t/"};
    const char* two[] = {"tessel", "/games/a", "/games/b"};
    const char* relative[] = {"tessel", "game/./x/.."};
    EXPECT_EQ(GetGameFolder(1, none), exeFolder);
    EXPECT_EQ(GetGameFolder(2, absolute), "/games/t/");
    EXPECT_EQ(GetGameFolder(2, slash), "/games/t/");
    EXPECT_EQ(GetGameFolder(3, two), exeFolder);
    CString rel = GetGameFolder(2, relative);
    EXPECT_EQ(rel.Left(1), "/");
    EXPECT_EQ(rel.Right(6), "/game/");
}

}  // namespace
