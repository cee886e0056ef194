// Every fatal script error: the exact box text (Shift-JIS bytes), a plain OK box, and the game
// closing through the run loop.
#include "tests/script/runloop/RunLoopFixture.h"

namespace tessel::test {
namespace {

// A macro and not a constant, because the rows join it to their text as adjacent string literals.
// Rows whose box ends in the word ERRMSG_FATAL spell that out and leave the macro off.
#define TAIL "復帰できないエラーのためプログラムは強制終了されます"

// The first script is the one that starts, and the text is the whole box in UTF-8, converted to
// Shift-JIS only for the comparison. Line breaks and the full-width spaces around the colon are
// part of what is checked.
struct FatalCase {
    const char* name;
    std::vector<AcdSource> scripts;
    const char* text;
};

// Some rows need a second look. The two-label rows fail because the running script lacks the label
// and two others have it; its own label would have won. In ReturnAfterJmpEmptiedTheCallStack the
// call did push a frame, but the jmp dropped it. A function body opens no block, so
// FunctionWithoutFreturn reaches its closing brace with an empty block stack and gets the same
// text as a lone brace. FcallArityMismatch reports a missing function, as the parameter count is
// part of the match. The condition is quoted as written, A+1 and not its value.
const FatalCase kCases[] = {
    {"JmpLabelMissing", {{"autorun.acd", "jmp \"nowhere\"\n"}},
     "スクリプトエラー\njmpで指定されたラベルが見つかりません\n\nnowhere\n\n" TAIL},
    {"JmpLabelInTwoOtherScripts",
     {{"autorun.acd", "jmp \"x\"\n"}, {"a.acd", "label \"x\"\n"}, {"b.acd", "label \"x\"\n"}},
     "スクリプトエラー\njmpで指定されたラベルが複数あります\n\nERRMSG_FATAL"},
    {"CallLabelMissing", {{"autorun.acd", "call \"nowhere\"\n"}},
     "スクリプトエラー\ncallで指定されたラベルが見つかりません\n\nnowhere\n\n" TAIL},
    {"CallLabelInTwoOtherScripts",
     {{"autorun.acd", "call \"x\"\n"}, {"a.acd", "label \"x\"\n"}, {"b.acd", "label \"x\"\n"}},
     "スクリプトエラー\ncallで指定されたラベルが複数あります\n\nx\n\n" TAIL},
    {"CalmessLabelMissing", {{"autorun.acd", "calmess \"sub\" \"nowhere\"\n"}, {"sub.acd", "label \"here\"\n"}},
     "スクリプトエラー\ncalmessで指定されたラベルが見つかりません\n\nERRMSG_FATAL"},
    {"ChangeLabelMissing", {{"autorun.acd", "change \"sub\" \"nowhere\"\n"}, {"sub.acd", "14\n"}},
     "スクリプトエラー\nchangeで指定されたラベルが見つかりません\n\nERRMSG_FATAL"},
    {"ReturnWithoutCall", {{"autorun.acd", "return\n"}},
     "スタックエラー\nreturnに対するcall,callmesがありません\n\n" TAIL},
    {"ReturnAfterJmpEmptiedTheCallStack", {{"autorun.acd", "call \"f\"\nlabel \"f\"\njmp \"g\"\nlabel \"g\"\nreturn\n"}},
     "スタックエラー\nreturnに対するcall,callmesがありません\n\n" TAIL},
    {"ReturnOverFunctionFrame", {{"autorun.acd", "func \"f\"\n{\nreturn\n}\nfcall \"f\"\n"}},
     "スタックエラー\nreturnに対するcall,callmesがありません\n\n" TAIL},
    {"IfWithoutBrace", {{"autorun.acd", "let \"A\" 1\n@42 if A+1\nlet \"A\" 2\n"}},
     "スタックエラー\nifスタックブロックが作成できません\n\nスクリプト名 ： autorun\n42\nif条件式 ： A+1\n\n" TAIL},
    {"WhileWithoutClosingBrace", {{"autorun.acd", "while A<3\n{\nlet \"A\" A+1\n"}},
     "スタックエラー\nwhileスタックブロックが作成できません\n\nスクリプト名 ： autorun\nwhile条件式 ： A<3\n\n" TAIL},
    {"ElseWithoutBrace", {{"autorun.acd", "if 1\n{\n}\nelse\nlet \"A\" 1\n"}},
     "スタックエラー\nifスタックブロックが作成できません\n\nスクリプト名 ： autorun\n1\nif条件式 ： 1\n\n" TAIL},
    {"ForWithoutBrace", {{"autorun.acd", "for I=0 I<3 I+1\n"}},
     "スタックエラー\nforスタックブロックが作成できません\n\nERRMSG_FATAL"},
    {"FuncWithoutBrace", {{"autorun.acd", "func \"f\"\n"}},
     "スタックエラー\nfuncスタックブロックが作成できません\n\nスクリプト名 ： autorun\nfunc式 ： \n\n" TAIL},
    {"BlockEndWithoutOpen", {{"autorun.acd", "}\n"}},
     "スタック情報エラー\n}に対する{がありません\n\n" TAIL},
    {"FunctionWithoutFreturn", {{"autorun.acd", "func \"f\"\n{\nlet \"A\" 1\n}\nfcall \"f\"\n"}},
     "スタック情報エラー\n}に対する{がありません\n\n" TAIL},
    {"BlockEndNotClosingTheTopIf", {{"autorun.acd", "if 1\n{\ncalmess \"sub\"\n}\n"}, {"sub.acd", "}\n"}},
     "スタックエラー\nスタック情報が不正です\n\n" TAIL},
    // Failures that would otherwise dispatch their line again for ever.
    {"CalmessScriptMissing", {{"autorun.acd", "calmess \"nosuch\"\n"}},
     "スクリプトエラー\ncalmessで指定されたスクリプトが見つかりません\n\nnosuch\n\n" TAIL},
    {"CalmessScriptNameInCapitals", {{"autorun.acd", "callmes \"Sub\"\n"}, {"sub.acd", "14\n"}},
     "スクリプトエラー\ncalmessで指定されたスクリプトが見つかりません\n\nSub\n\n" TAIL},
    {"ChangeScriptMissing", {{"autorun.acd", "change \"nosuch\" \"x\"\n"}},
     "スクリプトエラー\nchangeで指定されたスクリプトが見つかりません\n\nnosuch\n\n" TAIL},
    {"FcallArityMismatch", {{"autorun.acd", "func \"add\" \"x\" \"y\"\n{\nfreturn x+y\n}\nfcall \"add\" \"1\"\n"}},
     "スクリプトエラー\nfcallで指定された関数が見つかりません\n\nadd\n\n" TAIL},
    {"FcallOfNoFunction", {{"autorun.acd", "fcall \"nothing\"\n"}},
     "スクリプトエラー\nfcallで指定された関数が見つかりません\n\nnothing\n\n" TAIL},
    {"FcallWithSevenParameters",
     {{"autorun.acd",
       "func \"f\" \"a\" \"b\" \"c\" \"d\" \"e\" \"g\" \"h\"\n{\nfreturn\n}\nfcall \"f\" \"1\" \"2\" \"3\" \"4\" \"5\" \"6\" \"7\"\n"}},
     "スクリプトエラー\nfcallの引数が多すぎます\n\nf\n\n" TAIL},
    {"FreturnWithoutFcall", {{"autorun.acd", "freturn 1\n"}},
     "スタックエラー\nfreturnに対するfcallがありません\n\n" TAIL},
    {"FreturnOverCallFrame", {{"autorun.acd", "call \"f\"\nlabel \"f\"\nfreturn\n"}},
     "スタックエラー\nfreturnに対するfcallがありません\n\n" TAIL},
    {"DimRefused", {{"autorun.acd", "dim \"toolongname\" 4\n"}},
     "スクリプトエラー\ndimで配列を宣言できません\n\ntoolongname\n\n" TAIL},
    {"DimClearOfUndeclaredArray", {{"autorun.acd", "dim_clear nosuch\n"}},
     "スクリプトエラー\ndim_clearで指定された配列がありません\n\nnosuch\n\n" TAIL},
};

class FatalError : public ScriptRun, public ::testing::WithParamInterface<FatalCase> {};

// Runs one row and checks the box first, then that the game has closed within the short stretch of
// virtual time that Start runs.
TEST_P(FatalError, ShowsItsTextAndClosesTheGame) {
    Start(GetParam().scripts);
    // The complete list is compared, so a second box after the fatal one fails the test as well.
    // Being an ASSERT, it also guarantees that element 0 exists for the next line.
    ASSERT_EQ(Boxes(), std::vector<CString>{Sjis(GetParam().text)});
    EXPECT_EQ(platform->headless->Boxes[0].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(g_nGameState, GS_CLOSING);
    // The state alone could be set without the close being carried out; the missing main window
    // shows that it was.
    EXPECT_FALSE(platform->headless->HasMainWindow());
}

// Rows are told apart by name in the test output, so a new row needs a name of its own without
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Scripts, FatalError, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(ScriptRun, LabelListNamingAnOrdinaryLineIsAnInternalError) {
    // Only a damaged script set can hold such a list; every search through it fails.
    Run("14\njmp \"x\"\nlabel \"x\"\n14\n");
    view->m_script.m_scripts[0].m_lstLabels.push_back(0);
    // The list was changed after the load, so the index of the script and that of the whole set
    // are both built again; otherwise the search could go on using what was indexed before.
    view->m_script.m_scripts[0].BuildIndex();
    view->m_script.m_scripts.BuildIndex();
    view->m_script.m_nPC = 1;
    RunScript(*view);
    EXPECT_EQ(Boxes(), std::vector<CString>{Sjis("内部エラー\nラベル情報が不正です\n\nERRMSG_FATAL")});
    EXPECT_EQ(g_nGameState, GS_CLOSING);
}

}  // namespace
}  // namespace tessel::test
