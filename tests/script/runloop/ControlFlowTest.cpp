// Where jumps, calls and blocks take the script: each case runs to a "14" line (no handler) and
// checks the script and line it stopped on, variables, and what is left on the two stacks.
#include <map>

#include "tests/script/runloop/RunLoopFixture.h"

namespace tessel::test {
namespace {

// One row of the table below. Script indexes follow the order of the list and lines count from
// zero, with labels and braces counted as lines: script 1, pc 3 is the fourth line of the second
// script. The block and call stack sizes default to 0, so a row that leaves them out demands empty
// stacks rather than skipping the check.
struct FlowCase {
    const char* name;
    std::vector<AcdSource> scripts;
    int script;  // where it halts
    int pc;
    // Only the names listed are compared. A name with 0 stands for an assignment the script must
    // not have reached, since such a variable reads as 0.
    std::map<std::string, int> vars;
    size_t blocks = 0;
    size_t frames = 0;
};

const FlowCase kCases[] = {
    // Labels, jumps and calls. (A script's name is its entry name without the last four
    // characters, so "sub.acd" and "sub_acd" are two scripts named "sub".)
    {"JmpToLabelInAnotherScript", {{"autorun.acd", "jmp \"far\"\n"}, {"sub.acd", "let \"B\" 1\nlabel \"far\"\nlet \"A\" 1\n14\n"}},
     1, 3, {{"A", 1}, {"B", 0}}},
    {"CallAcrossScriptsAndReturn",
     {{"autorun.acd", "call \"far\"\nlet \"B\" 2\n14\n"}, {"sub.acd", "label \"far\"\nlet \"A\" 1\nreturn\n"}},
     0, 2, {{"A", 1}, {"B", 2}}},
    {"JmpPopToLabelInAnotherScript",
     {{"autorun.acd", "if 1\n{\njmp_pop \"far\" 1\n}\n"}, {"sub.acd", "label \"far\"\n14\n"}}, 1, 1, {}},
    {"RunningScriptsLabelWinsOverAnother",
     {{"autorun.acd", "jmp \"x\"\nlabel \"x\"\nlet \"A\" 1\n14\n"}, {"sub.acd", "label \"x\"\nlet \"A\" 2\n14\n"}},
     0, 3, {{"A", 1}}},
    {"JmpTakesTheFirstOfTwoLabels", {{"autorun.acd", "jmp \"d\"\nlabel \"d\"\nlet \"A\" 1\n14\nlabel \"d\"\nlet \"A\" 2\n14\n"}},
     0, 3, {{"A", 1}}},
    {"CallTakesTheFirstOfTwoLabels",
     {{"autorun.acd", "call \"d\"\n14\nlabel \"d\"\nlet \"A\" 1\n14\nlabel \"d\"\nlet \"A\" 2\n14\n"}}, 0, 4, {{"A", 1}}, 0, 1},
    {"CalmessTakesTheLastOfTwoLabels",
     {{"autorun.acd", "calmess \"sub\" \"d\"\n"}, {"sub.acd", "label \"d\"\nlet \"A\" 1\n14\nlabel \"d\"\nlet \"A\" 2\n14\n"}},
     1, 5, {{"A", 2}}, 0, 1},
    {"ChangeTakesTheLastOfTwoLabels",
     {{"autorun.acd", "call \"c\"\nlabel \"c\"\nchange \"sub\" \"d\"\n"},
      {"sub.acd", "label \"d\"\nlet \"A\" 1\n14\nlabel \"d\"\nlet \"A\" 2\n14\n"}},
     1, 5, {{"A", 2}}, 0, 0},
    {"ReturnCutsTheBlockStackBackToTheCall",
     {{"autorun.acd", "if 1\n{\ncall \"f\"\nlet \"B\" 1\n14\n}\nlabel \"f\"\nif 1\n{\nwhile 1\n{\nreturn\n}\n}\n"}},
     0, 4, {{"B", 1}}, 1, 0},
    {"JmpPopBeyondTheOpenBlocksEmptiesThem",
     {{"autorun.acd", "call \"c\"\nlabel \"c\"\nif 1\n{\nwhile 1\n{\njmp_pop \"out\" 5\n}\n}\nlabel \"out\"\n14\n"}}, 0, 10, {}, 0, 0},
    {"JmpPopPopsOnlyWhatItIsTold",
     {{"autorun.acd", "if 1\n{\nwhile 1\n{\njmp_pop \"out\" 1\n}\nlabel \"out\"\n14\n}\n"}}, 0, 7, {}, 1, 0},
    {"JmpEmptiesBothStacks", {{"autorun.acd", "call \"c\"\nlabel \"c\"\nif 1\n{\njmp \"out\"\n}\nlabel \"out\"\n14\n"}},
     0, 7, {}, 0, 0},
    {"CalmessWithoutLabelStartsAtLineZeroAndReturnsAfterTheCall",
     {{"autorun.acd", "calmess \"sub\"\nlet \"B\" 1\n14\n"}, {"sub.acd", "let \"A\" 1\nreturn\n"}}, 0, 2, {{"A", 1}, {"B", 1}}},
    {"CallmesIsCalmess", {{"autorun.acd", "callmes \"sub\" \"l\"\n14\n"}, {"sub.acd", "14\nlabel \"l\"\nreturn\n"}}, 0, 1, {}},
    {"ChangeWithoutLabelStartsAtLineZeroWithEmptyStacks",
     {{"autorun.acd", "if 1\n{\ncall \"c\"\n}\nlabel \"c\"\nchange \"sub\"\n"}, {"sub.acd", "14\n"}}, 1, 0, {}, 0, 0},
    {"ChangeFindsTheLastScriptOfTheName",
     {{"autorun.acd", "change \"sub\"\n"}, {"sub.acd", "let \"A\" 1\n14\n"}, {"sub_acd", "let \"A\" 2\n14\n"}}, 2, 1, {{"A", 2}}},
    {"CalmessFindsTheFirstScriptOfTheName",
     {{"autorun.acd", "calmess \"sub\"\n"}, {"sub.acd", "let \"A\" 1\n14\n"}, {"sub_acd", "let \"A\" 2\n14\n"}}, 1, 1, {{"A", 1}}, 0, 1},

    // Blocks.
    {"IfOnTwoRunsItsBodyWhileOnTwoSkipsIt",
     {{"autorun.acd", "let \"A\" 2\nif A\n{\nlet \"B\" 1\n}\nwhile A\n{\nlet \"C\" 1\n}\n14\n"}}, 0, 9, {{"B", 1}, {"C", 0}}},
    {"NestedBracesBelongToTheOuterBlock",
     {{"autorun.acd", "if 1\n{\nif 0\n{\nlet \"A\" 1\n}\nlet \"B\" 1\n}\nlet \"C\" 1\n14\n"}}, 0, 9,
     {{"A", 0}, {"B", 1}, {"C", 1}}},
    {"IfFalseRunsTheElseBody",
     {{"autorun.acd", "if 0\n{\nlet \"A\" 1\n}\nelse\n{\nlet \"B\" 1\n}\nlet \"C\" 1\n14\n"}}, 0, 9,
     {{"A", 0}, {"B", 1}, {"C", 1}}},
    {"IfTrueSkipsTheElseBody",
     {{"autorun.acd", "if 1\n{\nlet \"A\" 1\n}\nelse\n{\nlet \"B\" 1\n}\nlet \"C\" 1\n14\n"}}, 0, 9,
     {{"A", 1}, {"B", 0}, {"C", 1}}},
    {"EmptyBodyFalse", {{"autorun.acd", "if 0\n{\n}\nlet \"A\" 1\n14\n"}}, 0, 4, {{"A", 1}}},
    {"EmptyBodyTrue", {{"autorun.acd", "if 1\n{\n}\nlet \"A\" 1\n14\n"}}, 0, 4, {{"A", 1}}},
    {"EmptyElseBody", {{"autorun.acd", "if 0\n{\nlet \"A\" 1\n}\nelse\n{\n}\nlet \"B\" 1\n14\n"}}, 0, 8, {{"A", 0}, {"B", 1}}},
    {"ForOverZeroToTwoLeavesThree",
     {{"autorun.acd", "for I=0 I<3 1\n{\nlet \"B\" B*10+I+1\n}\n14\n"}}, 0, 4, {{"I", 3}, {"B", 123}}},
    {"ForWhoseConditionFailsAtOnce", {{"autorun.acd", "for I=5 I<3 1\n{\nlet \"B\" 1\n}\n14\n"}}, 0, 4, {{"I", 5}, {"B", 0}}},
    {"WhileCounts", {{"autorun.acd", "while A<5\n{\nlet \"A\" A+1\n}\n14\n"}}, 0, 4, {{"A", 5}}},
    {"WhileKeepsAnElsePartItNeverUses", {{"autorun.acd", "while 0\n{\n}\nelse\n{\n}\n"}}, 0, 3, {}},
    {"FuncDefinitionIsSkippedAndFcallRunsIt",
     {{"autorun.acd", "func \"add\" \"x\" \"y\"\n{\nfreturn x+y\n}\nfcall \"add\" \"2\" \"30\"\nlet \"A\" F\n14\n"}}, 0, 6,
     {{"A", 32}, {"F", 32}}},
    {"FreturnWithoutValueKeepsF",
     {{"autorun.acd", "let \"F\" 7\nfunc \"g\"\n{\nfreturn\n}\nfcall \"g\"\n14\n"}}, 0, 6, {{"F", 7}}},
    {"FreturnCutsTheBlocksOfTheBody",
     {{"autorun.acd", "func \"g\"\n{\nif 1\n{\nwhile 1\n{\nfreturn 3\n}\n}\n}\nif 1\n{\nfcall \"g\"\n14\n}\n"}}, 0, 13,
     {{"F", 3}}, 1, 0},
    {"FcallWithSixParameters",
     {{"autorun.acd",
       "func \"f\" \"a\" \"b\" \"c\" \"d\" \"e\" \"g\"\n{\nfreturn a+b+c+d+e+g\n}\nfcall \"f\" \"1\" \"2\" \"3\" \"4\" \"5\" \"6\"\n14\n"}},
     0, 5, {{"F", 21}}},
};

class ControlFlow : public ScriptRun, public ::testing::WithParamInterface<FlowCase> {};

// Runs one row on a fresh engine and compares the interpreter's state after the stop. The order
// matters: a script error is reported by its box text first, and the positions are read only once
// the run is known to have halted.
TEST_P(ControlFlow, HaltsWhereTheScriptWent) {
    const FlowCase& c = GetParam();
    Start(c.scripts);
    // A script error shows itself as a box, so its text is turned from Shift-JIS into UTF-8 to be
    // readable in the test output.
    EXPECT_TRUE(Boxes().empty()) << Cp932ToUtf8(Boxes().empty() ? "" : Boxes()[0].str());
    // Halted also requires GS_RUN, so a script that closed the game ends the test here instead of
    // failing on each comparison below.
    ASSERT_TRUE(Halted());
    EXPECT_EQ(view->m_script.m_nCurScript, c.script);
    EXPECT_EQ(view->m_script.m_nPC, c.pc);
    for (auto& [name, value] : c.vars) EXPECT_EQ(Var(name.c_str()), value) << name;
    EXPECT_EQ(view->m_script.m_blockStack.size(), c.blocks);
    EXPECT_EQ(view->m_script.m_callStack.size(), c.frames);
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits without spaces.
INSTANTIATE_TEST_SUITE_P(Scripts, ControlFlow, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// The frame is pushed before the label is looked up, so a call to a missing label leaves its frame
// behind. A change that searches first would alter the state seen after the error.
TEST_F(ScriptRun, CallThatFailsHasAlreadyPushedItsFrame) {
    Run("if 1\n{\ncall \"nowhere\"\n}\n");
    ASSERT_EQ(view->m_script.m_callStack.size(), 1u);
    const CallFrame& f = view->m_script.m_callStack.back();
    EXPECT_EQ(f.nKind, CF_CALL);
    EXPECT_EQ(f.nScript, 0);
    EXPECT_EQ(f.nPC, 3);
    // The if block is open at the call. This depth is what a return cuts the block stack back to.
    EXPECT_EQ(f.nBlockDepth, 1);
}

TEST_F(ScriptRun, ResumeFrameCarriesOnPastTheEndOfAScript) {
    Start({{"autorun.acd", "14\n"}, {"sub.acd", "let \"A\" 1\n"}});
    // The values are the kind, the script, the line and the block depth to go back to.
    view->m_script.m_callStack.push_back(CallFrame{CF_RESUME, 0, 2, 0});
    view->m_script.m_nCurScript = 1;
    view->m_script.m_nPC = 0;
    view->m_script.m_scripts[0].m_pLines.resize(3);  // the resume target is a label (a no-op) then the end
    view->m_script.m_scripts[0].m_nLines = 3;
    view->m_script.m_scripts[0].m_pLines[2].m_nOpcode = 14;
    RunScript(*view);
    EXPECT_EQ(Var("A"), 1);
    EXPECT_TRUE(Halted());
    EXPECT_EQ(view->m_script.m_nCurScript, 0);
    EXPECT_EQ(view->m_script.m_nPC, 2);
    EXPECT_TRUE(view->m_script.m_callStack.empty());
}

// return takes a call frame only: over a resume frame it is the stack error, and the resume frame
// stays for the run loop.
TEST_F(ScriptRun, ReturnOverAResumeFrameIsAStackError) {
    // The hook is set before Run because the start-up load already executes the script; the frame
    // has to be on the stack by then.
    beforeLoad = [&] { view->m_script.m_callStack.push_back(CallFrame{CF_RESUME, 0, 3, 0}); };
    Run("return\nlet \"A\" 1\n14\n14\n");
    EXPECT_EQ(Boxes(), std::vector<CString>{Sjis("スタックエラー\nreturnに対するcall,callmesがありません\n\n"
                                                 "復帰できないエラーのためプログラムは強制終了されます")});
    EXPECT_EQ(Var("A"), 0);
    ASSERT_EQ(view->m_script.m_callStack.size(), 1u);
    EXPECT_EQ(view->m_script.m_callStack.back().nKind, CF_RESUME);
}

// The step is added in 64 bits and the sum kept inside the int range before the store clamps it
// to the variable's width: a step near INT_MAX takes a register to its top, not round to below 0.
TEST_F(ScriptRun, ForStepNearTheIntLimitDoesNotWrap) {
    // The condition tests B and not A, so the body runs exactly once whatever the step does to A.
    // After it A is 1 + 2147483647 = 2147483648, one more than an int holds; the sum is kept at
    // 2147483647 and the store lowers it to 65536. A 32-bit addition would have given a negative
    // number.
    Run("for A=1 B<1 2147483647\n{\nlet \"B\" B+1\n}\n14\n");
    ASSERT_TRUE(Halted());
    EXPECT_EQ(Var("B"), 1);
    EXPECT_EQ(Var("A"), 65536);
}

}  // namespace
}  // namespace tessel::test
