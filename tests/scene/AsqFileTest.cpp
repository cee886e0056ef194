#include <gtest/gtest.h>

#include <climits>

#include "platform/core/File.h"
#include "scene/AsqFile.h"
#include "scene/SceneMessages.h"
#include "tests/scene/SceneFixture.h"
#include "tests/support/MessageBoxRecorder.h"

using namespace tessel::test;

namespace {

struct Parsed {
    bool ok;
    std::vector<CString> boxes;
};

Parsed ParseBytes(CAsqFile& file, std::vector<BYTE> bytes) {
    MessageBoxRecorder boxes;
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    const bool ok = file.Parse(mem) == TRUE;
    return {ok, boxes.texts()};
}

AsqLayout ThreeFrames() {
    AsqLayout l;
    l.strSheet = "sheet01";
    l.frames = {Frame(0, 0, 10, 20, 1, 2, 3), Frame(10, 0, 20, 20, -4, 5, 6), Frame(20, 0, 30, 20, 0, 0, 6)};
    l.nLoopFrame = 1;
    return l;
}

struct Case {
    const char* name;
    std::function<std::vector<BYTE>()> bytes;
    const char* message;  // null: the file is taken
    int frames;           // slots of the frame table afterwards
    DWORD headerSize;     // the header size as read into a new file object
};

std::vector<BYTE> With(const std::function<void(AsqLayout&)>& change) {
    AsqLayout l = ThreeFrames();
    change(l);
    return BuildAsq(l);
}

std::vector<BYTE> Cut(std::vector<BYTE> v, size_t n) {
    v.resize(n);
    return v;
}

}  // namespace

// What each file gives a new file object; a refused one keeps what was read by then.
TEST(AsqFile, TableOfFiles) {
    const Case cases[] = {
        {"normal", [] { return BuildAsq(ThreeFrames()); }, nullptr, 3, 32},
        {"three bytes", [] { return Cut(BuildAsq(ThreeFrames()), 3); }, kMsgAsqOpenFailed, 0, 0},
        {"header cut", [] { return Cut(BuildAsq(ThreeFrames()), 20); }, kMsgAsqOpenFailed, 0, 32},
        {"wrong magic", [] { return With([](AsqLayout& l) { l.achMagic[3] = 'X'; }); }, kMsgAsqNotAsq, 0, 32},
        {"no frames", [] { return With([](AsqLayout& l) { l.frames.clear(); l.nLoopFrame = 7; }); }, nullptr, 0, 32},
        {"loop is last", [] { return With([](AsqLayout& l) { l.nLoopFrame = 2; }); }, nullptr, 3, 32},
        {"loop past the table", [] { return With([](AsqLayout& l) { l.nLoopFrame = 3; }); }, kMsgAsqNotAsq, 0, 32},
        {"negative loop", [] { return With([](AsqLayout& l) { l.nLoopFrame = -1; }); }, kMsgAsqNotAsq, 0, 32},
        {"negative count", [] { return With([](AsqLayout& l) { l.nFrameCount = -1 - 1; }); }, kMsgAsqNotAsq, 0, 32},
        {"header size 4", [] { return With([](AsqLayout& l) { l.dwHeaderSize = 4; }); }, kMsgAsqNotAsq, 0, 0},
        {"header size 33", [] { return With([](AsqLayout& l) { l.dwHeaderSize = 33; }); }, kMsgAsqNotAsq, 0, 0},
        {"header size 24", [] { return With([](AsqLayout& l) { l.dwHeaderSize = 24; }); }, nullptr, 3, 24},
        {"header 16 no frames", [] { return With([](AsqLayout& l) { l.dwHeaderSize = 16; l.frames.clear(); }); }, nullptr, 0, 16},
        {"header 16 without record size", [] { return With([](AsqLayout& l) { l.dwHeaderSize = 16; }); }, kMsgAsqNotAsq, 0, 16},
        {"record size 28", [] { return With([](AsqLayout& l) { l.nRecordSize = 28; }); }, nullptr, 3, 32},
        {"record size 16", [] { return With([](AsqLayout& l) { l.nRecordSize = 16; }); }, nullptr, 3, 32},
        {"record size 33", [] { return With([](AsqLayout& l) { l.nRecordSize = 33; }); }, kMsgAsqNotAsq, 0, 32},
        // Three records and the name's 7 bytes as the start of a fourth: no more slots than that.
        {"huge count, short entry", [] { return With([](AsqLayout& l) { l.nFrameCount = INT_MAX; l.nLoopFrame = 0; }); }, kMsgAsqOpenFailed, 4, 32},
        {"records cut", [] { return Cut(BuildAsq(ThreeFrames()), 32 + 2 * 32 + 5); }, kMsgAsqOpenFailed, 3, 32},
        {"name past the end", [] { return With([](AsqLayout& l) { l.nSheetNameLength = 100; }); }, nullptr, 3, 32},
        {"negative name length", [] { return With([](AsqLayout& l) { l.nSheetNameLength = -5; }); }, kMsgAsqOpenFailed, 3, 32},
    };
    for (const Case& c : cases) {
        CAsqFile file;
        const Parsed p = ParseBytes(file, c.bytes());
        EXPECT_EQ(p.ok, c.message == nullptr) << c.name;
        if (c.message) {
            ASSERT_EQ(p.boxes.size(), 1u) << c.name;
            EXPECT_EQ(p.boxes[0], CString(c.message)) << c.name;
        } else {
            EXPECT_TRUE(p.boxes.empty()) << c.name;
        }
        EXPECT_EQ(file.FrameCount(), c.frames) << c.name;
        EXPECT_EQ(file.Header().dwHeaderSize, c.headerSize) << c.name;
    }
}

