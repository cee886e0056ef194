// save_copy, save_exists, save_delete and sysfile; the system file at start-up.
#include <sys/stat.h>

#include "tests/saveview/SaveViewFixture.h"

#include "platform/core/File.h"
#include "platform/core/FileTime.h"
#include "save/SaveMessages.h"
#include "save/SlotMessages.h"
#include "save/SystemSaveFile.h"
#include "tests/saveview/UnreadableFiles.h"

namespace tessel::test {
namespace {

FILETIME LastWrite(const std::string& path) {
    CFileStatus st;
    EXPECT_TRUE(CFile::GetStatus(path.c_str(), st)) << path;
    return st.m_mtime;
}

TEST_F(SaveViewTest, CopyTakesTheBytesAndTimesAndRewritesTheSystemFile) {
    Start();
    Exec("let \"X\" 2\nsave 2\nlet \"X\" 5\nsave 5");
    const FILETIME old = FileTimeFromUInt64(127049799001234567ull);
    ASSERT_TRUE(SetFileTime(Slot(2).c_str(), &old));
    chmod(Slot(2).c_str(), 0444);
    v->m_scene.m_seenNames.push_back("bg480");  // seen since the last write of 0.sav
    v->m_script.m_vars.SetVal("R", 6);
    Exec("save_copy 5 2");
    EXPECT_EQ(Bytes(Slot(5)), Bytes(Slot(2)));
    EXPECT_EQ(FileTimeToUInt64(LastWrite(Slot(5))), FileTimeToUInt64(old));
    struct stat st;
    ASSERT_EQ(stat(Slot(5).c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);  // the times are copied, not the read-only attribute
    EXPECT_EQ(Var("R"), 6);
    const std::vector<unsigned char> system = Bytes(SaveFile("0.sav"));
    EXPECT_EQ(*ReadSystemSaveList(system.data(), system.size()), std::vector<CString>{"bg480"});
    EXPECT_TRUE(Boxes().empty());

    // The other way round, and onto a slot that had no file.
    Exec("save_copy 2 5\nsave_copy 9 5");
    EXPECT_EQ(Bytes(Slot(9)), Bytes(Slot(2)));
}

TEST_F(SaveViewTest, CopyFromNothingOrFromAnotherFile) {
    Start();
    Exec("save 1");
    dir.write("save/3.sav", "not a save\n");
    v->m_script.m_vars.SetVal("R", 6);
    Exec("save_copy 2 7");
    EXPECT_EQ(Var("R"), 1);
    EXPECT_FALSE(Exists(Slot(2)));
    Exec("save_copy 2 3");
    EXPECT_EQ(Var("R"), 2);
    EXPECT_EQ(Boxes(), std::vector<CString>{kMsgBadSaveFormat});
    EXPECT_FALSE(Exists(Slot(2)));
    // A source below 1 has no file; a target below 1 is never written.
    const std::vector<unsigned char> system = Bytes(SaveFile("0.sav"));
    Exec("save_copy 1 0");
    EXPECT_EQ(Var("R"), 1);
    Exec("save_copy 0 1\nsave_copy -1 1");
    EXPECT_EQ(Bytes(SaveFile("0.sav")), system);
    EXPECT_FALSE(Exists(SaveFile("-1.sav")));
}

TEST_F(SaveViewTest, ExistsAsAnythingStandsThere) {
    Start();
    Exec("save 3");
    Exec("save_exists 3");
    EXPECT_EQ(Var("R"), 1);
    Exec("save_exists 4");
    EXPECT_EQ(Var("R"), 0);
    Exec("save_exists 0");  // the system file is no slot
    EXPECT_EQ(Var("R"), 0);
    std::filesystem::create_directories(Slot(6));  // there, though no load reads it
    Exec("save_exists 6");
    EXPECT_EQ(Var("R"), 1);
}

// The argument's text, as written and not evaluated, names the file; nothing outside the save
// folder and never the system file.
TEST_F(SaveViewTest, DeleteTakesTheTextAsWritten) {
    for (const char* name : {"save/7.sav", "save/07.sav", "save/A.sav", "save/表.sav", "save/sub/7.sav", "outside.sav"})
        dir.write(name, "x");
    Start();
    ASSERT_TRUE(Exists(SaveFile("0.sav")));
    v->m_script.m_vars.SetVal("A", 7);
    Exec("save_delete ../outside\nsave_delete 0\nsave_delete sub/7\nsave_delete sub\\7\nsave_delete \"7\"");
    for (const char* name : {"save/7.sav", "save/sub/7.sav", "outside.sav", "save/0.sav"})
        EXPECT_TRUE(Exists((dir.path() / name).string())) << name;
    Exec("save_delete A");  // the letter, not the variable's 7
    EXPECT_FALSE(Exists(SaveFile("A.sav")));
    EXPECT_TRUE(Exists(Slot(7)));
    Exec("save_delete 07");
    EXPECT_FALSE(Exists(SaveFile("07.sav")));
    EXPECT_TRUE(Exists(Slot(7)));
    Exec("save_delete 表");  // its trail byte is 0x5C, no separator
    EXPECT_FALSE(Exists(SaveFile("表.sav")));
    Exec("save_delete 7");
    EXPECT_FALSE(Exists(Slot(7)));
    const int pc = v->m_script.m_nPC;
    Do("save_delete 7");  // nothing to delete: no message, the next line
    EXPECT_EQ(v->m_script.m_nPC, pc + 1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SaveViewTest, SysfileWritesAndReadsT) {
    Start();
    v->m_script.m_vars.SetVal("T", 1230);
    v->m_scene.m_seenNames = {"bg480", "girla", "bg480"};
    Exec("sysfile 1");
    const std::vector<unsigned char> system = Bytes(SaveFile("0.sav"));
    ASSERT_EQ(system.size(), kSystemSaveBytes);
    EXPECT_EQ(StoredSystemT(system.data(), system.size()), 1230);
    EXPECT_EQ(*ReadSystemSaveList(system.data(), system.size()), (std::vector<CString>{"bg480", "girla"}));
    v->m_script.m_vars.SetVal("T", 5);
    Exec("sysfile 0");
    EXPECT_EQ(Var("T"), 1230);
    // Read as decimal text, never evaluated: "T" and "x1" are 0, "1x" is 1.
    v->m_script.m_vars.SetVal("T", 9);
    Exec("sysfile T");
    EXPECT_EQ(Var("T"), 1230);
    v->m_script.m_vars.SetVal("T", 9);
    Exec("sysfile 1x");
    EXPECT_EQ(StoredSystemT(Bytes(SaveFile("0.sav")).data(), kSystemSaveBytes), 9);

    // Every load takes T from the system file, whatever the game held.
    Exec("save 1\nlet \"T\" 44\nsysfile 1\nlet \"T\" 3");
    Exec("load 1");
    EXPECT_EQ(Var("T"), 44);
    std::filesystem::remove(SaveFile("0.sav"));
    Exec("load 1");
    EXPECT_EQ(Var("T"), 0);
    v->m_script.m_vars.SetVal("T", 8);
    Exec("sysfile 0");
    EXPECT_EQ(Var("T"), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SaveViewTest, StartUpCreatesTheSystemFileOrReadsItsNamesButNotItsT) {
    Start();
    const std::vector<unsigned char> made = Bytes(SaveFile("0.sav"));
    ASSERT_EQ(made.size(), kSystemSaveBytes);
    EXPECT_TRUE(ReadSystemSaveList(made.data(), made.size())->empty());
    app->ExitInstance();
    app.reset();
    platform.reset();

    const std::vector<BYTE> record = *BuildSystemSave({"bg480", "boya"}, 1230);
    dir.write("save/0.sav", std::vector<unsigned char>(record.begin(), record.end()));
    dir.write("save/.3.sav.tmp4711", "left by a killed write");
    dir.write("save/.0.sav.tmp12", "left by a killed write");
    Start();
    EXPECT_EQ(v->m_scene.m_seenNames, (std::vector<CString>{"bg480", "boya"}));
    EXPECT_EQ(Var("T"), 0);
    EXPECT_FALSE(Exists(SaveFile(".3.sav.tmp4711")));
    EXPECT_FALSE(Exists(SaveFile(".0.sav.tmp12")));
    EXPECT_EQ(Bytes(SaveFile("0.sav")), std::vector<unsigned char>(record.begin(), record.end()));
}

TEST_F(SaveViewTest, BrokenSystemFileAtStartUpLeavesTheListEmptyAndTheFileAlone) {
    dir.write("save/0.sav", std::string(100, 'x'));
    Start();
    EXPECT_EQ(Boxes(), std::vector<CString>{kMsgUncompressFailed});
    EXPECT_TRUE(v->m_scene.m_seenNames.empty());
    EXPECT_EQ(Bytes(SaveFile("0.sav")).size(), 100u);
}

// A system file that is there but cannot be read is told at start-up and by every command that
// reads or writes it, and never written over: the list starts empty and its T reads as 0, as
// without the file. Once it reads, the next write takes its names in before this run's, and its T
// in place of the one this run built on that 0.
TEST_F(SaveViewTest, AnUnreadableSystemFileIsToldAndKeptUntilItReads) {
    const std::string system = SaveFile("0.sav");
    std::filesystem::create_directories(dir.path() / "save");
    const UnreadableKind& nowhere = kUnreadableKinds[0];
    nowhere.make(system);
    const CString box = ReadFailedBox(system, nowhere.cause);
    Start();
    EXPECT_EQ(Boxes(), std::vector<CString>{box});
    EXPECT_TRUE(v->m_scene.m_seenNames.empty());
    v->m_scene.m_seenNames = {"bg480"};
    v->m_script.m_vars.SetVal("T", 7);
    Exec("sysfile 1\nsave 1\nsysfile 0");
    EXPECT_EQ(Var("T"), 0);
    Exec("load 1\nsave_copy 2 1");  // the loaded game's T was 7
    EXPECT_EQ(Var("T"), 0);
    EXPECT_EQ(Boxes(), std::vector<CString>(5, box));
    EXPECT_TRUE(Exists(Slot(2)));
    EXPECT_TRUE(std::filesystem::is_symlink(system));
    EXPECT_FALSE(Exists(system));

    const std::vector<BYTE> record = *BuildSystemSave({"a", "b", "c"}, 5);
    std::filesystem::remove(system);
    dir.write("save/0.sav", std::vector<unsigned char>(record.begin(), record.end()));
    platform->headless->Boxes.clear();
    Exec("let \"T\" T+1");
    v->m_scene.m_seenNames = {"b", "bg480"};
    Exec("sysfile 1");
    EXPECT_TRUE(Boxes().empty());
    const std::vector<CString> all{"a", "b", "c", "bg480"};
    std::vector<unsigned char> written = Bytes(system);
    EXPECT_EQ(ReadSystemSaveList(written.data(), written.size()), all);
    EXPECT_EQ(StoredSystemT(written.data(), written.size()), 5);
    EXPECT_EQ(Var("T"), 5);
    EXPECT_EQ(v->m_scene.m_seenNames, all);

    // Read once, T is the run's own again: the next write keeps what the script made of it.
    Exec("sysfile 0");
    EXPECT_EQ(Var("T"), 5);
    Exec("let \"T\" T+1\nsysfile 1");
    written = Bytes(system);
    EXPECT_EQ(StoredSystemT(written.data(), written.size()), 6);
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace tessel::test
