/*
 * Pins down which texts name a save slot, which names may be deleted, which leftovers a cleanup
 * removes and how much of a file is read. The two name tests run tables of cases through a
 * function, while the other two work on real files in a TempDir. Deletion takes more names than
 * slot numbering does: 07 is no slot, yet its file can be deleted.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "save/SaveFolder.h"
#include "tests/support/TempDir.h"

namespace tessel::test {
namespace {

// A number has a single spelling, so two texts cannot mean the same slot: 7 is taken, 07 and +7
// are not. 2147483647 is the largest 32-bit int, and one more has to give no slot instead of
// wrapping round.
TEST(SaveFolder, SlotsAreCanonicalDecimalsFromOne) {
    struct Case {
        const char* text;
        std::optional<int> slot;
    } cases[] = {
        {"7", 7},          {"12", 12},         {"2147483647", 2147483647}, {"0", std::nullopt},
        {"07", std::nullopt}, {"-1", std::nullopt}, {"+7", std::nullopt},  {" 7", std::nullopt},
        {"7 ", std::nullopt}, {"A", std::nullopt},  {"", std::nullopt},    {"../7", std::nullopt},
        {"2147483648", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CanonicalSlot(c.text), c.slot) << c.text;
}

TEST(SaveFolder, DeletedNamesStayInTheFolderAndSpareTheSystemFile) {
    struct Case {
        // A CString built with a length keeps a NUL inside the text: precious.txt has 12
        // characters, so the 13 takes in the NUL, which a plain char pointer would lose.
        CString text;
        bool deletable;
    } cases[] = {
        {"7", true},      {"07", true},      {"A", true},       {"00", true},  {"\x95\x5C", true},  // its trail byte is 0x5C
        {"0", false},     {"", false},       {"..", false},     {"../7", false}, {"a/7", false},
        {"a\\7", false}, {"\\7", false},   {"/tmp/7", false},
        // The file system would stop at the NUL, before the ".sav" that follows.
        {CString("precious.txt\0", 13), false}, {CString("7\0", 2), false},
    };
    for (const Case& c : cases) EXPECT_EQ(NamesDeletableSlotFile(c.text), c.deletable) << c.text.str();
}

TEST(SaveFolder, LeftoverTemporariesOfSavesGoAndNothingElse) {
    TempDir dir;
    for (const char* name : {".1.sav.tmp123456", ".0.sav.tmp5", ".12.sav.tmp0"}) dir.write(std::string("save/") + name, "x");
    for (const char* name : {"1.sav", "0.sav", ".notes.tmp1", ".1.sav.tmpx", ".sav.tmp1", ".a.sav.tmp1", "1.sav.tmp1"})
        dir.write(std::string("save/") + name, "x");
    // A link of a leftover's name is no file of a write: it stays, and so does what it points to.
    std::filesystem::create_symlink(dir.write("outside", "x"), dir.path() / "save/.2.sav.tmp1");
    RemoveLeftoverSaveTemporaries(CString((dir.path().string() + "/save/").c_str()));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "save")) left.push_back(e.path().filename().string());
    // A directory_iterator gives its entries in no specified order, so they are sorted to match
    // the sorted list below.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".1.sav.tmpx", ".2.sav.tmp1", ".a.sav.tmp1", ".notes.tmp1", ".sav.tmp1", "0.sav",
                                              "1.sav", "1.sav.tmp1"}));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "outside"));
}

TEST(SaveFolder, ReadsAreBounded) {
    TempDir dir;
    const std::string path = dir.write("f", std::string(100, 'a'));
    EXPECT_EQ(ReadFileStart(path.c_str(), 10).bytes.size(), 10u);
    EXPECT_EQ(ReadFileStart(path.c_str(), 1000).bytes.size(), 100u);
    EXPECT_EQ(ReadFileStart((path + "x").c_str(), 10).status, FileReadStatus::absent);
    // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99. Too long a file is
    // refused here, where ReadFileStart cuts it short.
    EXPECT_EQ(ReadWholeFile(path.c_str(), 99).status, FileReadStatus::tooLarge);
    const FileRead whole = ReadWholeFile(path.c_str(), 100);
    EXPECT_EQ(whole.status, FileReadStatus::read);
    EXPECT_EQ(whole.bytes.size(), 100u);
    const FileRead folder = ReadWholeFile(dir.path().c_str(), 100);
    EXPECT_EQ(folder.status, FileReadStatus::unreadable);
    EXPECT_EQ(folder.error.m_lOsError, EISDIR);
}

}  // namespace
}  // namespace tessel::test
