// Sprites of the full-screen layer: pixel format analysis, colour keys, clipped drawing, the
// scrolling sprite's tiling, BMP loading and coming back after lost surfaces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include "display/DibImage.h"
#include "tests/display/SpriteFixture.h"
#include "tests/support/TempDir.h"

using namespace tessel::test;

namespace {

// A sprite whose pixel format a test can empty.
class OpenSprite : public CDDSprite {
public:
    // Gives green the values of a channel that does not exist: no mask, a shift of -1 and a loss
    // of all 8 bits, the same shift and loss that a sprite without a surface reports.
    void DropGreen() {
        m_ddpf.dwGBitMask = 0;
        m_nGShift = -1;
        m_nGLoss = 8;
    }
};

using SpriteFormatTest = SpriteTest;

// A shift is the position of a channel's lowest bit, and a loss is the number of low bits dropped
// from an 8-bit value, so 5 bits lose 3 and 6 bits lose 2. The indexes 0, 1 and 2 stand for red,
// green and blue.
TEST_F(SpriteFormatTest, ShiftsAndLossesFollowTheMasksAndAnEmptyMaskIsHarmless) {
    struct Case {
        Fmt fmt;
        int shift[3], loss[3];
        DWORD key;  // RGB(0x12, 0x34, 0x56) packed
    };
    // For 5-6-5 the key works out as 0x12 >> 3 = 2, 0x34 >> 2 = 13 and 0x56 >> 3 = 10, placed at
    // bits 11, 5 and 0, which gives 0x11AA. The formats with 8 bits per channel keep the colour
    // whole.
    const Case cases[] = {
        {Fmt::R565, {11, 5, 0}, {3, 2, 3}, (0x12u >> 3 << 11) | (0x34u >> 2 << 5) | (0x56u >> 3)},
        {Fmt::R555, {10, 5, 0}, {3, 3, 3}, (0x12u >> 3 << 10) | (0x34u >> 3 << 5) | (0x56u >> 3)},
        {Fmt::BGR24, {16, 8, 0}, {0, 0, 0}, 0x123456},
        {Fmt::BGRX32, {16, 8, 0}, {0, 0, 0}, 0x123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(InfoOf(c.fmt).name);
        CDDScreen& screen = Screen(c.fmt);
        auto sprite = MakeSprite(screen, 4, 4);
        EXPECT_EQ(sprite->GetPixelFormat().dwRGBBitCount, static_cast<DWORD>(InfoOf(c.fmt).bits));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(sprite->GetShift(i), c.shift[i]) << i;
            EXPECT_EQ(sprite->GetLoss(i), c.loss[i]) << i;
        }
        EXPECT_FALSE(sprite->HasColorKey());
        ASSERT_EQ(sprite->SetColorKey(RGB(0x12, 0x34, 0x56), DDCKEY_SRCBLT), DD_OK);
        EXPECT_TRUE(sprite->HasColorKey());
        DDCOLORKEY key;
        ASSERT_EQ(sprite->GetSurface()->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
        // Low and high ends are equal, so the key is a single colour and not a range.
        EXPECT_EQ(key.dwColorSpaceLowValue, c.key);
        EXPECT_EQ(key.dwColorSpaceHighValue, c.key);
    }

    // A sprite with no surface has no format to analyse. Both calls fail, and the shifts and
    // losses stay at their empty values.
    CDDSprite none;
    EXPECT_EQ(none.AnalyzePixelFormat(), E_FAIL);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(none.GetShift(i), -1);
        EXPECT_EQ(none.GetLoss(i), 8);
    }
    EXPECT_EQ(none.SetColorKey(RGB(1, 2, 3), DDCKEY_SRCBLT), E_FAIL);

    OpenSprite open;
    ASSERT_EQ(open.Create(Screen(Fmt::BGRX32), 2, 2, true), DD_OK);
    open.DropGreen();
    // The key is packed from the sprite's own masks and shifts, which DropGreen changed. A channel
    // with shift -1 has to be left out, since shifting by a negative count is undefined in C++;
    // white thus loses its green part and becomes 0xFF00FF.
    ASSERT_EQ(open.SetColorKey(RGB(0xFF, 0xFF, 0xFF), DDCKEY_SRCBLT), DD_OK);
    DDCOLORKEY key;
    ASSERT_EQ(open.GetSurface()->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, 0xFF00FFu);
}

// The first numbers are the input: where the sprite goes, how large its surface is and which part
// of it is drawn. The last six are the expected result, with dst in target pixels, src in surface
// pixels and one size for both, as nothing is scaled.
struct ClipCase {
    const char* what;
    int x, y;
    int surfW, surfH;
    int srcX, srcY, w, h;  // the part drawn
    bool drawn;
    int dstLeft, dstTop, srcLeft, srcTop, drawnW, drawnH;
};

// The target is 640 by 480 and its far edges lie outside it, so a sprite at x = 640 draws nothing.
// In the bottom left case x = -3 cuts three columns, moving the source from 4 to 7 and the width
// from 8 to 5; from y = 476 there is room for four of the six rows.
const ClipCase kClipCases[] = {
    {"left edge", -10, 0, 100, 10, 0, 0, 100, 10, true, 0, 0, 10, 0, 90, 10},
    {"at the right edge", 640, 0, 100, 10, 0, 0, 100, 10, false, 0, 0, 0, 0, 0, 0},
    {"just left of the target", -100, 5, 100, 10, 0, 0, 100, 10, false, 0, 0, 0, 0, 0, 0},
    {"below", 5, 480, 100, 10, 0, 0, 100, 10, false, 0, 0, 0, 0, 0, 0},
    {"just above", 5, -10, 100, 10, 0, 0, 100, 10, false, 0, 0, 0, 0, 0, 0},
    {"bottom right corner", 600, 470, 100, 10, 0, 0, 100, 10, true, 600, 470, 0, 0, 40, 10},
    {"top edge", 20, -4, 100, 10, 0, 0, 100, 10, true, 20, 0, 0, 4, 100, 6},
    {"inside", 300, 200, 100, 10, 0, 0, 100, 10, true, 300, 200, 0, 0, 100, 10},
    {"source corner, bottom left", -3, 476, 32, 24, 4, 2, 8, 6, true, 0, 476, 7, 2, 5, 4},
    {"larger than the target", -30, -10, 700, 500, 0, 0, 700, 500, true, 0, 0, 30, 10, 640, 480},
};

TEST_F(SpriteTest, DrawClipsToTheTargetAndTakesTheMatchingSourcePart) {
    CDDScreen& screen = Screen(Fmt::BGRX32);
    auto target = MakeSprite(screen, 640, 480);
    DDSURFACEDESC2 ddsd;
    ASSERT_EQ(target->GetSurface()->GetSurfaceDesc(&ddsd), DD_OK);
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(c.what);
        DDBLTFX fx;
        // Clears what the previous case drew. Pixels outside the expected part are compared with
        // 0, so the fill colour of a fresh DDBLTFX has to be 0.
        ASSERT_EQ(target->GetSurface()->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        auto sprite = MakeSprite(screen, c.surfW, c.surfH);
        FillPattern(*sprite);
        sprite->SetSourceOrigin(c.srcX, c.srcY);
        sprite->SetSize(c.w, c.h);
        sprite->SetPosition(c.x, c.y);
        // Being clipped away completely is not an error: the cases that draw nothing expect DD_OK
        // too.
        ASSERT_EQ(sprite->Draw(target->GetSurface().get(), ddsd), DD_OK);
        const CDDSurface& src = *sprite->GetSurface();
        int wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool inside = c.drawn && x >= c.dstLeft && x < c.dstLeft + c.drawnW && y >= c.dstTop &&
                                    y < c.dstTop + c.drawnH;
                // Maps a target pixel back to its source pixel. In the left edge case target
                // column 0 must show source column 10.
                const DWORD want = inside ? PatternAt(src, c.srcLeft + x - c.dstLeft, c.srcTop + y - c.dstTop) : 0;
                // Counts every wrong pixel but prints just the first three, as one clipping
                // mistake could otherwise report 307200 of them.
                if (RawAt(*target, x, y) != want && ++wrong < 4) ADD_FAILURE() << "at " << x << "," << y;
            }
        EXPECT_EQ(wrong, 0);
    }

