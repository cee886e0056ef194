// Writes that fail keep the previous file: a stream that does not pack, a file-size limit that
// stops the write half way, a link in the file's place and a save folder that leads elsewhere.
// The script goes on past the line either way.
#include <signal.h>
#include <sys/resource.h>
#include <zlib.h>

#include <filesystem>

#include "tests/saveview/SaveViewFixture.h"

#include "save/SaveMessages.h"
#include "platform/core/Paths.h"

// zlib's compress, failing while g_bFailCompress is set (the test links with --wrap=compress).
namespace {
bool g_bFailCompress = false;
}
extern "C" int __real_compress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen);
extern "C" int __wrap_compress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen) {
    return g_bFailCompress ? Z_MEM_ERROR : __real_compress(dest, destLen, source, sourceLen);
}

namespace tessel::test {
namespace {

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SaveViewTest, AStreamThatDoesNotPackKeepsThePreviousFiles) {
    Start();
    Exec("let \"X\" 1\nsave 1");
    const std::vector<unsigned char> slot = Bytes(Slot(1)), system = Bytes(SaveFile("0.sav"));
    g_bFailCompress = true;
    const int pc = v->m_script.m_nPC;
    Do("let \"X\" 2\nsave 1");
    v->m_scene.m_seenNames.push_back("bg480");
    Do("sysfile 1");
    g_bFailCompress = false;
    EXPECT_EQ(Boxes(), (std::vector<CString>{kMsgCompressFailed, kMsgCompressFailed}));
    EXPECT_EQ(v->m_script.m_nPC, pc + 3);
    EXPECT_EQ(Bytes(Slot(1)), slot);
    EXPECT_EQ(Bytes(SaveFile("0.sav")), system);
    EXPECT_EQ(FilesIn(dir.path() / "save"), (std::vector<std::string>{"0.sav", "1.sav"}));
}

// A file-size limit stands for a full disk: the write fails half way, the message names the file
// and the cause, and the old file, the folder and the script's advance are as if nothing had happened.
TEST_F(SaveViewTest, AWriteThatFailsHalfWayKeepsThePreviousFile) {
    Start();
    Exec("let \"X\" 1\nsave 1");
    const std::vector<unsigned char> slot = Bytes(Slot(1));
    ASSERT_GT(slot.size(), 2000u);
    v->m_script.m_vars.DeclareArray("big", 1 << 16);  // a stream too large to pack small
    for (int i = 0; i < (1 << 16); i += 7) v->m_script.m_vars.SetVal(CString::Formatted("big[%d]", i), i % 65536);

    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = 2000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const int pc = v->m_script.m_nPC;
    Do("save 1");
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);

    const CString file = FromNativePath(Slot(1));
    EXPECT_EQ(Boxes(), std::vector<CString>{CString(kMsgWriteFailed) + file + "\n\n" + kMsgWriteFailedDiskFull});
    EXPECT_EQ(v->m_script.m_nPC, pc + 1);
    EXPECT_EQ(Bytes(Slot(1)), slot);
    EXPECT_EQ(FilesIn(dir.path() / "save"), (std::vector<std::string>{"0.sav", "1.sav"}));
}

// A save is never written through a link, nor is the link replaced: the failed write names the
// file and says that a link stands there, and the link and what it leads to stay as they were.
TEST_F(SaveViewTest, ALinkInASavesPlaceIsNeitherWrittenThroughNorReplaced) {
    namespace fs = std::filesystem;
    TempDir outside;
    const std::string player = outside.write("1.sav", "the player's own file");
    struct Case {
        const char* line;
        const char* file;    // the save folder's file the line writes
        std::string target;  // where its link leads
    };
    const Case cases[] = {
        {"save 1", "1.sav", player},
        {"save 1", "1.sav", outside.file("gone.sav")},
        {"save_copy 3 2", "3.sav", player},
        {"sysfile 1", "0.sav", player},
    };
    Start();
    Exec("save 2");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " over a link to " + c.target);
        const std::string file = SaveFile(c.file);
        fs::remove(file);
        fs::create_symlink(c.target, file);
        platform->headless->Boxes.clear();
        const int pc = v->m_script.m_nPC;
        Do(c.line);
        EXPECT_EQ(v->m_script.m_nPC, pc + 1);
        EXPECT_EQ(Boxes(), std::vector<CString>{CString(kMsgWriteFailed) + FromNativePath(file) + "\n\n" + kMsgWriteFailedLink});
        EXPECT_EQ(fs::read_symlink(file), c.target);
        EXPECT_EQ(readFileText(player), "the player's own file");
        EXPECT_EQ(FilesIn(outside.path()), std::vector<std::string>{"1.sav"});
        for (const std::string& name : FilesIn(dir.path() / "save")) EXPECT_FALSE(name.starts_with(".")) << name;
        fs::remove(file);
    }
}

// The save folder lay inside the game folder at start-up; replaced by a link to elsewhere since,
// it takes no save, nor a deletion: each write says that the save folder lies outside.
TEST_F(SaveViewTest, ASaveFolderSwappedForALinkOutsideTakesNothing) {
    namespace fs = std::filesystem;
    Start();
    Exec("save 5");
    TempDir outside;
    outside.write("1.sav", "the player's own file");
    fs::copy_file(Slot(5), outside.path() / "5.sav");  // a save of another game
    const std::vector<unsigned char> other = Bytes(outside.file("5.sav"));
    fs::rename(dir.path() / "save", dir.path() / "checked");
    fs::create_symlink(outside.path(), dir.path() / "save");
    v->m_scene.m_seenNames.push_back("bg480");
    Do("save 1\nsave 2\nsysfile 1\nsave_delete 1\nsave_copy 3 5");
    auto box = [&](const char* name) {
        return CString(kMsgWriteFailed) + FromNativePath(SaveFile(name)) + "\n\n" + kMsgWriteFailedOutside;
    };
    EXPECT_EQ(Boxes(), (std::vector<CString>{box("1.sav"), box("2.sav"), box("0.sav"), box("3.sav")}));
    EXPECT_EQ(FilesIn(outside.path()), (std::vector<std::string>{"1.sav", "5.sav"}));
    EXPECT_EQ(readFileText(outside.file("1.sav")), "the player's own file");
    EXPECT_EQ(Bytes(outside.file("5.sav")), other);
}

}  // namespace
}  // namespace tessel::test
