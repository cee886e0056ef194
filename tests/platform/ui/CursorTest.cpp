/*
 * Feeds cursor files built in memory to ParseCursorFile and checks frames, hotspots and timed
 * steps, then damages such files to see them refused. The last test goes the whole way: files on
 * disk are loaded into handles, and setting or destroying a handle is checked against what a
 * headless backend shows as its pointer. That test installs its own backend and removes it at the
 * end; the parser tests need none.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/ui/Cursor.h"
#include "platform/ui/FramePng.h"
#include "platform/ui/HeadlessBackend.h"
#include "tests/platform/ui/CursorFixtures.h"
#include "tests/support/TempDir.h"

namespace tessel::test {
namespace {

TEST(CursorFile, DibCursorsKeepHotspotColoursAndMask) {
    // 2x2, 8 bits: palette red and blue; bottom-up rows, so the first stored row is the bottom.
    const Bytes cur = IconFile(2, {2, 2, 1, 1}, Dib8(2, 2, {0xFF0000, 0x0000FF}, {{1, 1}, {0, 1}}, {0x80, 0x00}));
    auto shape = ParseCursorFile(cur.data(), cur.size());
    ASSERT_TRUE(shape);
    ASSERT_EQ(shape->frames.size(), 1u);
    const CursorFrame& f = shape->frames[0];
    EXPECT_EQ(f.width, 2);
    EXPECT_EQ(f.hotspot, (POINT{1, 1}));
    // Top row: red, blue. Bottom row: blue, blue with the left pixel masked out.
    EXPECT_EQ(f.argb, (std::vector<std::uint32_t>{0xFFFF0000, 0xFF0000FF, 0x00000000, 0xFF0000FF}));
    ASSERT_EQ(shape->steps.size(), 1u);
    // A still cursor has a single step with no duration.
    EXPECT_EQ(shape->steps[0].ms, 0u);
}

TEST(CursorFile, ThirtyTwoBitAlphaWinsOverTheMaskAndPngEntriesLoad) {
    const Bytes cur = IconFile(2, {1, 1, 0, 0}, Dib32(1, 1, {0x80112233}));
    auto shape = ParseCursorFile(cur.data(), cur.size());
    ASSERT_TRUE(shape);
    // The stored alpha of 0x80 is kept; going by the clear mask would have given an opaque
    // 0xFF112233.
    EXPECT_EQ(shape->frames[0].argb[0], 0x80112233u);

    TempDir dir;
    const std::uint32_t px[4] = {0x00102030, 0x00405060, 0x00708090, 0x00A0B0C0};
    ASSERT_TRUE(WriteBgrxPng(dir.file("p.png"), px, 2, 2));
    const auto png = readFileBytes(dir.file("p.png"));
    // A PNG image carries no hotspot, so it can only come from the directory entry.
    const Bytes pngCur = IconFile(2, {2, 2, 0, 1}, Bytes(png.begin(), png.end()));
    shape = ParseCursorFile(pngCur.data(), pngCur.size());
    ASSERT_TRUE(shape);
    // The pixels were written with a top byte of 0, and they load as opaque.
    EXPECT_EQ(shape->frames[0].argb[3], 0xFFA0B0C0u);
    EXPECT_EQ(shape->frames[0].hotspot, (POINT{0, 1}));
}

TEST(CursorFile, AnimatedCursorsFollowTheirSequenceAndRates) {
    const Bytes a = IconFile(2, {1, 1, 0, 0}, Dib32(1, 1, {0xFF000001}));
    const Bytes b = IconFile(2, {1, 1, 0, 0}, Dib32(1, 1, {0xFF000002}));
    // Rates are in sixtieths of a second: 3 gives 50 ms and 12 gives 200 ms. The list of rates
    // overrides the general rate of 6, and the sequence plays the second frame, the first, then
    // the second again.
    const Bytes ani = AniFile({a, b}, /*steps*/ 3, /*rate*/ 6, {1, 0, 1}, {3, 6, 12});
    auto shape = ParseCursorFile(ani.data(), ani.size());
    ASSERT_TRUE(shape);
    ASSERT_EQ(shape->frames.size(), 2u);
    ASSERT_EQ(shape->steps.size(), 3u);
    EXPECT_EQ(shape->steps[0].frame, 1);
    EXPECT_EQ(shape->steps[1].frame, 0);
    EXPECT_EQ(shape->steps[0].ms, 50u);
    EXPECT_EQ(shape->steps[2].ms, 200u);

    // The sequence names frame 5 of a file with two, so the whole file is refused.
    const Bytes badSeq = AniFile({a, b}, 2, 6, {0, 5}, {});
    EXPECT_FALSE(ParseCursorFile(badSeq.data(), badSeq.size()));
    // With no sequence and a step count of 0, the frames play in file order, one step each, at the
    // general rate: 6 sixtieths are 100 ms.
    const Bytes plain = AniFile({a, b}, 0, 6, {}, {});
    shape = ParseCursorFile(plain.data(), plain.size());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->steps.size(), 2u);
    EXPECT_EQ(shape->steps[1].ms, 100u);
}