TEST(AsqFile, FieldsAsLaidOutByHand) {
    // Header of 24 bytes: two records of 28 bytes begin right after it, then "ab\0cd".
    std::vector<BYTE> v;
    auto put = [&v](INT32 x) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<BYTE>(static_cast<DWORD>(x) >> (8 * i)));
    };
    put(24);
    v.insert(v.end(), {'A', 'S', 'E', 'Q'});
    for (INT32 x : {2, 0, 28, 5}) put(x);
    for (INT32 x : {1, 2, 3, 4, -5, 6, 7}) put(x);
    for (INT32 x : {8, 9, 10, 11, 12, 13, 14}) put(x);
    v.insert(v.end(), {'a', 'b', 0, 'c', 'd'});

    CAsqFile file;
    ASSERT_TRUE(ParseBytes(file, v).ok);
    EXPECT_EQ(file.Header().dwHeaderSize, 24u);
    EXPECT_EQ(file.Header().nLoopFrame, 0);
    EXPECT_EQ(file.SheetName(), CString("ab"));
    ASSERT_EQ(file.FrameCount(), 2);
    const AsqFrame& f = file.Frames()[0];
    EXPECT_EQ(f.rcSource, (RECT{1, 2, 3, 4}));
    EXPECT_EQ(f.nOffsetX, -5);
    EXPECT_EQ(f.nOffsetY, 6);
    EXPECT_EQ(f.nDuration, 7);
    EXPECT_EQ(f.nUnused, 0);
    EXPECT_EQ(file.Frames()[1].nDuration, 14);
}

TEST(AsqFile, ShortRecordsLeaveTheirSlotZero) {
    CAsqFile file;
    ASSERT_TRUE(ParseBytes(file, With([](AsqLayout& l) { l.nRecordSize = 16; })).ok);
    EXPECT_EQ(file.Frames()[1].rcSource, (RECT{10, 0, 20, 20}));
    EXPECT_EQ(file.Frames()[1].nOffsetX, 0);
    EXPECT_EQ(file.Frames()[1].nDuration, 0);
}

