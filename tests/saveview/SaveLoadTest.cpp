// Saving and loading games on the running engine: play continues after the save line with every
// saved field restored, the default slot, the slots below 1, and what the restore brings back in
// line (scene selection, images, animations, the message font).
#include "tests/saveview/SaveViewFixture.h"

#include "host/TimerTable.h"
#include "platform/gfx/Gdi.h"
#include "save/SaveMessages.h"
#include "save/SaveTitle.h"
#include "save/SlotFile.h"
#include "save/view/SaveStateBinding.h"
#include "scene/view/SceneAnimation.h"
#include "tests/save/SaveStateSamples.h"

namespace tessel::test {
namespace {

constexpr char kSaveThenLoad[] =
    "let \"X\" 1\n"
    "let \"R\" 9\n"
    "save 3\n"
    "let \"Y\" Y+1\n"
    "if R==0\n"
    "{\n"
    "jmp \"done\"\n"
    "}\n"
    "let \"X\" 2\n"
    "load 3\n"
    "let \"Z\" 99\n"
    "label \"done\"\n"
    "label \"idle\"\n"
    "wait 1000\n"
    "jmp \"idle\"\n";

TEST_F(SaveViewTest, PlayGoesOnAfterTheSaveLineOfTheLoadedGame) {
    Start(kSaveThenLoad);
    EXPECT_EQ(Var("X"), 1);
    EXPECT_EQ(Var("Y"), 1);  // once after the save, once after the load, each time from the saved 0
    EXPECT_EQ(Var("Z"), 0);
    EXPECT_EQ(Var("R"), 0);
    EXPECT_EQ(v->m_save.m_nLastSlot, 3);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Exists(Slot(3)));
}

// Two states of the whole engine, valid for it and different in every field of the stream: the
// stream tests' rich state fitted to this engine's script and pictures, and another.
SaveState StateA(CVornithView& v) {
    v.m_script.m_vars.SetVal("#7", 1);
    v.m_script.m_vars.SetVal("@2047", 12);
    v.m_script.m_vars.SetVal("$229", 4321);
    v.m_script.m_vars.SetVal("Q", 5);
    v.m_script.m_vars.DeclareArray("marks", 4);
    v.m_script.m_vars.SetVal("marks[3]", 77);
    SaveState s = RichState(v.m_script.m_vars);
    s.scenes[0].strMoveName = "bg960";
    s.scenes[0].nPresentMode = 1;
    s.scenes[0].nPresentParam = 128;
    s.scenes[1].strBGName = "bg480";
    s.scenes[1].sabun = {"ov2"};
    s.scenes[1].chars = {{"boya", 0}};
    s.strScriptName = "autorun";
    s.nPC = 1;
    s.callStack = {{CF_CALL, 0, 2, 1}, {CF_RESUME, 0, 3, 0}};
    s.nDirtyMode = 0;  // every present puts it back to 0
    s.bFreezeDisplay = 0;
    return s;
}

SaveState StateB(CVornithView& v) {
    SaveState s = CaptureSaveState(v);
    v.m_script.m_vars.SetVal("#7", 0);
    v.m_script.m_vars.SetVal("@2047", 3);
    v.m_script.m_vars.SetVal("$229", 1);
    v.m_script.m_vars.SetVal("Q", 6);
    v.m_script.m_vars.DeclareArray("other", 2);
    s.vars = v.m_script.m_vars.MakeRecord();
    s.vars.arrays = {s.vars.arrays.back()};
    SceneRecord a;
    a.strBGName = "bg240";
    a.chars = {{"girla", 0}};
    SceneRecord b;
    b.strBGName = "grad";
    b.bBGAnimPlaying = 1;
    b.strAnimName = "layer";
    b.strWndName = "wnd";
    b.strMoveName = "bg480";
    b.nPresentMode = 2;
    b.nPresentParam = 3;
    s.scenes = {a, b};
    s.nPC = 2;
    s.sound = {"bgm02", -1};
    s.anSavedPair = {-1, -2};
    s.rcDirty = RECT{0, 0, 1, 1};
    s.bFullTextRedraw = 1;
    s.nCursorIndex = 3;
    s.bTextChoiceActive = 0;
    s.bChoiceBoxActive = 0;
    s.nDirtyMode = 1;
    s.bNovelMode = 0;
    s.callStack = {};
    s.blockStack = {{BK_IF, 1, 2, 1, 3}, {BK_FOR, 5, 0, 6, 0}};
    s.choiceRects = {};
    s.crText = 0x00FFFFFF;
    s.nTextLine = 0;
    s.nTextColumn = 1;
    s.nTextCharIndex = 0;
    s.bForStep = 0;
    s.nDrawSceneNo = 0;
    s.nDisplaySceneNo = 1;
    s.bHoldDrawing = 0;
    s.bWindowHidden = 0;
    s.bMsgWindowShown = 0;
    s.bSkipAllowed = 1;
    s.strCurPiece = "";
    s.nFontSize = 30;
    s.strFontFace = "\x82l\x82r \x83S\x83V\x83" "b\x83N";
    s.nNovelCols = 40;
    s.nNovelRows = 20;
    s.dSELevel = 1.0;
    s.dBGMLevel = 2.0;
    s.nVoiceLevel = 3;
    s.dBGMFade = 1.0;
    s.nLevelFadeTarget = 0;
    s.bFadedOut = 0;
    s.nLevelFadeStart = 9;
    s.bFreezeDisplay = 1;
    s.nSavedInt = 0;
    s.bFlagOp5 = 0;
    return s;
}

constexpr char kLongIdle[] =
    "label \"idle\"\nwait 1000\njmp \"idle\"\nlet \"A\" 1\nlet \"A\" 2\nlet \"A\" 3\nlet \"A\" 4\nlet \"A\" 5\nlet \"A\" 6\n";

TEST_F(SaveViewTest, EveryFieldOfTheStreamComesBack) {
    Start(kLongIdle);
    TakeOver();
    SaveState a = StateA(*v);
    ApplySaveState(*v, SaveState(a), 0);
    const std::vector<BYTE> saved = EncodeSaveState(CaptureSaveState(*v), v->m_script.m_vars);
    ASSERT_EQ(saved, EncodeSaveState(a, v->m_script.m_vars));
    Exec("save 4");
    ASSERT_TRUE(Exists(Slot(4)));

    SaveState b = StateB(*v);
    ApplySaveState(*v, std::move(b), 0);
    Do("load 4");
    ASSERT_TRUE(Boxes().empty()) << Boxes()[0].c_str();
    EXPECT_EQ(Var("R"), 0);
    // What the load itself moves on: past the save line, R and T, the present's dirty mode.
    a.nPC += 1;
    a.vars.fixedValues[kRegisterBase + ('R' - 'A')] = 0;
    a.vars.fixedValues[kRegisterBase + ('T' - 'A')] = *ReadSystemSaveT(*v);
    // Arrays of the stream replace the declared ones in order; a later one stays.
    EXPECT_EQ(v->m_script.m_vars.m_nArrays, 2);
    EXPECT_EQ(v->m_script.m_vars.GetVal("marks[3]"), 77);
    SaveState now = CaptureSaveState(*v);
    EXPECT_EQ(now.vars.arrays.size(), 2u);
    now.vars.arrays.resize(1);
    EXPECT_EQ(DifferingFields(now, a), std::vector<std::string>{});
    // The two states differ in every field but the few that must be the same in any save.
    const std::vector<std::string> changed = DifferingFields(StateA(*v), StateB(*v));
    std::vector<std::string> same;
    for (const auto& [name, value] : FieldsOf(a))
        if (std::find(changed.begin(), changed.end(), name) == changed.end()) same.push_back(name);
    EXPECT_EQ(same, (std::vector<std::string>{"script", "game state", "paused"}));

    // Both copies of the text flags, the scenes selected by the restored numbers, their images
    // reloaded, and the message font made from the restored face and size.
    EXPECT_TRUE(v->m_text.m_bTextChoiceActive && v->m_text.m_bTextChoiceActive);
    EXPECT_TRUE(v->m_text.m_bNovelMode && v->m_text.m_bNovelMode);
    EXPECT_EQ(v->m_text.m_nTextColumn, 4);
    EXPECT_EQ(v->m_scene.m_pDrawScene, v->m_scene.m_pScene[1].get());
    EXPECT_EQ(v->m_scene.m_pDisplayScene, v->m_scene.m_pScene[0].get());
    EXPECT_TRUE(v->m_scene.m_pScene[0]->m_pBGSurface);
    EXPECT_TRUE(v->m_scene.m_pScene[0]->m_aChar[1].m_pImage);
    EXPECT_TRUE(v->m_scene.m_pScene[1]->m_aSabun[0].m_pSurface);
    LOGFONT lf{};
    ASSERT_GT(GetObject(v->m_display.m_fontMessage.GetSafeHandle(), sizeof lf, &lf), 0);
    EXPECT_EQ(lf.lfHeight, -24);
    EXPECT_STREQ(lf.lfFaceName, "\x82l\x82r \x96\xbe\x92\xa9");
    EXPECT_TRUE(v->m_text.m_textPieces.empty());
}

TEST_F(SaveViewTest, TitleAndDateOfTheHeader) {
    Start();
    v->m_script.m_vars.SetVal("$0", 1);
    v->m_script.m_vars.SetVal("$1", 3);
    const CString before = SaveDateAt(std::time(nullptr));
    Exec("save 2");
    const CString after = SaveDateAt(std::time(nullptr));
    const std::vector<unsigned char> file = Bytes(Slot(2));
    const SlotHeaderRead head = ReadSlotHeader(file.data(), file.size());
    ASSERT_EQ(head.status, SlotHeaderStatus::ok);
    EXPECT_EQ(head.header.strTitle, MakeSaveTitle(1, 3));
    EXPECT_TRUE(head.header.strDate == before || head.header.strDate == after) << head.header.strDate.c_str();
    // The load keeps the title for the message escape.
    v->m_script.m_vars.SetVal("$0", 9);
    Exec("load 2");
    EXPECT_EQ(v->m_save.m_strSaveTitle, MakeSaveTitle(1, 3));
}

// A save without an argument writes the slot of the last load; before any load that is slot 0,
// the system file's name, which no slot command writes.
TEST_F(SaveViewTest, DefaultSlotIsTheLastLoadedAndSlotZeroIsNeverWritten) {
    Start();
    const std::vector<unsigned char> system = Bytes(SaveFile("0.sav"));
    ASSERT_EQ(system.size(), 25000u);
    Exec("save\nsave 0\nsave -3");
    EXPECT_EQ(Bytes(SaveFile("0.sav")), system);
    EXPECT_FALSE(Exists(SaveFile("-3.sav")));
    Exec("save_copy 0 1\nsave_delete \"0\"");
    EXPECT_EQ(Bytes(SaveFile("0.sav")), system);

    Exec("save 4");
    Exec("load 4");
    std::filesystem::remove(Slot(4));
    Exec("let \"X\" 5\nsave");
    EXPECT_TRUE(Exists(Slot(4)));
    // A load of a slot below 1 finds no file; 0.sav is not read as a slot.
    Exec("load 0");
    EXPECT_EQ(Var("R"), 1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SaveViewTest, LoadOfAMissingSlotGoesOnWithTheNextLine) {
    Start();
    v->m_script.m_vars.SetVal("R", 5);
    const int pc = v->m_script.m_nPC;
    Do("load 8");
    EXPECT_EQ(Var("R"), 1);
    EXPECT_EQ(v->m_script.m_nPC, pc + 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(v->m_save.m_nLastSlot, 0);
}

// A save whose script no loaded script is: the message, everything else restored, and play goes
// on at line 1 of the script that issued the load.
TEST_F(SaveViewTest, UnknownScriptRestoresTheRestAtLineZero) {
    Start(kLongIdle);
    TakeOver();
    SaveState s = CaptureSaveState(*v);
    s.strScriptName = "lost";
    s.nPC = 3;
    v->m_script.m_vars.SetVal("$5", 55);
    s.vars = v->m_script.m_vars.MakeRecord();
    const std::vector<BYTE> stream = EncodeSaveState(s, v->m_script.m_vars);
    ASSERT_TRUE(WriteSlotFile(Slot(6).c_str(), SlotSaveHeader{"t", "d"}, stream));
    v->m_script.m_vars.SetVal("$5", 1);

    // A message box lets timer ticks through: the animations are stopped before it shows.
    Exec("bg \"bganim\"\nanim \"layer\"\nanim_play\nchara \"girla\" 0");
    ASSERT_TRUE(IsTimerRunning(TMR_CHARA_ANIM) && IsTimerRunning(TMR_LAYER_ANIM));
    std::vector<bool> animRunningAtBox;
    MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        animRunningAtBox.push_back(IsTimerRunning(TMR_LAYER_ANIM) || IsTimerRunning(TMR_CHARA_ANIM));
        platform->headless->Boxes.push_back(r);
        return IDOK;
    });
    Do("load 6");
    SetMessageBoxHandler(std::move(previous));
    EXPECT_EQ(Boxes(), (std::vector<CString>{kMsgSavedScriptMissing}));
    EXPECT_EQ(animRunningAtBox, (std::vector<bool>{false}));
    EXPECT_EQ(Var("R"), 0);
    EXPECT_EQ(Var("$5"), 55);
    EXPECT_EQ(v->m_script.m_nCurScript, v->m_script.m_scripts.m_nAutorunScript);
    EXPECT_EQ(v->m_script.m_nPC, 1);
}

// Saved in novel mode the animations stay stopped after the load; otherwise they run again.
TEST_F(SaveViewTest, AnimationsRunAgainUnlessInNovelMode) {
    Start();
    Exec("bg \"bganim\"\nanim \"layer\"\nanim_play\nchara \"girla\" 0");
    ASSERT_TRUE(IsTimerRunning(TMR_CHARA_ANIM) && IsTimerRunning(TMR_LAYER_ANIM));
    Exec("save 1");
    v->m_text.m_bNovelMode = TRUE;
    Exec("save 2");
    Exec("load 2");
    EXPECT_FALSE(IsTimerRunning(TMR_CHARA_ANIM) || IsTimerRunning(TMR_LAYER_ANIM));
    // The characters' playing flags are in the stream; the animation layer's is not.
    Exec("load 1");
    EXPECT_TRUE(IsTimerRunning(TMR_CHARA_ANIM));
    EXPECT_FALSE(v->m_text.m_bNovelMode);
}

}  // namespace
}  // namespace tessel::test
