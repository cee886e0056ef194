// Loading archive "01" into the script set, and the label and script-name searches over it.
#include <gtest/gtest.h>

#include <sstream>

#include "archive/ArcWriter.h"
#include "platform/core/Encoding.h"
#include "script/AcdArchive.h"
#include "tools/acdasm/ScriptSources.h"
#include "script/AcdText.h"
#include "script/ScriptMessages.h"
#include "script/ScriptSet.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDir.h"
#include "tools/arctool/ArcTool.h"

namespace {

using tessel::test::MessageBoxRecorder;
using tessel::test::TempDir;

// Writes archives named "01" into a temporary folder, loads them through CScriptSet::LoadScripts
// and checks the script table, the message boxes and the searches. Load assembles sources into an
// archive and passes it to LoadArchive, which writes the file before the set reads it, so a test
// can also hand over damaged bytes directly. The folder, the recorder and the set are shared by
// the steps of one test and made anew for the next. LabelSearchTest builds on this and fills the
// set in SetUp, so its tests start with four loaded scripts.
class ScriptSetTest : public ::testing::Test {
protected:
    // Writes archive "01" of the given sources and loads it.
    BOOL Load(const std::vector<AcdSource>& sources) { return LoadArchive(BuildScriptArchive(sources)); }
    BOOL LoadArchive(const std::vector<BYTE>& archive) {
        dir.write("01", std::vector<unsigned char>(archive.begin(), archive.end()));
        return set.LoadScripts(Folder());
    }
    CString Folder() const { return CString(dir.path().string()) + "/"; }

