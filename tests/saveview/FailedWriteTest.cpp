// Writes that fail keep the previous file: a stream that does not pack, and a file-size limit
// that stops the write half way. The script goes on past the line either way.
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

}  // namespace
}  // namespace tessel::test