    DDBLTFX fx;
    ASSERT_EQ(target->GetSurface()->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    auto hidden = MakeSprite(screen, 8, 8);
    FillPattern(*hidden);
    // Hidden sprites and, further down, a sprite without a surface count as drawn successfully, so
    // a caller need not check for either first.
    hidden->SetVisible(false);
    EXPECT_EQ(hidden->Draw(target->GetSurface().get(), ddsd), DD_OK);
    EXPECT_EQ(RawAt(*target, 0, 0), 0u);
    EXPECT_EQ(CDDSprite().Draw(target->GetSurface().get(), ddsd), DD_OK);
}

TEST_F(SpriteTest, AKeyedSpriteLeavesItsKeyPixelsOut) {
    CDDScreen& screen = Screen(Fmt::R565);
    auto target = MakeSprite(screen, 8, 8);
    auto sprite = MakeSprite(screen, 2, 1);
    PutRaw(*sprite, 0, 0, 0x07E0);  // pure green
    PutRaw(*sprite, 1, 0, 0x1234);
    PutRaw(*target, 0, 0, 0x0042);
    // Full green packs to 63 << 5 = 0x07E0, the raw value of the first sprite pixel. That pixel is
    // left out and the target keeps its 0x0042, while the second pixel is copied.
    ASSERT_EQ(sprite->SetColorKey(RGB(0, 255, 0), DDCKEY_SRCBLT), DD_OK);
    DDSURFACEDESC2 ddsd;
    target->GetSurface()->GetSurfaceDesc(&ddsd);
    ASSERT_EQ(sprite->Draw(target->GetSurface().get(), ddsd), DD_OK);
    EXPECT_EQ(RawAt(*target, 0, 0), 0x0042u);
    EXPECT_EQ(RawAt(*target, 1, 0), 0x1234u);
}

// Tiles cover the whole target at the offset the scroll had before the draw, for steps of either sign.
TEST_F(SpriteTest, AScrollSpriteTilesTheTargetAndStepsItsOffset) {
    CDDScreen& screen = Screen(Fmt::BGRX32);
    auto target = MakeSprite(screen, 200, 50);
    DDSURFACEDESC2 ddsd;
    target->GetSurface()->GetSurfaceDesc(&ddsd);
    for (int sign : {1, -1}) {
        SCOPED_TRACE(sign);
        // A new sprite for each sign, because the offset builds up over the draws and must start
        // from 0.
        auto tile = MakeSprite<CDDScrollSprite>(screen, 64, 16);
        FillPattern(*tile);
        tile->SetScrollStep(5 * sign, 3 * sign);
        // Thirteen draws take both offsets past a tile edge: x adds up to 65 against a width of
        // 64, and y to 39 against a height of 16, which leaves 7 after two wraps.
        for (int draw = 1; draw <= 13; ++draw) {
            SCOPED_TRACE(draw);
            // Read before the draw, since Draw tiles with the current offset and then moves it on.
            const int sx = tile->GetScrollX(), sy = tile->GetScrollY();
            DDBLTFX fx;
            ASSERT_EQ(target->GetSurface()->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
            ASSERT_EQ(tile->Draw(target->GetSurface().get(), ddsd), DD_OK);
            int wrong = 0;
            for (int y = 0; y < 50; ++y)
                for (int x = 0; x < 200; ++x) {
                    // The remainder of a negative number is negative in C++, so the tile size is
                    // added and the remainder taken again. With an offset of 5, column 0 gives -5,
                    // then 59, the tile column that meets the left edge.
                    const int tx = ((x - sx) % 64 + 64) % 64, ty = ((y - sy) % 16 + 16) % 16;
                    if (RawAt(*target, x, y) != PatternAt(*tile->GetSurface(), tx, ty) && ++wrong < 4)
                        ADD_FAILURE() << "at " << x << "," << y;
                }
            ASSERT_EQ(wrong, 0);
        }
        // The remainder keeps the sign of the sum: 5, 10, ..., 60, then 65 % 64.
        EXPECT_EQ(tile->GetScrollX(), sign);
        EXPECT_EQ(tile->GetScrollY(), (13 * 3 % 16) * sign);
    }
    // The offset moves once per Draw and not once per tile: this target needs many tiles, yet one
    // draw adds 5 and twelve add 60, still short of the wrap at 64.
    auto counted = MakeSprite<CDDScrollSprite>(screen, 64, 16);
    counted->SetScrollStep(5, 0);
    ASSERT_EQ(counted->Draw(target->GetSurface().get(), ddsd), DD_OK);
    EXPECT_EQ(counted->GetScrollX(), 5);
    for (int i = 0; i < 11; ++i) counted->Draw(target->GetSurface().get(), ddsd);
    EXPECT_EQ(counted->GetScrollX(), 60);
}

// A loop that advances by the tile size makes no progress when that size is 0. Both ways to get
// there are tried: a sprite without a surface, and one whose width was set to 0.
TEST_F(SpriteTest, AScrollSpriteOfNoSizeDrawsNothingAndEnds) {
    CDDScreen& screen = Screen(Fmt::BGRX32);
    auto target = MakeSprite(screen, 64, 32);
    DDSURFACEDESC2 ddsd;
    target->GetSurface()->GetSurfaceDesc(&ddsd);
    // The block runs in a child process, so an endless loop costs the child its life by the alarm
    // signal and not the whole test run. The child reports through its exit code: 0 needs both
    // draws to succeed and the empty sprite's offset to stay at 0 despite its step.
    EXPECT_EXIT(
        {
            alarm(5);  // a tiling that never ends is killed
            CDDScrollSprite empty;
            empty.SetVisible(true);
            empty.SetScrollStep(3, 3);
            const HRESULT first = empty.Draw(target->GetSurface().get(), ddsd);
            auto flat = MakeSprite<CDDScrollSprite>(screen, 16, 16);
            flat->SetSize(0, 16);
            const HRESULT second = flat->Draw(target->GetSurface().get(), ddsd);
            _exit(first == 0 && second == 0 && empty.GetScrollX() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class SpriteBitmapTest : public SpriteTest {
protected:
    // A 24-bit BMP of distinct colours that every format holds exactly.
    std::string WriteBmp(int w, int h) {
        // The checks here are EXPECT and not ASSERT because a fatal gtest check returns without a
        // value, which a function returning a string does not allow.
        CDibImage img;
        EXPECT_TRUE(img.Create(w, h, 24));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.SetPixel(x, y, ColourAt(x, y));
        // The name is fixed, so a later call within the same test replaces the earlier file.
        const std::string path = dir.file("sprite.bmp");
        EXPECT_TRUE(img.SaveBmp(path.c_str()));
        return path;
    }
    // The masks clear the low bits that 5-6-5 drops, three for red and two for green, and 0x88 has
    // its low three bits clear already. Without them a pixel would not survive the packing
    // unchanged. The remainder is taken before the mask: x = 7 gives 280 % 256 = 24.
    static COLORREF ColourAt(int x, int y) { return RGB(x * 40 % 256 & 0xF8, y * 60 % 256 & 0xFC, 0x88); }
    // Compares raw pixels with the colour packed by the surface's own format, so one check serves
    // every depth. The first wrong pixel ends this helper but not the test that called it.
    void ExpectPicture(const CDDSprite& s, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(RawAt(s, x, y), s.GetSurface()->Format().FromColor(ColourAt(x, y))) << x << "," << y;
    }
    TempDir dir;
};

TEST_F(SpriteBitmapTest, ABitmapLoadsAtItsSizeAndComesBackAfterALostSurface) {
    for (Fmt f : {Fmt::R565, Fmt::BGRX32}) {
        SCOPED_TRACE(InfoOf(f).name);
        CDDScreen& screen = Screen(f);
        const std::string path = WriteBmp(5, 4);
        CDDSprite sprite;
        ASSERT_EQ(sprite.LoadBitmap(screen, path.c_str(), true), S_OK);
        EXPECT_EQ(sprite.GetWidth(), 5);
        EXPECT_EQ(sprite.GetHeight(), 4);
        EXPECT_STREQ(sprite.GetFileName(), path.c_str());
        ExpectPicture(sprite, 5, 4);

        // Restore has two jobs here: to bring the surface back and to read the file again, as the
        // surface alone would be blank.
        screen.GetDirectDraw()->LoseSurfaces();
        EXPECT_EQ(sprite.GetSurface()->IsLost(), DDERR_SURFACELOST);
        EXPECT_EQ(sprite.Restore(), S_OK);
        ExpectPicture(sprite, 5, 4);

        screen.GetDirectDraw()->LoseSurfaces();
        screen.GetDirectDraw()->SetRestoreResult(DDERR_WRONGMODE);
        EXPECT_EQ(sprite.Restore(), DDERR_WRONGMODE);
        // The set result stays in force until it is changed, so it is put back before the blank
        // sprite below is restored.
        screen.GetDirectDraw()->SetRestoreResult(DD_OK);

        // Without a file a restored surface stays blank.
        auto blank = MakeSprite(screen, 2, 2);
        // A value other than 0, so that reading 0 afterwards proves the old content is gone.
        PutRaw(*blank, 0, 0, 0x1234);
        screen.GetDirectDraw()->LoseSurfaces();
        EXPECT_EQ(blank->Restore(), DD_OK);
        EXPECT_EQ(RawAt(*blank, 0, 0), 0u);
    }
}

TEST_F(SpriteBitmapTest, MissingFilesSurfacesAndSharedSurfacesFailOrDoNothing) {
    CDDScreen& screen = Screen(Fmt::BGRX32);
    CDDSprite sprite;
    // A failed load leaves neither file name nor surface, so Restore and Reload have nothing to do
    // and return 0 instead of an error.
    EXPECT_EQ(sprite.LoadBitmap(screen, dir.file("none.bmp").c_str(), true), E_FAIL);
    EXPECT_TRUE(sprite.GetFileName().IsEmpty());
    EXPECT_EQ(sprite.GetSurface(), nullptr);
    EXPECT_EQ(sprite.Restore(), 0);
    EXPECT_EQ(sprite.Reload(), 0);

    const std::string path = WriteBmp(3, 3);
    ASSERT_EQ(sprite.LoadBitmap(screen, path.c_str(), false), S_OK);
    ::unlink(path.c_str());
    // The sprite remembers the path and not the picture, so reloading needs the file to be there
    // still.
    EXPECT_EQ(sprite.ReloadBitmap(), E_FAIL);
    sprite.Release();
    EXPECT_EQ(sprite.GetSurface(), nullptr);

    // A screen on which Create was not called cannot make surfaces, and the sprite reports that as
    // a failure.
    CDDScreen unmade;
    EXPECT_EQ(CDDSprite().Create(unmade, 4, 4, true), E_FAIL);

    // The back buffer is the primary's to restore.
    CDDSprite& back = screen.GetBackBuffer();
    EXPECT_TRUE(back.IsShared());
    // Restoring a shared surface returns 0 but leaves it lost. Restoring the primary brings both
    // back, so code that restores one by one has to include the primary.
    screen.GetDirectDraw()->LoseSurfaces();
    EXPECT_EQ(back.Restore(), 0);
    EXPECT_EQ(back.GetSurface()->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(screen.GetPrimary().Restore(), DD_OK);
    EXPECT_EQ(back.GetSurface()->IsLost(), DD_OK);
}

}  // namespace
