// Parsing script file images into CScript: the lines, their indexes and read states, and every
// way a damaged file fails without reading out of bounds.
#include <gtest/gtest.h>

#include "platform/core/Encoding.h"
#include "platform/core/File.h"
#include "script/AcdFormat.h"
#include "script/AcdText.h"
#include "script/Opcodes.h"
#include "script/Script.h"
#include "script/ScriptMessages.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {

using tessel::test::MessageBoxRecorder;

// Checks how the bytes of a script file become the lines of a CScript, and what remains when those
// bytes are damaged. Images come either from AssembleAcdOrThrow, which turns the sample text into
// a complete file, or from ImageOfBody, which wraps bytes chosen by hand so that a body can break
// one particular rule. FromImage hands them to a script, LoadFromMemory parses them, and the tests
// then read the line array, the two lists and the read states. The later tests clear a single
// line, load from disk and pass read states through a CArchive.
const char* const kSample =
    "label \"top\"\n"
    "mes \"one\"\n"
    "func \"f\" \"a\"\n"
    "{\n"
    "freturn a\n"
    "}\n"
    "label \"end\"\n"
    "mes \"two\"\n";

CScript FromImage(std::vector<BYTE> image) {
    CScript script;
    // The size is taken before the move, because a moved-from vector is empty and m_nRawSize would
    // become 0.
    script.m_nRawSize = static_cast<int>(image.size());
    script.m_pRaw = std::move(image);
    return script;
}

// A body written byte by byte (not by our writer) and wrapped into a file image.
std::vector<BYTE> ImageOfBody(std::vector<BYTE> body) {
    // Scrambling works in place on this function's own copy, so the caller's bytes stay plain. The
    // 12 header bytes go in front unscrambled.
    ScrambleAcdBody(body.data(), body.size());
    const BYTE header[] = {'A', 'C', 'D', 0, 0, 0, 0, 0, 3, 'A', 'C', 'D'};
    std::vector<BYTE> image(std::begin(header), std::end(header));
    image.reserve(image.size() + body.size());
    for (BYTE b : body) image.push_back(b);
    return image;
}

std::vector<BYTE> Le32(INT32 v) {
    // The unsigned type keeps the shifts well defined for negative counts. The lowest byte comes
    // first: 7 gives 07 00 00 00 and -1 gives FF FF FF FF.
    const auto u = static_cast<DWORD>(v);
    return {static_cast<BYTE>(u), static_cast<BYTE>(u >> 8), static_cast<BYTE>(u >> 16), static_cast<BYTE>(u >> 24)};
}