    // Members are destroyed in reverse order, so the recorder and the folder both outlive the set
    // that uses them.
    TempDir dir;
    MessageBoxRecorder boxes;
    CScriptSet set;
};

TEST_F(ScriptSetTest, LoadsEveryEntryWithLowerCasedNames) {
    ASSERT_TRUE(Load({{"Title.acd", "label \"t\"\n"},
                      {"AutoRun.ACD", "mes \"hi\"\n"},
                      {"system.acd", ""},
                      {"readme", "label \"r\"\n"}}));
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(set.m_nScriptCount, 4);
    ASSERT_EQ(set.m_pScripts.size(), 4u);
    // Indexes follow the order of the entries in the archive. The special names are recognised
    // whatever their case, as AutoRun.ACD shows.
    EXPECT_EQ(set.m_nAutorunScript, 1);
    EXPECT_EQ(set.m_nSystemScript, 2);
    EXPECT_EQ(set.m_strScriptFiles[0], "title.acd");
    EXPECT_EQ(set.m_strScriptFiles[1], "autorun.acd");
    EXPECT_EQ(set[1].m_strName, "autorun");
    EXPECT_EQ(set[3].m_strName, "re");  // the last four characters go, whatever they are
    EXPECT_EQ(set[1].m_strDir, Folder());
    EXPECT_EQ(set[1].m_nLines, 1);
    EXPECT_EQ(set[2].m_nLines, 0);
    EXPECT_EQ(set.FindScriptFirst("autorun"), 1);
    EXPECT_EQ(set.FindScriptFirst("AutoRun"), -1);  // script names in commands are lower case
}

TEST_F(ScriptSetTest, ABadScriptIsReportedAndTheOthersLoad) {
    std::vector<BYTE> notAcd = {'X', 'Y', 'Z', 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<BYTE> cut = AssembleAcdOrThrow("label \"a\"\nlabel \"b\"\n");
    // Taking three bytes off the end damages only the second record, so label "a" can still be
    // found below and "b" cannot.
    cut.resize(cut.size() - 3);
    ASSERT_TRUE(LoadArchive(BuildArchive({{"autorun.acd", AssembleAcdOrThrow("label \"start\"\n")},
                                          {"Bad.acd", notAcd},
                                          {"cut.acd", cut},
                                          {"good.acd", AssembleAcdOrThrow("label \"g\"\n")}})));
    // Bad.acd gives two boxes, one from the parser for the format and one from the set for the
    // failed load. The header of cut.acd is good, so only the set's box appears. LoadScripts still
    // succeeds, because autorun.acd was loaded.
    const std::vector<MessageBoxRequest> expected = {
        // The texts as the player reads them, not the code's own constants.
        {kAppTitle, Utf8ToCp932("ACDファイルの形式が不正です"), MB_OK},
        {kAppTitle, Utf8ToCp932("bad.acdの読み込み中にエラーが発生しました"), MB_ICONERROR},
        {kAppTitle, Utf8ToCp932("cut.acdの読み込み中にエラーが発生しました"), MB_ICONERROR},
    };
    ASSERT_EQ(boxes.boxes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(boxes.boxes[i].text, expected[i].text) << i;
        EXPECT_EQ(boxes.boxes[i].type, expected[i].type) << i;
    }
    // Scripts that fail keep their places in the table, so good.acd stays at index 3 and the
    // indexes still match the archive.
    EXPECT_EQ(set.m_nScriptCount, 4);
    EXPECT_EQ(set[1].m_nLines, 0);
    EXPECT_EQ(set[2].m_nLines, 2);  // both lines exist; the cut one is a new line
    LabelMatch m;
    EXPECT_EQ(set.FindLabel("a", 0, m), LabelSearch::found);
    EXPECT_EQ(set.FindLabel("b", 0, m), LabelSearch::missing);
    EXPECT_EQ(set.FindLabel("g", 0, m), LabelSearch::found);
    EXPECT_EQ(m.nScript, 3);
}

TEST_F(ScriptSetTest, NothingRunsWithoutScriptsOrWithoutTheStartScript) {
    const struct {
        const char* what;
        std::vector<BYTE> archive;  // empty: no file at all
        CString text;
    } cases[] = {
        {"no archive", {}, Utf8ToCp932("ACDファイルがありません")},
        {"not an archive", {'n', 'o', 'p', 'e'}, kMsgAcdNoScripts},
        {"no entries", BuildArchive({}), kMsgAcdNoScripts},
        {"no autorun.acd", BuildScriptArchive({{"system.acd", "mes \"x\"\n"}}), CString("autorun.acd") + kMsgAcdLoadErrorSuffix},
    };
    for (const auto& c : cases) {
        // Each case gets its own folder and set, so an archive or a script index from one case
        // cannot reach the next.
        TempDir fresh;
        if (!c.archive.empty()) fresh.write("01", std::vector<unsigned char>(c.archive.begin(), c.archive.end()));
        MessageBoxRecorder recorder;
        CScriptSet scripts;
        EXPECT_FALSE(scripts.LoadScripts(CString(fresh.path().string()) + "/")) << c.what;
        ASSERT_FALSE(recorder.boxes.empty()) << c.what;
        EXPECT_EQ(recorder.boxes.back().text, c.text) << c.what;
        // The type also carries the button bits, so the mask leaves only the icon to compare.
        EXPECT_EQ(recorder.boxes.back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR)) << c.what;
        EXPECT_EQ(scripts.m_nAutorunScript, -1) << c.what;
    }
}

TEST_F(ScriptSetTest, MoreEntriesThanTheTableHoldsAreReportedNotLoaded) {
    std::vector<AcdSource> sources = {{"autorun.acd", "label \"start\"\n"}};
    // autorun.acd takes index 0 and s001.acd index 1, so s249.acd fills index 249, the last of 250
    // places. s250.acd, s251.acd and s252.acd are left over, but a single box names only the first
    // of them.
    for (int i = 1; i < kMaxScripts + 3; ++i) sources.push_back({CString::Formatted("s%03d.acd", i), "label \"x\"\n"});
    ASSERT_TRUE(Load(sources));
    EXPECT_EQ(set.m_nScriptCount, kMaxScripts);
    EXPECT_EQ(set.m_pScripts.size(), static_cast<size_t>(kMaxScripts));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, CString("s250.acd") + kMsgAcdLoadErrorSuffix);
    EXPECT_EQ(set.FindScriptFirst("s250"), -1);
    EXPECT_EQ(set.FindScriptLast("s249"), 249);
}

// The sources assembled one by one, packed by the archive tool, load as the game loads them.
TEST_F(ScriptSetTest, AnArchivePackedByTheArchiveToolLoads) {
    TempDir sources;
    sources.write("autorun.acd", [] {
        // The assembler takes UTF-8 text and stores CP932: the three bytes E3 81 82 come back from
        // the loaded line as 82 A0.
        auto image = AssembleAcdOrThrow("label \"start\"\nmes \"\xE3\x81\x82\"\ncalmess \"scene\"\n");
        return std::vector<unsigned char>(image.begin(), image.end());
    }());
    sources.write("scene.acd", [] {
        auto image = AssembleAcdOrThrow("label \"s\"\nreturn\n");
        return std::vector<unsigned char>(image.begin(), image.end());
    }());
    std::ostringstream err;
    ASSERT_EQ(arctool::Pack(sources.path(), dir.path() / "01", err), 0) << err.str();
    ASSERT_TRUE(set.LoadScripts(Folder()));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(set.m_nScriptCount, 2);
    EXPECT_EQ(set.m_nAutorunScript, 0);
    EXPECT_EQ(set[0].m_pLines[1].m_astrArg[0].str(), "\x82\xa0");
    EXPECT_EQ(set.FindScriptFirst("scene"), 1);
}

