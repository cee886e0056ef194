// The save tool's dump of slot files and the system file, and what it says of refused ones.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "save/SlotFile.h"
#include "save/SystemSaveFile.h"
#include "script/AcdArchive.h"
#include "tests/save/SaveStateSamples.h"
#include "tests/support/FifoWait.h"
#include "tests/support/TempDir.h"
#include "tools/savetool/SaveTool.h"

namespace tessel::test {
namespace {

struct ToolRun {
    int code;
    std::string out, err;
};

ToolRun Dump(std::vector<std::string> args) {
    args.insert(args.begin(), {"tessel-savetool", "dump"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    const int code = savetool::Main(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

class SaveTool : public ::testing::Test {
protected:
    SaveTool() {
        FillStore(store);
        state = RichState(store);
    }
    std::string WriteSlot(const std::string& name, const SaveState& s) {
        const std::vector<BYTE> file = *PackSlotFile(SlotSaveHeader{"\x82\xa0\x82\xa8\x82\xa2", "2003/8/10"}, EncodeSaveState(s, store));
        return dir.write(name, std::vector<unsigned char>(file.begin(), file.end()));
    }
    TempDir dir;
    CValiableList store;
    SaveState state;
};

TEST_F(SaveTool, DumpsTheHeaderAndEveryFieldByName) {
    const ToolRun run = Dump({WriteSlot("2.sav", state)});
    EXPECT_EQ(run.code, 0) << run.out;
    for (const char* line : {"slot save\n", "title \"あおい\"\n", "date \"2003/8/10\"\n", "scene records 2 (found)\n",
                             "  #8191 = 2\n", "  scores width 16, 3 elements: 0 0 500\n", "  CScene::m_strBGName \"bganim\"\n",
                             "  CScene::m_nCharCount 2: \"girla\" playing 1; \"boya\" playing 0;\n",
                             "CScript::m_strName \"chapter2\"\n", "m_nPC 17\n", "CSoundManager::m_nLoopSE 3\n",
                             "  kind 6, body 3-8, else 0-0\n", "m_strFontFace \"ＭＳ 明朝\"\n", "m_dBGMFade 0.5\n",
                             "m_bFlagOp5 1\n", "call frames and program counter not checked against scripts\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    EXPECT_NE(run.out.find("R " + std::to_string(EncodeSaveState(state, store).size()) + "\n"), std::string::npos);
}

// An array's name is six bytes of the file, shown as the save's strings are: from Shift-JIS, a
// control character as "\xHH".
TEST_F(SaveTool, ShowsArrayNamesAsTheSavesStrings) {
    store.DeclareArray("\x1b[2J", 1);
    store.DeclareArray("\x82\xa0", 1);
    const ToolRun run = Dump({WriteSlot("2.sav", RichState(store))});
    EXPECT_EQ(run.code, 0) << run.err;
    for (const char* line : {"  \\x1b[2J width 16, 1 elements: 0\n", "  あ width 16, 1 elements: 0\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

TEST_F(SaveTool, SaysWhyTheEngineRefusesAFile) {
    SaveState overlays = state;
    overlays.scenes[0].sabun.assign(11, "ov1");
    const ToolRun refused = Dump({WriteSlot("3.sav", overlays), "--scenes", "2"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find(": refused: overlay or character count\n"), std::string::npos) << refused.err;

    const ToolRun wrongCount = Dump({WriteSlot("2.sav", state), "--scenes", "3"});
    EXPECT_EQ(wrongCount.code, 1);
    EXPECT_NE(wrongCount.out.find("scene records 3\n"), std::string::npos) << wrongCount.out;
    EXPECT_EQ(wrongCount.err.rfind("tessel-savetool: " + dir.file("2.sav") + ": refused: ", 0), 0u) << wrongCount.err;
    EXPECT_EQ(wrongCount.out.find("refused"), std::string::npos) << "the refusal goes to standard error";
    SaveState cursor = state;
    cursor.nCursorIndex = 16;
    const ToolRun noCount = Dump({WriteSlot("7.sav", cursor)});
    EXPECT_EQ(noCount.code, 1);
    EXPECT_NE(noCount.err.find(": refused: no count of scene records from 1 to 20 reads the stream"), std::string::npos)
        << noCount.err;

    // Against the game's scripts: line 17 of a three-line script is no place to resume.
    const std::vector<BYTE> scripts = BuildScriptArchive(
        {{"autorun.acd", "let \"A\" 1\n"}, {"chapter2.acd", "let \"A\" 1\nlet \"A\" 2\nlet \"A\" 3\n"}});
    dir.write("script/01", std::vector<unsigned char>(scripts.begin(), scripts.end()));
    SaveState noFrames = state;
    noFrames.callStack.clear();
    const ToolRun checked = Dump({WriteSlot("4.sav", noFrames), "--scripts", dir.file("script")});
    EXPECT_EQ(checked.code, 1);
    EXPECT_NE(checked.err.find(": refused: program counter\n"), std::string::npos) << checked.err;

    const char raw[] = "SAV\n\x01t\x01" "d\x10\x00\x00\x00\x04\x00\x00\x00xxxx";
    const std::string broken = dir.write("5.sav", std::string(raw, sizeof raw - 1));
    const ToolRun unpack = Dump({broken});
    EXPECT_EQ(unpack.code, 1);
    EXPECT_NE(unpack.err.find(": refused: uncompress failed\n"), std::string::npos) << unpack.err;
    EXPECT_EQ(Dump({dir.file("missing.sav")}).code, 1);
    EXPECT_EQ(Dump({WriteSlot("6.sav", state), "--scenes", "0"}).code, 2);
}

TEST_F(SaveTool, DumpsTheSystemFile) {
    const std::vector<BYTE> record = *BuildSystemSave({"bg01", "\x83L\x83\x83\x83\x89"}, 1230);
    const ToolRun run = Dump({dir.write("0.sav", std::vector<unsigned char>(record.begin(), record.end()))});
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("system file\n"), std::string::npos);
    EXPECT_NE(run.out.find("T 1230\nlength 25000\nimages seen 2\n  \"bg01\"\n  \"キャラ\"\n"), std::string::npos) << run.out;
    const ToolRun broken = Dump({dir.write("bad", std::string(40, 'x'))});
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.err.find(": refused: uncompress failed\n"), std::string::npos) << broken.err;
}

// A FIFO named as the file to dump is refused at once, not waited on.
TEST_F(SaveTool, AFifoIsNoFileToDump) {
    const std::string fifo = dir.file("0.sav");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ToolRun run{};
    ASSERT_TRUE(ReturnsWithoutWaitingOnFifo(fifo, [&] { run = Dump({fifo}); }));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "tessel-savetool: cannot read " + fifo + ": not a regular file\n");
}

}  // namespace
}  // namespace tessel::test