// A header shorter than 32 bytes leaves the fields past it as the previous file left them: here
// the record size and the name length, so that a 16-byte header needs neither.
TEST(AsqFile, AShortHeaderKeepsTheFieldsPastIt) {
    CAsqFile file;
    ASSERT_TRUE(ParseBytes(file, BuildAsq(ThreeFrames())).ok);  // records of 32 bytes, a name of 7
    std::vector<BYTE> v;
    auto put = [&v](INT32 x) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<BYTE>(static_cast<DWORD>(x) >> (8 * i)));
    };
    put(16);
    v.insert(v.end(), {'A', 'S', 'E', 'Q'});
    for (INT32 x : {1, 0}) put(x);
    for (INT32 x : {1, 2, 3, 4, 5, 6, 7, 8}) put(x);
    v.insert(v.end(), {'s', 'h', 'e', 'e', 't', '0', '2', 'x', 'y'});
    ASSERT_TRUE(ParseBytes(file, v).ok);
    EXPECT_EQ(file.Header().dwHeaderSize, 16u);
    EXPECT_EQ(file.Header().nRecordSize, 32);
    EXPECT_EQ(file.Header().nSheetNameLength, 7);
    ASSERT_EQ(file.FrameCount(), 1);
    EXPECT_EQ(file.Frames()[0].nDuration, 7);
    EXPECT_EQ(file.SheetName(), CString("sheet02"));
}

// A file refused part way keeps what was read of it: its header, and its table once made.
TEST(AsqFile, ARefusedFileKeepsWhatWasRead) {
    CAsqFile file;
    ASSERT_TRUE(ParseBytes(file, BuildAsq(ThreeFrames())).ok);
    AsqLayout other = ThreeFrames();
    other.strSheet = "other";
    other.frames.pop_back();
    other.nLoopFrame = 0;
    // The header, cut after its frame count, replaces the bytes it holds.
    EXPECT_FALSE(ParseBytes(file, Cut(BuildAsq(other), 12)).ok);
    EXPECT_EQ(file.Header().nFrameCount, 2);
    EXPECT_EQ(file.Header().nLoopFrame, 1);
    EXPECT_EQ(file.FrameCount(), 3);
    EXPECT_EQ(file.SheetName(), CString("sheet01"));
    // Cut inside its second record: the new table, the first record whole, the second in part.
    EXPECT_FALSE(ParseBytes(file, Cut(BuildAsq(other), 32 + 32 + 20)).ok);
    ASSERT_EQ(file.FrameCount(), 2);
    EXPECT_EQ(file.Frames()[0].nDuration, 3);
    EXPECT_EQ(file.Frames()[1].rcSource, (RECT{10, 0, 20, 20}));
    EXPECT_EQ(file.Frames()[1].nOffsetX, -4);
    EXPECT_EQ(file.Frames()[1].nOffsetY, 0);
    EXPECT_EQ(file.SheetName(), CString("sheet01"));
}

// A name shorter than its stated length is read as far as it goes.
TEST(AsqFile, ANameCutShortIsReadAsFarAsItGoes) {
    CAsqFile file;
    EXPECT_TRUE(ParseBytes(file, Cut(BuildAsq(ThreeFrames()), 32 + 3 * 32 + 4)).ok);
    EXPECT_EQ(file.SheetName(), CString("shee"));
    EXPECT_TRUE(ParseBytes(file, Cut(BuildAsq(ThreeFrames()), 32 + 3 * 32)).ok);
    EXPECT_TRUE(file.SheetName().IsEmpty());
}

TEST(AsqFile, LoadFromPackAndFile) {
    TestSceneHost host;
    host.Open({{"x.gps", SolidGps(2, 2, 0)}}, {{"walk.asq", BuildAsq(ThreeFrames())}});
    CAsqFile file;
    {
        MessageBoxRecorder boxes;
        EXPECT_TRUE(file.LoadFromPack("WALK.asq", host.AnimArchive()));
        EXPECT_TRUE(boxes.texts().empty());
    }
    EXPECT_EQ(file.FrameCount(), 3);
    {
        MessageBoxRecorder boxes;
        EXPECT_FALSE(file.LoadFromPack("run.asq", host.AnimArchive()));
        EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(kMsgAsqEntryMissing) + "run.asq"});
    }
    EXPECT_EQ(file.FrameCount(), 3);  // a missing entry keeps what was there

    TempDir dir;
    const std::string path = dir.write("loose.asq", BuildAsq(ThreeFrames()));
    CAsqFile loose;
    EXPECT_TRUE(loose.LoadFromFile(path.c_str()));
    EXPECT_EQ(loose.SheetName(), CString("sheet01"));
    MessageBoxRecorder boxes;
    EXPECT_FALSE(loose.LoadFromFile(dir.file("none.asq").c_str()));
    EXPECT_EQ(boxes.texts(), std::vector<CString>{kMsgAsqOpenFailed});
}
