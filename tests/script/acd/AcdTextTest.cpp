// The script text form: what it assembles to, how it fails, and that disassembling gives text
// that assembles to the same bytes.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "script/AcdFormat.h"
#include "script/AcdText.h"
#include "script/Opcodes.h"

namespace {

// A non-void helper cannot use ASSERT, so a failed assembly is recorded and whatever lines exist
// are returned. Callers that index the result check its size first.
std::vector<CScriptLine> Assemble(std::string_view text) {
    std::vector<CScriptLine> lines;
    AcdTextError error;
    EXPECT_TRUE(AssembleAcdText(text, lines, error)) << "line " << error.nLine << ": " << error.strMessage;
    return lines;
}

// Takes a script image through text and back. A failed disassembly is only recorded, and the text
// it left is still assembled, which throws if that text is malformed.
std::vector<BYTE> Reassembled(const std::vector<BYTE>& image) {
    std::string text, error;
    EXPECT_TRUE(DisassembleAcd(image, text, error)) << error;
    return AssembleAcdOrThrow(text);
}

TEST(AcdText, AssemblesCommandsArgumentsAndSourceLines) {
    const auto lines = Assemble(
        "\xEF\xBB\xBF; a script\r\n"
        "label \"start\"\r\n"
        "\n"
        "  let \"X\" X+1   ; count\n"
        "@500 if B:\"X == 3\"\n"
        "{\n"
        "mes \"\xE3\x81\x93\xE3\x82\x93\\n\\x0a\\\"q\\\" \\\\ \\x81\\x40\"\n"
        "}\n"
        "14 A:bare B:\"\"\n"
        "JMP \"start\"");
    ASSERT_EQ(lines.size(), 8u);

    EXPECT_EQ(lines[0].m_nOpcode, OP_LABEL);
    // Source lines count the text's own lines from 1, including those that assemble to nothing.
    EXPECT_EQ(lines[0].m_nSrcLine, 2);
    EXPECT_EQ(lines[0].m_nArgCount, 1);
    EXPECT_EQ(lines[0].m_astrArg[0], "start");

    EXPECT_EQ(lines[1].m_nOpcode, OP_LET);
    EXPECT_EQ(lines[1].m_nSrcLine, 4);
    EXPECT_EQ(lines[1].m_nIndex, 1);
    // A quoted word goes to the string arguments and a bare one to the expressions. The blanks and
    // the comment after X+1 are not part of it.
    EXPECT_EQ(lines[1].m_astrArg[0], "X");
    EXPECT_EQ(lines[1].m_nExprCount, 1);
    EXPECT_EQ(lines[1].m_astrExpr[0], "X+1");

    EXPECT_EQ(lines[2].m_nOpcode, OP_IF);
    // The @ prefix replaces the line number the text would give, here 5.
    EXPECT_EQ(lines[2].m_nSrcLine, 500);
    // The B: prefix sends a quoted word to the expressions, which is how an expression can hold
    // blanks.
    EXPECT_EQ(lines[2].m_astrExpr[0], "X == 3");
    EXPECT_EQ(lines[3].m_nOpcode, OP_BLOCK_OPEN);
    EXPECT_EQ(lines[5].m_nOpcode, OP_BLOCK_CLOSE);

    // UTF-8 text becomes Shift-JIS; the message escape stays, the others are single bytes.
    EXPECT_EQ(lines[4].m_astrArg[0].str(), "\x82\xb1\x82\xf1\\n\n\"q\" \\ \x81\x40");

    // A command may be given by its number, as 14 must be because it has no name. A: makes a bare
    // word a string argument, and an empty B:"" still counts as one expression.
    EXPECT_EQ(lines[6].m_nOpcode, 14);
    EXPECT_EQ(lines[6].m_nArgCount, 1);
    EXPECT_EQ(lines[6].m_astrArg[0], "bare");
    EXPECT_EQ(lines[6].m_nExprCount, 1);
    EXPECT_EQ(lines[6].m_astrExpr[0], "");

    EXPECT_EQ(lines[7].m_nOpcode, OP_JMP);
    EXPECT_EQ(lines[7].m_nSrcLine, 10);
}

TEST(AcdText, RejectsMalformedLinesWithTheirLineNumber) {
    // One string more than the 20 a line may hold.
    const std::string twentyOne = [] {
        std::string s = "select";
        for (int i = 0; i < 21; ++i) s += " \"x\"";
        return s;
    }();
    const struct {
        std::string text;
        std::string messagePart;
    } cases[] = {
        {"frobnicate", "unknown command"},
        {"256", "0 to 255"},
        {"mes \"open", "unterminated"},
        {"mes \"a\\q\"", "escape"},
        {"mes \"a\\x4\"", "escape"},
        {"mes \"a\"b", "blank expected"},
        {"let x\"y", "quote inside"},
        {"let A: 1", "missing value"},
        {"@x mes \"a\"", "source line"},
        {"@12", "command expected"},
        {twentyOne, "more than 20 string"},
        {"mes \"\xF0\x9F\x98\x80\"", "Shift-JIS"},
    };
    for (const auto& c : cases) {
        std::vector<CScriptLine> lines;
        AcdTextError error;
        EXPECT_FALSE(AssembleAcdText("label \"ok\"\n\n" + c.text, lines, error)) << c.text;
        EXPECT_EQ(error.nLine, 3) << c.text;
        EXPECT_NE(error.strMessage.find(c.messagePart), std::string::npos) << c.text << " -> " << error.strMessage;
    }
    EXPECT_THROW(AssembleAcdOrThrow("nosuch"), AcdTextException);
}

// Every message escape is written as the engine reads it, and comes back the same way.
TEST(AcdText, MessageEscapesStayInTheText) {
    const auto lines = Assemble(
        "mes \"\\b<1>\\c\\d3\\e\\n\\s\\u\\w<5>\\$<X>\"\n"
        "mes \"\\\\n\\x0a\\\\\\\\\"\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].m_astrArg[0].str(), "\\b<1>\\c\\d3\\e\\n\\s\\u\\w<5>\\$<X>");
    // The doubled backslash before n becomes one, leaving the message escape as two characters,
    // while \x0a becomes a real line feed byte. The four backslashes at the end become two.
    EXPECT_EQ(lines[1].m_astrArg[0].str(), "\\n\n\\\\");
    const std::string text = DisassembleAcdLines(lines);
    // The second line does not return in its source spelling: a backslash before n is written
    // single, since that already reads as the message escape. Only the assembled bytes must match.
    EXPECT_EQ(text, "mes \"\\b<1>\\c\\d3\\e\\n\\s\\u\\w<5>\\$<X>\"\nmes \"\\n\\x0a\\\\\\\\\"\n");
    std::vector<CScriptLine> again;
    AcdTextError error;
    ASSERT_TRUE(AssembleAcdText(text, again, error));
    EXPECT_EQ(again[1].m_astrArg[0], lines[1].m_astrArg[0]);
    // Control bytes are written as bytes; "\r" and "\t" are no escapes of either kind.
    EXPECT_FALSE(AssembleAcdText("mes \"\\t\"", again, error));
    EXPECT_FALSE(AssembleAcdText("mes \"\\r\"", again, error));
}

TEST(AcdText, DisassemblyOfAWrittenScriptAssemblesToTheSameBytes) {
    const std::string text =
        "label \"start\"\n"
        "let \"X\" X+1\n"
        "\n"
        "; gaps in the source line numbers\n"
        "if B:\"X == 3\"\n"
        "{\n"
        "    mes \"\xE4\xB8\x89\xE5\x9B\x9E\xE3\x82\xBD\\n\\x09\\x0d\\c\\w<3>\\\"\\\\\\x7f\\x01\"\n"
        "    mes \"\\\\n\\\\x \\\\\"\n"
        "}\n"
        "else\n"
        "{\n"
        "}\n"
        "@-7 14\n"
        "@100000 select \"a\" \"\" B:\"A:1\" B:\";x\" B:\"\"\n"
        "mes \"\\x80\\xfd\\xa0\\x81\"\n"
        "mes \"\\x81\\x0a\\x82\"\n"
        "let \"\xE5\xA4\x89\" B:\"\xE5\xA4\x89+1\"\n";
    // Images are compared rather than texts, because comments, blank lines and spelling are not
    // kept. The script includes a negative and a very large source line, empty strings between
    // others, and lead bytes without a valid second byte.
    const std::vector<BYTE> image = AssembleAcdOrThrow(text);
    EXPECT_EQ(Reassembled(image), image);
}

// Lines of random bytes, opcodes and counts survive the text form unchanged.
TEST(AcdText, RandomLinesSurviveTheTextForm) {
    // The fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 rng(20261218);
    auto randomText = [&](int maxLen) {
        // Lengths run from 0 to maxLen inclusive, so empty strings occur too.
        std::string s(rng() % static_cast<unsigned>(maxLen + 1), '\0');
        for (char& c : s) {
            // Mostly Shift-JIS-looking bytes, with every byte value possible.
            const unsigned r = rng() % 4;
            // The branches give any byte, 0x81 to 0x9F (lead bytes), 0x40 to 0x7F (possible second
            // bytes) and 0x20 to 0x7E. Drawn independently, they also make broken pairs.
            c = static_cast<char>(r == 0 ? rng() % 256 : r == 1 ? 0x81 + rng() % 0x1F : r == 2 ? 0x40 + rng() % 0x40 : 0x20 + rng() % 0x5F);
        }
        return CString(s);
    };
    std::vector<CScriptLine> lines(300);
    for (auto& line : lines) {
        line.m_nOpcode = static_cast<BYTE>(rng() % 256);
        // The full 32-bit range is used, so about half the source lines are negative.
        line.m_nSrcLine = static_cast<INT32>(rng());
        // The remainder by 21 gives 0 to 20, up to the most strings the text form accepts.
        line.m_nArgCount = static_cast<BYTE>(rng() % 21);
        line.m_nExprCount = static_cast<BYTE>(rng() % 21);
        for (int i = 0; i < line.m_nArgCount; ++i) line.m_astrArg.Set(i, randomText(12));
        for (int i = 0; i < line.m_nExprCount; ++i) line.m_astrExpr.Set(i, randomText(8));
    }
    // The image is written straight from the lines, so the first text in the round trip is the
    // disassembler's own.
    const std::vector<BYTE> image = WriteAcdImage(lines);
    EXPECT_EQ(Reassembled(image), image);
}

TEST(AcdText, DisassemblyRefusesWhatIsNotAScript) {
    std::string text, error;
    EXPECT_FALSE(DisassembleAcd({'A', 'R', 'C', 0, 0, 0, 0, 0, 3, 'A', 'C', 'D'}, text, error));
    std::vector<BYTE> truncated = AssembleAcdOrThrow("mes \"hello\"\n");
    // Losing just the last byte must make the image refused, not read as a shorter script.
    truncated.pop_back();
    EXPECT_FALSE(DisassembleAcd(truncated, text, error));
}

TEST(AcdText, MessagesWithASingleByteCharacterOutsideTheEscapesAreFound) {
    struct Case {
        const char* source;
        const char* found;  // the character reported as the text writes it, "" for none
    };
    // Escapes and their parameters are passed over, even one left unclosed at the end, and so are
    // the quotes around a word and its reading. Full-width digits pass while a plain 3 is
    // reported, and the select line gives no warning.
    const Case cases[] = {
        {"mes \"全角だけです。\\c\"", ""},
        {"mes \"矢印キーとEnterで\\s\"", "E"},
        {"mes \"\\b<1>黄色\\b<0>\\w<40>間\\n行\\e\\s\\c\"", ""},
        {"mes \"値は\\$<3>、題は\\u。\"", ""},
        {"mes \"'漢字'かんじ'です\"", ""},
        {"mes \"１２3\"", "3"},
        {"mes \"文字\\\\qです\"", "\\\\"},
        {"mes \"改行\\x0aです\"", "\\x0a"},
        {"mes \"引用\\\"です\"", "\\\""},
        {"mes \"半角カナ\\xb1\"", "ｱ"},
        {"mes \"終わりの\\b<1\"", ""},
        {"select \"(0)隠れた\" \"\\d1\"", ""},
    };
    for (const Case& c : cases) {
        std::vector<CScriptLine> lines;
        AcdTextError error;
        ASSERT_TRUE(AssembleAcdText(std::string("\n") + c.source + "\n", lines, error)) << c.source;
        const std::vector<AcdMessageWarning> found = FindSingleByteInMessages(lines);
        if (!*c.found) {
            EXPECT_TRUE(found.empty()) << c.source;
            continue;
        }
        // A message gives one warning, for its first such character: "Enter" has five but only E
        // is reported.
        ASSERT_EQ(found.size(), 1u) << c.source;
        EXPECT_EQ(found[0].strCharacter, c.found) << c.source;
        EXPECT_EQ(found[0].nSrcLine, 2) << c.source;
    }
}

TEST(Opcodes, NamesAreTheConstantsLowerCasedAndLookedUpBack) {
    EXPECT_STREQ(OpcodeName(OP_LABEL), "label");
    EXPECT_STREQ(OpcodeName(OP_BGM_FADEOUT_WAIT), "bgm_fadeout_wait");
    EXPECT_STREQ(OpcodeName(OP_CALMESS), "calmess");
    EXPECT_STREQ(OpcodeName(OP_CALLMES), "callmes");
    EXPECT_STREQ(OpcodeName(OP_NOP242), "nop242");
    EXPECT_EQ(OpcodeName(14), nullptr);
    EXPECT_EQ(OpcodeName(134), nullptr);
    // Every value but those without a handler has a name, and the name leads back to it.
    const std::set<int> unnamed = {14, 15, 32, 33, 76, 77, 91, 104, 105};
    for (int op = 0; op < 256; ++op) {
        const char* name = OpcodeName(op);
        // Besides the nine listed values, 134 to 241 and 243 to 255 have no name, which leaves 126
        // named, the last being 242.
        const bool expectName = !unnamed.count(op) && !(op >= 134 && op <= 241) && op < 243;
        ASSERT_EQ(name != nullptr, expectName) << op;
        if (name) {
            // This also proves the names distinct: if two values shared one, the lookup could lead
            // back to only one of them.
            EXPECT_EQ(OpcodeFromName(name), std::optional<BYTE>(static_cast<BYTE>(op))) << name;
        }
    }
    EXPECT_FALSE(OpcodeFromName("nosuch").has_value());
}

}  // namespace
