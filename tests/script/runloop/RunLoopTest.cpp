// The run loop and the dispatcher: how a run ends, lines without handler, the interpreter's own
// commands, and program counters or script indexes that no loaded script has.
#include <climits>
#include <new>

#include "host/EngineRegistry.h"
#include "platform/core/Exceptions.h"
#include "tests/script/runloop/RunLoopFixture.h"

namespace tessel::test {
namespace {

// This text is complete in itself and does not end in the closing sentence that the other fatal
// boxes carry.
const char* const kNoNextCommand = "スクリプトエラー\n\n次に実行するコマンドがありません。\nこのまま終了します。";
// As a pointer it can't be joined to a literal at compile time, so the rows below build their text
// through std::string.
const char* const kTail = "復帰できないエラーのためプログラムは強制終了されます";

// With no resume frame on the call stack, running past the last line is an error and not a normal
// end: the let is carried out, then the box appears and the game closes.
TEST_F(ScriptRun, LastOrdinaryLineIsFollowedByTheNoNextCommandBoxAndTheGameCloses) {
    Run("let \"A\" 5\n");
    EXPECT_EQ(Var("A"), 5);
    ASSERT_EQ(Boxes(), std::vector<CString>{Sjis(kNoNextCommand)});
    EXPECT_EQ(platform->headless->Boxes[0].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(g_nGameState, GS_CLOSING);
    EXPECT_FALSE(platform->headless->HasMainWindow());
}

TEST_F(ScriptRun, CalledScriptWithoutLinesReportsNoNextCommandOnItsFirstDispatch) {
    Start({{"autorun.acd", "calmess \"empty\"\n"}, {"empty.acd", ""}});
    EXPECT_EQ(Boxes(), std::vector<CString>{Sjis(kNoNextCommand)});
    EXPECT_EQ(view->m_script.m_nCurScript, 1);
    EXPECT_EQ(view->m_script.m_nPC, 0);
}

TEST_F(ScriptRun, NoOperationLinesOnlyAdvance) {
    Run(std::string("label \"a\"\n10\n11\n13\n44\n62\n63\n128\n242\n") + kHalt);
    EXPECT_TRUE(Halted());
    EXPECT_EQ(view->m_script.m_nPC, 9);
    EXPECT_TRUE(Boxes().empty());
}

// The counter is not moved past a line without handler, so each resume meets the same line again.
// A stays 1, which shows that neither the line before it nor the one after it ran on the second
// resume.
TEST_F(ScriptRun, LineWithoutHandlerStopsTheLoopOnItselfEveryTimeItIsResumed) {
    Run("let \"A\" A+1\n14\nlet \"A\" A+1\n");
    EXPECT_TRUE(Halted());
    EXPECT_EQ(view->m_script.m_nPC, 1);
    RunScript(*view);
    EXPECT_TRUE(view->m_script.m_bBadOpcode);
    EXPECT_EQ(view->m_script.m_nPC, 1);
    EXPECT_EQ(Var("A"), 1);
    // These opcodes are looked up in the registry without running them; an entry appearing for one
    // of them fails with its number.
    for (int op : {15, 32, 33, 76, 77, 88, 91, 93, 104, 105, 134, 241, 243, 255})
        EXPECT_FALSE(EngineRegistry().commands.Get(static_cast<BYTE>(op))) << op;
    EXPECT_TRUE(Boxes().empty());
}

// A row queues one answer and states what it leads to. A pcAfter of 0 means the command kept its
// line because the game is closing; 1 means it advanced to the "14" line.
struct BoxAnswerCase {
    const char* name;
    const char* script;
    int answer;
    const char* text;
    UINT type;
    int pcAfter;
    int stateAfter;
};

// The two questions point in opposite directions: agreeing to quit closes the game, while agreeing
// to ignore a stray adv_select keeps it running.
const BoxAnswerCase kAnswers[] = {
    {"QuitConfirmed", "quit\n14\n", IDOK, "終了しますか？", MB_OKCANCEL, 0, GS_CLOSING},
    {"QuitCancelled", "quit\n14\n", IDCANCEL, "終了しますか？", MB_OKCANCEL, 1, GS_RUN},
    {"StrayAdvSelectIgnored", "adv_select\n14\n", IDYES,
     "スクリプトエラー\n独立したadv_selectです\n\nスクリプト名 ： autorun\n\n無視して処理を続行しますか？", MB_YESNO, 1,
     GS_RUN},
    {"StrayAdvSelectFatal", "adv_select\n14\n", IDNO,
     "スクリプトエラー\n独立したadv_selectです\n\nスクリプト名 ： autorun\n\n無視して処理を続行しますか？", MB_YESNO, 0,
     GS_CLOSING},
};

class BoxAnswer : public ScriptRun, public ::testing::WithParamInterface<BoxAnswerCase> {};

TEST_P(BoxAnswer, DecidesWhetherTheScriptGoesOn) {
    const BoxAnswerCase& c = GetParam();
    // Must come before Run, which moves the queue into the headless platform when it starts the
    // engine.
    replies = {c.answer};
    Run(c.script);
    ASSERT_EQ(Boxes(), std::vector<CString>{Sjis(c.text)});
    EXPECT_EQ(platform->headless->Boxes[0].type, c.type);
    EXPECT_EQ(view->m_script.m_nPC, c.pcAfter);
    EXPECT_EQ(g_nGameState, c.stateAfter);
    // The main window has to exist exactly when the game is still in GS_RUN.
    EXPECT_EQ(platform->headless->HasMainWindow(), c.stateAfter == GS_RUN);
}

INSTANTIATE_TEST_SUITE_P(Commands, BoxAnswer, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return info.param.name; });

// Calls NextLine directly, outside a run. The counter stays at 0 while the shutdown flag is set,
// and moves to 1 once it is cleared, although 1 is already past the end of this one-line script.
TEST_F(ScriptRun, NextLineDuringShutdownLeavesTheProgramCounter) {
    Run(kHalt);
    g_bShutdown = TRUE;
    NextLine(*view);
    EXPECT_EQ(view->m_script.m_nPC, 0);
    // The flag is a global and not part of the view, so it is put back before the test goes on.
    g_bShutdown = FALSE;
    NextLine(*view);
    EXPECT_EQ(view->m_script.m_nPC, 1);
}

// Interpreter state as a damaged save could leave it; the next resume must stop with a fatal
// error and never read outside the scripts.
struct BadStateCase {
    const char* name;
    // Changes the halted interpreter just before it is resumed; it may set the counter to choose
    // which line runs next.
    std::function<void(CVornithView&)> arrange;
    std::string text;
};

const BadStateCase kBadStates[] = {
    {"NegativeProgramCounter", [](CVornithView& v) { v.m_script.m_nPC = -3; }, kNoNextCommand},
    {"ProgramCounterPastTheEnd", [](CVornithView& v) { v.m_script.m_nPC = 1000; }, kNoNextCommand},
    {"ScriptIndexOutOfRange", [](CVornithView& v) { v.m_script.m_nCurScript = 7; },
     std::string("内部エラー\n実行中のスクリプトが不正です\n\n") + kTail},
    {"NegativeScriptIndex", [](CVornithView& v) { v.m_script.m_nCurScript = -1; },
     std::string("内部エラー\n実行中のスクリプトが不正です\n\n") + kTail},
    {"ReturnFrameIntoNoScript",
     [](CVornithView& v) {
         // The return accepts this frame, since its kind is CF_CALL; the error comes from script
         // index 99, which no loaded script has.
         v.m_script.m_callStack.push_back(CallFrame{CF_CALL, 99, 0, 0});
         v.m_script.m_nPC = 1;  // the return line
     },
     std::string("内部エラー\n実行中のスクリプトが不正です\n\n") + kTail},
    {"BlockEndOverBlockOfUnknownKind",
     [](CVornithView& v) {
         // The first value is the kind. The block end knows no kind 3, so it must report the stack
         // and not jump by the other values.
         v.m_script.m_blockStack.push_back(ScriptBlock{3, 5, 0, 6, 0});
         v.m_script.m_nPC = 2;  // the "}" line
     },
     std::string("スタックエラー\nスタック情報が不正です\n\n") + kTail},
    {"BlockEndOverRawBlock",
     [](CVornithView& v) {
         PushBlockRaw(v, 3, 1, 0, 0);
         v.m_script.m_nPC = 2;
     },
     std::string("スタックエラー\nスタック情報が不正です\n\n") + kTail},
    {"WhileBlockLeadingBeforeTheScript",
     [](CVornithView& v) {
         v.m_script.m_blockStack.push_back(ScriptBlock{BK_WHILE, 0, 0, 0, 0});
         v.m_script.m_nPC = 2;  // "}" jumps to bodyFirst - 2 = -2
     },
     kNoNextCommand},
    {"ForBlockAtTheBottomOfTheIntRange",
     [](CVornithView& v) {
         // Nothing below INT_MIN fits in an int, so a jump to a line before the body has to be
         // worked out without wrapping round to a line that exists.
         v.m_script.m_blockStack.push_back(ScriptBlock{BK_FOR, INT_MIN, 0, 0, 0});
         v.m_script.m_nPC = 2;
     },
     kNoNextCommand},
    {"IfBlockEndingAtTheTopOfTheIntRange",
     [](CVornithView& v) {
         // The same at the other end: the line after INT_MAX does not fit in an int, and the
         // result must still lie outside the script.
         v.m_script.m_blockStack.push_back(ScriptBlock{BK_IF, 0, 1, 1, INT_MAX});
         v.m_script.m_nPC = 2;  // bodyLast + 1: the end of the if body
     },
     kNoNextCommand},
};

class BadState : public ScriptRun, public ::testing::WithParamInterface<BadStateCase> {};

TEST_P(BadState, IsAFatalErrorOnTheNextResume) {
    Run("14\nreturn\n}\n");
    ASSERT_TRUE(Halted());
    GetParam().arrange(*view);
    RunScript(*view);
    EXPECT_EQ(Boxes(), std::vector<CString>{Sjis(GetParam().text.c_str())});
    EXPECT_EQ(g_nGameState, GS_CLOSING);
}

INSTANTIATE_TEST_SUITE_P(Saves, BadState, ::testing::ValuesIn(kBadStates),
                         [](const auto& info) { return info.param.name; });

// An exception of the framework inside a command ends the run with the exception box; a command
// that runs out of memory does too, and the game then closes as after a fatal error. (A failed
// variable access whose exit throws stands for any command that meets one.)
TEST_F(ScriptRun, ExceptionsInsideACommandEndTheRunWithTheExceptionBox) {
    // Both rounds share one fixture object, so each ends by taking the engine down itself. The
    // framework's own TearDown afterwards finds no app and skips the exit.
    for (bool outOfMemory : {false, true}) {
        SCOPED_TRACE(outOfMemory ? "bad_alloc" : "CException");
        beforeLoad = [&] {
            // The inner function is stored in the view and called later from inside a command, so
            // it holds its own copy of the loop variable.
            view->m_script.m_vars.SetExitFunction([outOfMemory](int) {
                if (outOfMemory) throw std::bad_alloc();
                throw CFileException(CFileException::generic, "x");
            });
        };
        Run("let \"A\" 1\nlet \"none[0]\" 5\nlet \"A\" 2\n14\n");
        ASSERT_EQ(Boxes(), (std::vector<CString>{Sjis("変数への代入でエラー"), Sjis("例外が発生しました")}));
        EXPECT_EQ(platform->headless->Boxes[1].type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(Var("A"), 1);
        // The counter stays on the failing line, so the last let is not reached and A keeps 1.
        EXPECT_EQ(view->m_script.m_nPC, 1);
        // The framework's exception only ends the run and leaves the game open; running out of
        // memory closes it.
        EXPECT_EQ(g_nGameState, outOfMemory ? GS_CLOSING : GS_RUN);
        TearDown();
    }
}

}  // namespace
}  // namespace tessel::test