TEST_F(ScriptSetTest, FolderOfSourcesBuildsInNameOrder) {
    TempDir sources;
    sources.write("b.txt", "label \"b\"\n");
    // Written after b.txt but expected at index 0, which shows that names decide the order and not
    // the time of writing. Only the .txt files become scripts, and their extension turns into
    // .acd.
    sources.write("autorun.txt", "jmp \"b\"\n");
    sources.write("notes.md", "not a script");
    ASSERT_TRUE(Load(ReadScriptSources(sources.path().string())));
    ASSERT_EQ(set.m_nScriptCount, 2);
    EXPECT_EQ(set.m_strScriptFiles[0], "autorun.acd");
    EXPECT_EQ(set.m_strScriptFiles[1], "b.acd");

    // The file can be read, but the command is unknown, so assembling it throws. The message
    // carries the entry name c.acd, not the name of the text file.
    sources.write("c.txt", "nosuch\n");
    try {
        BuildScriptArchive(ReadScriptSources(sources.path().string()));
        FAIL() << "a bad source must not build";
    } catch (const AcdTextException& e) {
        EXPECT_STREQ(e.what(), "c.acd: line 1: unknown command \"nosuch\"");
    }

    TempDir badName;
    // The name is an emoji in UTF-8, for which CP932 has no code. The content is a valid script,
    // so the name alone makes ReadScriptSources throw, before anything is assembled.
    badName.write("\xF0\x9F\x98\x80.txt", "label \"x\"\n");
    EXPECT_THROW(ReadScriptSources(badName.path().string()), std::runtime_error);
}

class LabelSearchTest : public ScriptSetTest {
protected:
    void SetUp() override {
        // The scripts get indexes 0 to 3. Both entries called a.acd are kept, at 1 and 3, which
        // lets the name searches tell first from last. A failed assertion here keeps the test body
        // from running.
        ASSERT_TRUE(Load({{"autorun.acd", "label \"once\"\nlabel \"twice\"\nlabel \"here\"\nlabel \"here\"\n"},
                          {"a.acd", "label \"twice\"\nlabel \"both\"\nlabel \"Here\"\n"},
                          {"b.acd", "label \"twice\"\nmes \"x\"\nlabel \"both\"\nlabel \"both\"\n"},
                          {"a.acd", "label \"dup\"\n"}}));
    }
};

TEST_F(LabelSearchTest, FirstMatchInTheRunningScriptElseAmbiguous) {
    const struct {
        const char* name;
        int running;
        LabelSearch result;
        int script, line;
    } cases[] = {
        {"once", 2, LabelSearch::found, 0, 0},      // one match anywhere is taken
        {"twice", 0, LabelSearch::found, 0, 1},     // several: the running script's
        {"twice", 2, LabelSearch::found, 2, 0},
        {"twice", 3, LabelSearch::ambiguous, -1, -1},
        {"both", 2, LabelSearch::found, 2, 2},      // the first of two in the running script
        {"both", 0, LabelSearch::ambiguous, -1, -1},
        {"here", 1, LabelSearch::ambiguous, -1, -1},
        {"here", 0, LabelSearch::found, 0, 2},
        {"Here", 0, LabelSearch::found, 1, 2},      // names are case-sensitive
        {"none", 0, LabelSearch::missing, -1, -1},
    };
    for (const auto& c : cases) {
        LabelMatch m;
        EXPECT_EQ(set.FindLabel(c.name, c.running, m), c.result) << c.name << " from " << c.running;
        EXPECT_EQ(m.nScript, c.script) << c.name << " from " << c.running;
        EXPECT_EQ(m.nLine, c.line) << c.name << " from " << c.running;
    }
}

TEST_F(LabelSearchTest, OneScriptAndScriptNames) {
    EXPECT_EQ(set[2].FindLastLabel("both"), 3);
    EXPECT_EQ(set[2].FindFirstLabel("both"), 2);
    EXPECT_EQ(set[2].FindLastLabel("once"), -1);
    EXPECT_EQ(set.FindScriptFirst("a"), 1);
    EXPECT_EQ(set.FindScriptLast("a"), 3);
    EXPECT_EQ(set.FindScriptLast("b"), 2);
    EXPECT_EQ(set.FindScriptLast("c"), -1);
}

TEST_F(LabelSearchTest, ALabelListNamingAnotherLineIsReported) {
    set[2].m_lstLabels.push_back(1);  // the message line
    set.BuildIndex();
    LabelMatch m;
    EXPECT_EQ(set.FindLabel("once", 0, m), LabelSearch::badLabelList);
    // Rebuilding a script's own index does not repair its label list: the wrong entry stays and is
    // still reported, while script 1 is unaffected.
    set[2].BuildIndex();
    EXPECT_FALSE(set[2].HasValidLabelList());
    EXPECT_TRUE(set[1].HasValidLabelList());
}

}  // namespace
