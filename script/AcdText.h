#pragma once
// The text form of scripts, read and written by the script tools and by test fixtures.
//
// One script line per text line (UTF-8; texts are converted to Shift-JIS):
//
//     [@<source line>] <command> <argument>...        ; comment
//
//   command    the opcode's name ("label", "jmp", "let", "mes", ...: see OpcodeName), its
//              number (0 to 255), or "{" and "}" for the block lines
//   "text"     a string argument (A0, A1, ... in order). \" is a quote, \\ a backslash and \xHH
//              one raw byte (a line feed is \x0a; Shift-JIS that has no UTF-8 form); the
//              message escapes \b \c \d \e \n \s \u \w \$ stay in the text as written, so
//              "\n" is the message's new line (the backslash and "n"), not a line-feed byte
//   token      an expression argument (B0, B1, ... in order): any run of characters without
//              blanks or quotes, e.g. X+1 or 30
//   A:<x>, B:<x>  a string or expression argument given explicitly, as a token or a "text"
//
// Blank lines and comments (";" where an argument could start) make no script line. The
// source line stored with a line is its text line number unless "@<n>" gives another.
//
//     label "start"
//     let "X" X+1
//     if B:"X == 3"
//     {
//         mes "三回目です。\c\b<1>\$<X>\b<0>回\n"
//         jmp "start"
//     }
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "script/ScriptLine.h"

struct AcdTextError {
    int nLine = 0;  // text line, 1-based
    std::string strMessage;
};

// Thrown by the *OrThrow forms: "line <n>: <message>".
class AcdTextException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// UTF-8 -> Shift-JIS; false (out unspecified) when a character has no Shift-JIS form.
bool Utf8ToShiftJis(std::string_view utf8, std::string& out);

// Text form -> lines (m_nIndex numbered from 0). False with the first error.
bool AssembleAcdText(std::string_view utf8, std::vector<CScriptLine>& lines, AcdTextError& error);
// Text form -> .acd file image.
bool AssembleAcd(std::string_view utf8, std::vector<BYTE>& image, AcdTextError& error);
std::vector<BYTE> AssembleAcdOrThrow(std::string_view utf8);

// A message text whose characters the engine would not take as it means: the typewriter takes
// every character as a pair of bytes, so one single-byte character outside the escapes (and the
// apostrophes of ruby) shifts the rest of the message.
struct AcdMessageWarning {
    int nSrcLine = 0;  // the line's source line
    std::string strCharacter;  // the first such character as a quoted text writes it ("\x0a", "\\", "E")
};
std::vector<AcdMessageWarning> FindSingleByteInMessages(const std::vector<CScriptLine>& lines);

// Lines -> text form; assembling the result gives the same lines.
std::string DisassembleAcdLines(const std::vector<CScriptLine>& lines);
// .acd file image -> text form. False (with a reason) for a wrong magic field or a malformed body.
bool DisassembleAcd(const std::vector<BYTE>& image, std::string& text, std::string& error);
