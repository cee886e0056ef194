// The start-up load: archive "01" written by the archive tool's writer, the start script found by
// its lower-cased name, and the loads that leave nothing to run.
#include "archive/ArcWriter.h"
#include "script/AcdFormat.h"
#include "script/AcdText.h"
#include "script/Opcodes.h"
#include "tests/script/runloop/RunLoopFixture.h"

namespace tessel::test {
namespace {

ArcWriteEntry Entry(const char* name, const char* text) {
    return ArcWriteEntry{name, AssembleAcdOrThrow(text)};
}

TEST_F(ScriptRun, ArchiveFromTheArchiveWriterLoadsAndRunsTheStartScript) {
    const std::vector<BYTE> archive = BuildArchive({
        Entry("Sub.acd", "label \"s\"\nlet \"B\" 2\n14\n"),
        Entry("AUTORUN.ACD", "let \"A\" 1\njmp \"s\"\n"),
        Entry("system.acd", "14\n"),
    });
    StartWithArchive(&archive);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(view->m_script.m_scripts.m_nScriptCount, 3);
    EXPECT_EQ(view->m_script.m_scripts.m_nAutorunScript, 1);
    EXPECT_EQ(view->m_script.m_scripts.m_nSystemScript, 2);
    EXPECT_EQ(view->m_script.m_scripts[1].m_strName, "autorun");
    EXPECT_EQ(view->m_script.m_scripts.m_strScriptFiles[0], "sub.acd");
    ASSERT_TRUE(Halted());
    EXPECT_EQ(Var("A"), 1);
    EXPECT_EQ(Var("B"), 2);
    EXPECT_EQ(view->m_script.m_nCurScript, 0);
    EXPECT_EQ(view->m_script.m_nPC, 2);
}

// A start script whose line count promises more lines than its bytes hold still runs the lines
// that were read.
TEST_F(ScriptRun, AStartScriptWithAnOverstatedCountRunsItsReadLines) {
    std::vector<BYTE> script = AssembleAcdOrThrow(std::string("let \"A\" 1\n") + kHalt);
    const DWORD stated = 1000;
    for (int i = 0; i < 4; ++i) script[kAcdHeaderSize + i] = static_cast<BYTE>(stated >> (8 * i)) ^ kAcdScrambleByte;
    const std::vector<BYTE> archive = BuildArchive({ArcWriteEntry{"autorun.acd", script}});
    StartWithArchive(&archive);
    EXPECT_EQ(Boxes(), std::vector<CString>{Sjis("autorun.acdの読み込み中にエラーが発生しました")});
    ASSERT_GE(view->m_script.m_scripts[0].m_nLines, 1);
    EXPECT_EQ(view->m_script.m_scripts[0].m_pLines[0].m_nOpcode, OP_LET);
    ASSERT_TRUE(Halted());
    EXPECT_EQ(Var("A"), 1);
    EXPECT_EQ(view->m_script.m_nPC, 1);
}

struct NothingRunsCase {
    const char* name;
    bool hasArchive;
    std::vector<std::pair<const char*, const char*>> entries;
    std::vector<const char*> boxes;
    bool startScript;  // there is one, only without lines
};

const NothingRunsCase kNothingRuns[] = {
    {"NoArchive", false, {}, {"ACDファイルがありません"}, false},
    {"NoStartScript", true, {{"other.acd", "let \"A\" 1\n"}}, {"autorun.acdの読み込み中にエラーが発生しました"}, false},
    {"EmptyStartScript", true, {{"autorun.acd", ""}}, {}, true},
};

class NothingRuns : public ScriptRun, public ::testing::WithParamInterface<NothingRunsCase> {};

TEST_P(NothingRuns, AtStartUp) {
    const NothingRunsCase& c = GetParam();
    std::vector<ArcWriteEntry> entries;
    for (auto& [name, text] : c.entries) entries.push_back(Entry(name, text));
    const std::vector<BYTE> archive = BuildArchive(entries);
    StartWithArchive(c.hasArchive ? &archive : nullptr);
    std::vector<CString> expected;
    for (const char* b : c.boxes) expected.push_back(Sjis(b));
    EXPECT_EQ(Boxes(), expected);
    // Without a start script a later resume finds nothing to run either.
    if (!c.startScript) RunScript(*view);
    EXPECT_FALSE(view->m_script.m_bRunning);
    EXPECT_EQ(Boxes(), expected);
    EXPECT_EQ(g_nGameState, GS_RUN);
    EXPECT_EQ(Var("A"), 0);
    EXPECT_TRUE(platform->headless->HasMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Loads, NothingRuns, ::testing::ValuesIn(kNothingRuns),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tessel::test