std::vector<BYTE> Cat(std::initializer_list<std::vector<BYTE>> parts) {
    std::vector<BYTE> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(ScriptLoad, LoadsLinesListsAndReadStates) {
    MessageBoxRecorder boxes;
    std::vector<BYTE> image = AssembleAcdOrThrow(kSample);
    // The four bytes after the magic field are never looked at.
    image[8] = 0xEE, image[9] = 0x00, image[10] = 0xFF, image[11] = 0x12;
    // Bytes after the magic's NUL are not compared either.
    image[5] = 'x';
    CScript script = FromImage(image);
    ASSERT_EQ(script.LoadFromMemory(), 1);
    EXPECT_TRUE(boxes.boxes.empty());

    ASSERT_EQ(script.m_nLines, 8);
    ASSERT_EQ(script.m_pLines.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(script.m_pLines[i].m_nIndex, i);
    EXPECT_EQ(script.m_pLines[1].m_nOpcode, OP_MES);
    EXPECT_EQ(script.m_pLines[1].m_astrArg[0], "one");
    EXPECT_EQ(script.m_pLines[1].m_nSrcLine, 2);
    EXPECT_EQ(script.m_lstLabels, (std::vector<DWORD>{0, 6}));
    EXPECT_EQ(script.m_lstFuncs, (std::vector<DWORD>{2}));
    ASSERT_EQ(script.m_pReadState.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(script.m_pReadState[i].nLine, i);
    EXPECT_EQ(script.m_pReadState[1].nState, 0);
    EXPECT_EQ(script.m_pReadState[7].nState, 0);
    script.MarkLineRead(7);
    script.MarkLineRead(8);
    script.MarkLineRead(-1);
    EXPECT_EQ(script.GetReadState(7), 1);
    EXPECT_EQ(script.GetReadState(1), 0);
    EXPECT_EQ(script.GetReadState(8), 0);

    EXPECT_EQ(script.FindFirstLabel("end"), 6);
    // The func line carries two strings, "f" and "a", and the count asked for has to agree: 2
    // finds the line, 1 gives -1 although the name is the same.
    EXPECT_EQ(script.FindFunction("f", 2, 0), 2);
    EXPECT_EQ(script.FindFunction("f", 1, 0), -1);

    script.FreeLines();
    EXPECT_EQ(script.m_nLines, 0);
    EXPECT_TRUE(script.m_pLines.empty() && script.m_pRaw.empty() && script.m_pReadState.empty());
    EXPECT_TRUE(script.m_lstLabels.empty() && script.m_lstFuncs.empty());
    EXPECT_EQ(script.FindFirstLabel("end"), -1);
}

TEST(ScriptLoad, AnEmptyScriptLoads) {
    CScript script = FromImage(ImageOfBody(Le32(0)));
    EXPECT_EQ(script.LoadFromMemory(), 1);
    EXPECT_EQ(script.m_nLines, 0);
    EXPECT_TRUE(script.m_lstLabels.empty());
}

TEST(ScriptLoad, AWrongMagicShowsTheFormatBoxAndLoadsNothing) {
    for (std::vector<BYTE> image : {std::vector<BYTE>{'A', 'C', 'X', 0, 0, 0, 0, 0, 3, 'A', 'C', 'D', 0x5A},
                                    std::vector<BYTE>{'A', 'C', 'D', 'D', 0, 0, 0, 0, 3, 'A', 'C', 'D'},
                                    std::vector<BYTE>{'A', 'C', 'D', 0, 0}}) {
        MessageBoxRecorder boxes;
        CScript script = FromImage(image);
        EXPECT_EQ(script.LoadFromMemory(), 0);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, Utf8ToCp932("ACDファイルの形式が不正です"));
        EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OK));
        EXPECT_EQ(script.m_nLines, 0);
    }
    // A script that holds no bytes also returns 0, but quietly: the format box is for data that is
    // present and wrong.
    MessageBoxRecorder boxes;
    CScript none;
    EXPECT_EQ(none.LoadFromMemory(), 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(ScriptLoad, MalformedBodiesFailWithoutABoxOfTheirOwn) {
    // Ends just before the argument counts. The cases append the number of expressions, the
    // expressions, the number of strings and the strings, each string led by its length.
    const std::vector<BYTE> oneLine = Cat({Le32(1), Le32(7), {OP_MES}});
    // The 21 zero bytes are 21 empty strings and the last zero is the number of string arguments.
    // The data is therefore complete, and only the count of 21 can fail it, as a line has 20
    // slots.
    std::vector<BYTE> twentyOne = Cat({oneLine, {21}});
    for (int i = 0; i < 21; ++i) twentyOne.push_back(0);
    twentyOne.push_back(0);
    // A count of 0x7FFFFFFF with one record behind it leaves one line, so the array must not be
    // sized from the count alone. In the last two cases a length byte of FF announces a 16-bit
    // value: FFFE marks a wide string, while FFFF says that a 32-bit length follows, here
    // 7FFFFFFF.
    const struct {
        const char* what;
        std::vector<BYTE> body;
        int nLines;  // lines that exist afterwards
    } cases[] = {
        {"no count", {1, 0}, 0},
        {"negative count", Cat({Le32(-1), Le32(7), {OP_MES, 0, 0}}), 0},
        {"count beyond the data", Cat({Le32(0x7FFFFFFF), Le32(7), {OP_MES, 0, 0}}), 1},
        {"21 expression arguments", twentyOne, 1},
        {"21 string arguments", Cat({oneLine, {0, 21}, std::vector<BYTE>(21, 0)}), 1},
        {"string longer than the data", Cat({oneLine, {0, 1, 200, 'a'}}), 1},
        {"wide-string marker", Cat({oneLine, {0, 1, 0xFF, 0xFE, 0xFF}}), 1},
        {"32-bit length beyond the data", Cat({oneLine, {0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}), 1},
    };
    for (const auto& c : cases) {
        MessageBoxRecorder boxes;
        CScript script = FromImage(ImageOfBody(c.body));
        EXPECT_EQ(script.LoadFromMemory(), 0) << c.what;
        EXPECT_TRUE(boxes.boxes.empty()) << c.what;
        // A line whose record goes wrong still exists, so a failure inside the first record leaves
        // one line. Without a usable count there is none.
        EXPECT_EQ(script.m_nLines, c.nLines) << c.what;
        EXPECT_EQ(script.m_pLines.size(), static_cast<size_t>(c.nLines)) << c.what;
    }
}

// Every shorter prefix of a good file fails; the lines whose records the prefix holds are read,
// the rest are new lines that are neither labels nor functions.
TEST(ScriptLoad, EveryTruncationKeepsTheCompleteLines) {
    const std::vector<BYTE> full = AssembleAcdOrThrow(kSample);
    CScript whole = FromImage(full);
    ASSERT_EQ(whole.LoadFromMemory(), 1);
    // Where record k ends in the file: the size of the image of lines 0 to k (the count field
    // is as wide in both).
    std::vector<size_t> recordEnd;
    for (size_t k = 1; k <= 8; ++k) {
        recordEnd.push_back(WriteAcdImage(std::vector<CScriptLine>(whole.m_pLines.begin(),
                                                                   whole.m_pLines.begin() + static_cast<long>(k))).size());
    }
    ASSERT_EQ(recordEnd.back(), full.size());
    // Starts at a full header, since a shorter image already fails on its format, and stops one
    // byte short of the whole file, which would load.
    for (size_t size = kAcdHeaderSize; size < full.size(); ++size) {
        CScript script = FromImage(std::vector<BYTE>(full.begin(), full.begin() + static_cast<long>(size)));
        ASSERT_EQ(script.LoadFromMemory(), 0) << size;
        int expected = 0;
        while (expected < 8 && recordEnd[static_cast<size_t>(expected)] <= size) ++expected;
        if (size < kAcdHeaderSize + 4u) {  // the count itself was cut
            EXPECT_EQ(script.m_nLines, 0) << size;
            continue;
        }
        ASSERT_GE(script.m_nLines, expected) << size;
        ASSERT_LE(script.m_nLines, 8) << size;
        ASSERT_EQ(script.m_pReadState.size(), static_cast<size_t>(script.m_nLines));
        // Counted from the parsed lines, independently of the offsets. An unread line cannot pass
        // as equal, because its source line is 0 while the sample's are numbered from 1.
        int complete = 0;
        while (complete < script.m_nLines &&
               script.m_pLines[complete].m_nOpcode == whole.m_pLines[complete].m_nOpcode &&
               script.m_pLines[complete].m_nArgCount == whole.m_pLines[complete].m_nArgCount &&
               script.m_pLines[complete].m_astrArg[0] == whole.m_pLines[complete].m_astrArg[0] &&
               script.m_pLines[complete].m_nExprCount == whole.m_pLines[complete].m_nExprCount &&
               script.m_pLines[complete].m_nSrcLine == whole.m_pLines[complete].m_nSrcLine)
            ++complete;
        EXPECT_EQ(complete, expected) << size;
        for (int i = complete; i < script.m_nLines; ++i) {
            const CScriptLine& line = script.m_pLines[i];
            EXPECT_TRUE(line.m_nOpcode == 0 && line.m_nArgCount == 0 && line.m_nExprCount == 0 && line.m_nSrcLine == 0)
                << size << " line " << i;
            EXPECT_EQ(line.m_nIndex, i);
        }
        if (complete > 0) {
            EXPECT_EQ(script.m_lstLabels.at(0), 0u) << size;
        }
        for (DWORD n : script.m_lstLabels) EXPECT_LT(static_cast<int>(n), complete) << size;
        for (DWORD n : script.m_lstFuncs) EXPECT_LT(static_cast<int>(n), complete) << size;
    }
}

TEST(ScriptLine, ClearEmptiesTheArgumentsInUse) {
    CScriptLine line;
    line.m_nOpcode = OP_LET;
    line.m_nArgCount = 1;
    line.m_nExprCount = 2;
    line.m_astrArg.Set(0, "X");
    line.m_astrExpr.Set(0, "1");
    line.m_astrExpr.Set(1, "2");
    // Slot 2 lies beyond m_nExprCount, so Clear leaves it alone. The counts must still be right
    // when Clear is called, or old texts stay behind.
    line.m_astrExpr.Set(2, "beyond");
    line.Clear();
    EXPECT_TRUE(line.m_astrArg[0].IsEmpty());
    EXPECT_TRUE(line.m_astrExpr[1].IsEmpty());
    EXPECT_EQ(line.m_astrExpr[2], "beyond");
    EXPECT_EQ(line.m_nOpcode, OP_LET);
    // Slots never written read as empty strings; only the 20 slots can be written.
    for (int i : {3, 19, 20, -1}) EXPECT_TRUE(line.m_astrExpr[i].IsEmpty()) << i;
    EXPECT_THROW(line.m_astrArg.Set(20, "x"), std::out_of_range);
}

TEST(ScriptLooseFile, LoadsWithTheFileTimeAndMarksOtherLinesUnread) {
    tessel::test::TempDir dir;
    const std::vector<BYTE> image = AssembleAcdOrThrow(kSample);
    dir.write("scene.acd", std::vector<unsigned char>(image.begin(), image.end()));
    const FILETIME stamp = FileTimeFromUInt64(133000000000000000ULL);
    const CString folder = CString(dir.path().string()) + "/";
    ASSERT_TRUE(SetFileTime(folder + "scene.acd", &stamp));

    CScript script;
    // The path is made of folder, name and ".acd", so m_strDir has to end in a slash and the name
    // goes without its extension.
    script.m_strDir = folder;
    script.m_strName = "scene";
    ASSERT_EQ(script.LoadFromFile(), 1);
    EXPECT_EQ(script.m_ftStamp, stamp);
    ASSERT_EQ(script.m_nLines, 8);
    EXPECT_EQ(script.m_lstLabels, (std::vector<DWORD>{0, 6}));
    EXPECT_EQ(script.m_pReadState[1].nState, 0);  // a message line
    EXPECT_EQ(script.m_pReadState[0].nState, -1);
    EXPECT_EQ(script.m_pReadState[2].nState, -1);

    script.m_strName = "missing";
    EXPECT_EQ(script.LoadFromFile(), 0);
}

TEST(ScriptLooseFile, ReadStatesRoundTripOnlyForTheSameFileTime) {
    CScript script = FromImage(AssembleAcdOrThrow(kSample));
    ASSERT_EQ(script.LoadFromMemory(), 1);
    script.m_ftStamp = FileTimeFromUInt64(0x0123456789ABCDEFULL);
    script.m_pReadState[1].nState = 1;

    CMemFile file;
    {
        // The archive buffers its output and flushes it on destruction, so this scope has to close
        // before Detach takes the bytes.
        CArchive ar(&file, CArchive::store);
        script.SerializeReadState(ar);
        ar << static_cast<INT32>(77);  // what follows must still be readable
    }
    std::vector<BYTE> bytes = file.Detach();
    // The file time takes 8 bytes, the 8 lines take 8 each and the trailing number 4. That leaves
    // no room for a line count, so a script needs its lines loaded before it reads its states
    // back.
    ASSERT_EQ(bytes.size(), 8u + 8u * 8u + 4u);
    EXPECT_EQ(bytes[0], 0x67);  // the high half comes first
    EXPECT_EQ(bytes[4], 0xEF);

    for (bool sameTime : {true, false}) {
        CScript other = FromImage(AssembleAcdOrThrow(kSample));
        ASSERT_EQ(other.LoadFromMemory(), 1);
        other.m_ftStamp = sameTime ? script.m_ftStamp : FILETIME{};
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        // With another file time the states are read but not applied. If they were not consumed,
        // the next read would return part of them instead of 77.
        other.SerializeReadState(ar);
        INT32 after = 0;
        ar >> after;
        EXPECT_EQ(after, 77);
        EXPECT_EQ(other.m_pReadState[1].nState, sameTime ? 1 : 0);
    }
}

}  // namespace
