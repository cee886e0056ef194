// Slot files a load refuses: each leaves every field of the game, the title included, as it was,
// sets R to 2 and shows why.
#include <cmath>
#include <filesystem>
#include <limits>

#include "tests/saveview/SaveViewFixture.h"

#include "save/SaveMessages.h"
#include "save/SlotMessages.h"
#include "save/SlotFile.h"
#include "save/view/SaveStateBinding.h"
#include "tests/save/SaveStateSamples.h"
#include "tests/saveview/UnreadableFiles.h"

namespace tessel::test {
namespace {

std::vector<BYTE> Packed(const std::vector<BYTE>& stream) { return *PackSlotFile(SlotSaveHeader{"new title", "d"}, stream); }

TEST_F(SaveViewTest, RefusedSlotFilesChangeNothing) {
    Start();
    TakeOver();
    Exec("bg \"bg480\"\nsabun \"ov1\"\nlet \"$3\" 33");
    const SaveState base = CaptureSaveState(*v);
    // The files hold another game, so that whatever a refused load took from them would show.
    SaveState other = base;
    other.vars.fixedValues[kNumberBase + 3] = 99;
    other.vars.arrays.push_back(VariableStoreRecord::Array{"extra", 16, {1, 2}});
    other.scenes[0].strBGName = "bg960";
    other.scenes[0].sabun = {"ov2"};
    other.scenes[1].strBGName = "grad";
    other.strScriptName = "autorun";
    other.nPC = 1;
    other.nCursorIndex = 3;
    other.nFontSize = 12;
    const std::vector<BYTE> stream = EncodeSaveState(other, v->m_script.m_vars);
    const std::vector<BYTE> good = Packed(stream);
    ASSERT_EQ(ParseSaveState(stream.data(), stream.size(), SaveStateLimitsOf(*v)).strWhy, "");
    const size_t lengths = 4 + 10 + 2;  // "SAV\n", the title, the date
    auto withR = [&](DWORD r) {
        std::vector<BYTE> b = good;
        for (int i = 0; i < 4; ++i) b[lengths + i] = static_cast<BYTE>(r >> (8 * i));
        return b;
    };
    auto changed = [&](const std::function<void(SaveState&)>& change) {
        SaveState s = other;
        change(s);
        return Packed(EncodeSaveState(s, v->m_script.m_vars));
    };
    auto patched = [&](size_t at, INT32 value) {
        std::vector<BYTE> s = stream;
        std::memcpy(s.data() + at, &value, 4);
        return Packed(s);
    };
    struct Case {
        const char* name;
        std::vector<BYTE> file;
        const char* box;
    } cases[] = {
        {"bad tag", [&] { auto b = good; b[0] = 'X'; return b; }(), kMsgBadSaveFormat},
        {"header only", std::vector<BYTE>(good.begin(), good.begin() + lengths), kMsgBadSaveFormat},
        {"P past the end", std::vector<BYTE>(good.begin(), good.end() - 1), kMsgBadSaveFormat},
        {"R too small", withR(static_cast<DWORD>(stream.size() - 1)), kMsgUncompressFailed},
        {"R too large", withR(static_cast<DWORD>(stream.size() + 1)), kMsgBadSaveFormat},
        {"a stream that ends early", Packed(std::vector<BYTE>(stream.begin(), stream.end() - 10)), kMsgBadSaveFormat},
        {"11 overlays", changed([](SaveState& s) { s.scenes[0].sabun.assign(11, "ov1"); }), kMsgBadSaveFormat},
        {"scene 25", changed([](SaveState& s) { s.nDisplaySceneNo = 25; }), kMsgBadSaveFormat},
        {"a block of kind 4", changed([](SaveState& s) { s.blockStack.push_back(ScriptBlock{4, 1, 0, 2, 0}); }), kMsgBadSaveFormat},
        {"a variable count of 2", patched(6, 2), kMsgBadSaveFormat},
        {"novel columns 0", changed([](SaveState& s) { s.nNovelCols = 0; }), kMsgBadSaveFormat},
        {"a NaN level", changed([](SaveState& s) { s.dBGMLevel = std::nan(""); }), kMsgBadSaveFormat},
        {"a scene-count mismatch", changed([](SaveState& s) { s.scenes.push_back(SceneRecord{}); }), kMsgBadSaveFormat},
        {"a text piece", [&] {
             std::vector<BYTE> s = stream;
             const size_t tail = 13 * 4 + (1 + other.strCurPiece.GetLength()) + 4 + (1 + other.strFontFace.GetLength()) + 8 + 52;
             s[s.size() - tail - 2] = 1;
             return Packed(s);
         }(), kMsgBadSaveFormat},
    };
    v->m_save.m_strSaveTitle = "before";
    v->m_save.m_nLastSlot = 5;
    for (const Case& c : cases) {
        dir.write("save/2.sav", std::vector<unsigned char>(c.file.begin(), c.file.end()));
        platform->headless->Boxes.clear();
        v->m_script.m_vars.SetVal("R", 7);
        const int pc = v->m_script.m_nPC;
        Do("load 2");
        EXPECT_EQ(Boxes(), std::vector<CString>{c.box}) << c.name;
        EXPECT_EQ(Var("R"), 2) << c.name;
        EXPECT_EQ(v->m_script.m_nPC, pc + 1) << c.name;
        v->m_script.m_nPC = pc;
        v->m_script.m_vars.SetVal("R", base.vars.fixedValues[kRegisterBase + ('R' - 'A')]);
        EXPECT_EQ(DifferingFields(CaptureSaveState(*v), base), std::vector<std::string>{}) << c.name;
        EXPECT_EQ(v->m_save.m_strSaveTitle, "before") << c.name;
        EXPECT_EQ(v->m_save.m_nLastSlot, 5) << c.name;
    }
    // Unbroken, the same file loads.
    dir.write("save/2.sav", std::vector<unsigned char>(good.begin(), good.end()));
    platform->headless->Boxes.clear();
    Do("load 2");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Var("R"), 0);
    EXPECT_EQ(Var("$3"), 99);
    EXPECT_EQ(v->m_save.m_strSaveTitle, "new title");
}

// A slot that is there but cannot be read is neither loaded nor copied from: its box names the file
// and the cause, R is 2, the game, the copy's target and the system file stay as they were, and
// save_exists finds it.
TEST_F(SaveViewTest, AnUnreadableSlotIsThereButNeitherLoadedNorCopied) {
    Start();
    TakeOver();
    Exec("let \"X\" 1\nsave 1");
    const std::vector<unsigned char> slot = Bytes(Slot(1)), system = Bytes(SaveFile("0.sav"));
    v->m_save.m_strSaveTitle = "before";
    v->m_save.m_nLastSlot = 5;
    v->m_scene.m_seenNames.push_back("bg480");  // what a rewrite of the system file would add
    for (const UnreadableKind& kind : kUnreadableKinds) {
        SCOPED_TRACE(kind.name);
        std::filesystem::remove_all(Slot(2));
        kind.make(Slot(2));
        const CString box = ReadFailedBox(Slot(2), kind.cause);
        platform->headless->Boxes.clear();
        Exec("let \"X\" 3\nlet \"R\" 7");
        const SaveState before = CaptureSaveState(*v);
        Exec("load 2");
        EXPECT_EQ(Boxes(), std::vector<CString>{box});
        EXPECT_EQ(Var("R"), 2);
        Exec("let \"R\" 7");
        EXPECT_EQ(DifferingFields(CaptureSaveState(*v), before), std::vector<std::string>{});
        EXPECT_EQ(v->m_save.m_strSaveTitle, "before");
        EXPECT_EQ(v->m_save.m_nLastSlot, 5);

        Exec("save_copy 1 2\nsave_copy 3 2");
        EXPECT_EQ(Boxes(), std::vector<CString>(3, box));
        EXPECT_EQ(Var("R"), 2);
        EXPECT_EQ(Bytes(Slot(1)), slot);
        EXPECT_FALSE(Exists(Slot(3)));
        EXPECT_EQ(Bytes(SaveFile("0.sav")), system);
        Exec("save_exists 2");
        EXPECT_EQ(Var("R"), 1);
    }
}

}  // namespace
}  // namespace tessel::test