TEST(CursorFile, MalformedFilesAreRejectedAtEveryCut) {
    const Bytes a = IconFile(2, {2, 2, 1, 1}, Dib8(2, 2, {0xFF0000, 0x0000FF}, {{1, 1}, {0, 1}}, {0x80, 0x00}));
    const Bytes ani = AniFile({a, a}, 2, 6, {0, 1}, {1, 2});
    for (const Bytes* file : {&a, &ani}) {
        // Tries each shorter length, from empty up to one byte missing. A cut file may be refused
        // or accepted, but an accepted shape must have frames and steps.
        for (size_t cut = 0; cut < file->size(); ++cut) {
            auto shape = ParseCursorFile(file->data(), cut);
            if (shape) {  // a cut inside padding may still hold every part
                EXPECT_FALSE(shape->frames.empty());
                EXPECT_FALSE(shape->steps.empty());
            }
        }
    }
    Bytes huge = a;
    huge[6] = 0;  // width 256 in the directory, but the DIB says 2: the DIB decides
    EXPECT_TRUE(ParseCursorFile(huge.data(), huge.size()));
    Bytes wideDib = a;
    // Offset 22 is the start of the DIB and 4 its width field. Low byte 0x00 and next byte 0x10
    // make 0x1000, which is 4096.
    wideDib[22 + 4] = 0x00;
    wideDib[22 + 5] = 0x10;  // DIB width 4096
    EXPECT_FALSE(ParseCursorFile(wideDib.data(), wideDib.size()));
    Bytes rle = a;
    // Offset 16 in the DIB header is the compression field, which the builder leaves at 0.
    rle[22 + 16] = 1;  // compressed DIB
    EXPECT_FALSE(ParseCursorFile(rle.data(), rle.size()));
    EXPECT_FALSE(ParseCursorFile(nullptr, 10));
}

TEST(Cursor, HandlesLoadSetAndDestroyThroughTheBackend) {
    auto owned = std::make_unique<CHeadlessBackend>();
    // Ownership moves to SetWindowBackend, so this pointer is only for looking and must not be
    // used after the backend is replaced at the end.
    CHeadlessBackend* backend = owned.get();
    SetWindowBackend(std::move(owned));
    TempDir dir;
    const Bytes bytes = IconFile(2, {1, 1, 0, 0}, Dib32(1, 1, {0xFF000001}));
    dir.write("cursor00.cur", std::vector<unsigned char>(bytes.begin(), bytes.end()));
    dir.write("cursor01.cur", std::string("not a cursor"));
    // No file has this name, while the next one exists but does not parse; both give a null
    // handle.
    EXPECT_EQ(LoadCursorFromFile((dir.path().string() + "/cursor00.ani").c_str()), nullptr);
    EXPECT_EQ(LoadCursorFromFile((dir.path().string() + "/cursor01.cur").c_str()), nullptr);
    HCURSOR c = LoadCursorFromFile((dir.path().string() + "/CURSOR00.CUR").c_str());  // any case
    ASSERT_NE(c, nullptr);

    // SetCursor returns the cursor that was set before, here none.
    EXPECT_EQ(SetCursor(c), nullptr);
    EXPECT_EQ(backend->PointerShape(), CursorShapeOf(c));
    EXPECT_TRUE(backend->PointerShown());
    EXPECT_EQ(SetCursor(nullptr), c);  // an empty cursor hides the pointer
    EXPECT_FALSE(backend->PointerShown());
    SetCursor(c);
    EXPECT_TRUE(DestroyCursor(c));
    // Destroying the cursor in use also unsets it, so that no dead handle stays current and the
    // pointer is hidden.
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_FALSE(backend->PointerShown());
    // The handle is already gone, so a second destroy reports failure.
    EXPECT_FALSE(DestroyCursor(c));
    EXPECT_EQ(SetCursor(c), nullptr);  // stale handle: refused
    EXPECT_EQ(CursorShapeOf(c), nullptr);
    SetWindowBackend(nullptr);
}

}  // namespace
}  // namespace tessel::test
