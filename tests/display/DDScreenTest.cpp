// The full-screen screen: its display mode, drawing its sprites onto the back buffer, flipping
// onto the window, and lost surfaces and busy flips on the way.
#include <gtest/gtest.h>

#include "display/DibImage.h"
#include "tests/display/SpriteFixture.h"
#include "tests/support/TempDir.h"

using namespace tessel::test;

namespace {

// The backend's refused depths steer which mode Create ends up with. True colour falls back from
// 32 to 24 bits but not to 16, and a 16-bit request has no fallback at all.
TEST_F(SpriteTest, CreateTakesTrueColourAt32Or24BitsAndOtherwise16BitsOnly) {
    struct Case {
        const char* what;
        std::set<int> refused;
        bool trueColor;
        bool made;
        DWORD bits;
    };
    const Case cases[] = {
        {"true colour", {}, true, true, 32},
        {"no 32-bit mode", {32}, true, true, 24},
        {"neither", {32, 24}, true, false, 0},
        {"16 bits", {24, 32}, false, true, 16},
        {"no 16-bit mode", {16}, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend->RefusedDepths = c.refused;
        CDDScreen screen;
        ASSERT_EQ(screen.Create(1, 800, 600, c.trueColor), c.made);
        // Checked before the failed cases are skipped: the screen reports the requested width even
        // when no mode could be set.
        EXPECT_EQ(screen.GetWidth(), 800);
        if (!c.made) continue;
        EXPECT_EQ(screen.GetPrimary().GetPixelFormat().dwRGBBitCount, c.bits);
        EXPECT_EQ(screen.GetPrimary().GetWidth(), 800);
        EXPECT_EQ(screen.GetPrimary().GetSurface()->Height(), 600);
        EXPECT_EQ(screen.GetBackBuffer().GetSurface()->Width(), 800);
        EXPECT_EQ(screen.GetBackBuffer().GetPixelFormat().dwRGBBitCount, c.bits);
        EXPECT_EQ(screen.GetDirectDraw()->GetCooperativeWindow(), 1u);
    }
    // Without a window backend there is nothing to show the screen on, so Create fails and leaves
    // no DirectDraw object behind.
    SetWindowBackend(nullptr);
    CDDScreen none;
    EXPECT_FALSE(none.Create(1, 640, 480, true));
    EXPECT_EQ(none.GetDirectDraw(), nullptr);
}

// The sprites overlap on purpose. The lower one covers 0 to 99 and the upper one 95 to 104 in both
// directions, so pixel (96, 96) shows which was drawn last. The hidden one is as large as the
// screen and would turn every pixel green if it were drawn.
TEST_F(SpriteTest, DrawAllDrawsTheVisibleSpritesInListOrderAndFlipShowsThem) {
    CDDScreen& screen = Screen(Fmt::BGRX32);
    auto under = MakeSprite(screen, 100, 100), over = MakeSprite(screen, 10, 10), hidden = MakeSprite(screen, 640, 480);
    DDBLTFX fx;
    fx.dwFillColor = 0x0000FF;
    under->GetSurface()->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    fx.dwFillColor = 0xFF0000;
    over->GetSurface()->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    fx.dwFillColor = 0x00FF00;
    hidden->GetSurface()->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    hidden->SetVisible(false);
    over->SetPosition(95, 95);
    screen.AddSprite(under);
    screen.AddSprite(over);
    screen.AddSprite(hidden);
    ASSERT_TRUE(screen.DrawAll());
    const CDDSprite& back = screen.GetBackBuffer();
    EXPECT_EQ(RawAt(back, 0, 0), 0x0000FFu);
    EXPECT_EQ(RawAt(back, 96, 96), 0xFF0000u);
    EXPECT_EQ(RawAt(back, 300, 300), 0u);

    const int presents = backend->PresentCount();
    ASSERT_EQ(screen.Flip(), 0);
    EXPECT_EQ(backend->PresentCount(), presents + 1);
    // The frame is one run of pixels, row times 640 plus column, so this is the same (96, 96) that
    // was checked on the back buffer.
    EXPECT_EQ(backend->Frame()[96 * 640 + 96], 0xFF0000u);
    EXPECT_EQ(backend->Frame()[0], 0x0000FFu);

    // Removal goes by address and reports whether the sprite was in the list, hence true and then
    // false for the same pointer.
    EXPECT_TRUE(screen.RemoveSprite(over.get()));
    EXPECT_FALSE(screen.RemoveSprite(over.get()));
    EXPECT_EQ(screen.GetSprites().size(), 2u);
}

TEST_F(SpriteTest, DrawAllRestoresAndReloadsLostSurfacesAndDrawsAgain) {
    TempDir dir;
    CDibImage img;
    ASSERT_TRUE(img.Create(4, 4, 24));
    img.FillRect(RECT{0, 0, 4, 4}, RGB(10, 20, 30));
    const std::string path = dir.file("s.bmp");
    ASSERT_TRUE(img.SaveBmp(path.c_str()));

    CDDScreen& screen = Screen(Fmt::BGRX32);
    auto sprite = std::make_shared<CDDSprite>();
    ASSERT_EQ(sprite->LoadBitmap(screen, path.c_str(), true), S_OK);
    sprite->SetVisible(true);
    screen.AddSprite(sprite);
    // A restored surface comes back without its picture, so the expected colour can appear only if
    // DrawAll also reloads the file before it draws again. RGB(10, 20, 30) is 0A, 14, 1E in hex,
    // with red in the high byte.
    screen.GetDirectDraw()->LoseSurfaces();
    ASSERT_TRUE(screen.DrawAll());
    EXPECT_EQ(RawAt(screen.GetBackBuffer(), 3, 3), 0x0A141Eu);

    screen.GetDirectDraw()->LoseSurfaces();
    // When restoring itself fails, DrawAll gives up with false; RestoreAll is what hands the
    // caller the error code.
    screen.GetDirectDraw()->SetRestoreResult(DDERR_WRONGMODE);
    EXPECT_FALSE(screen.DrawAll());
    EXPECT_EQ(screen.RestoreAll(), DDERR_WRONGMODE);
}

// A sprite that reports a lost surface for its first calls.
class LosingSprite : public CDDSprite {
public:
    // Counts every call, the lost ones included, so the tests can tell how many passes DrawAll
    // made. With lostCalls at 0 it draws like its base class.
    HRESULT Draw(CDDSurface* pTarget, const DDSURFACEDESC2& ddsd) override {
        ++calls;
        return calls <= lostCalls ? DDERR_SURFACELOST : CDDSprite::Draw(pTarget, ddsd);
    }
    int calls = 0;
    int lostCalls = 0;
};

TEST_F(SpriteTest, DrawAllRestartsAfterALostSurfaceOnlySoOften) {
    CDDScreen& screen = Screen(Fmt::BGRX32);
    auto sprite = std::make_shared<LosingSprite>();
    screen.AddSprite(sprite);
    // The most losses that DrawAll still survives: each lost call uses up one restart, and the
    // call after the last restart succeeds, which makes the limit plus one calls.
    sprite->lostCalls = CDDScreen::kMaxDrawRestarts;
    EXPECT_TRUE(screen.DrawAll());
    EXPECT_EQ(sprite->calls, CDDScreen::kMaxDrawRestarts + 1);

    // A display that is lost again after every restore: given up on, not drawn for ever.
    sprite->calls = 0;
    // Far more losses than restarts, so the first pass and every restart fail. The count is the
    // same as above, but the result is now false.
    sprite->lostCalls = 1000;
    EXPECT_FALSE(screen.DrawAll());
    EXPECT_EQ(sprite->calls, CDDScreen::kMaxDrawRestarts + 1);
}

TEST_F(SpriteTest, FlipRetriesABusyFlipAndRestoresInsteadOfFlippingALostOne) {
    CDDScreen& screen = Screen(Fmt::BGRX32);
    CFullScreenDevice& dd = *screen.GetDirectDraw();
    DDBLTFX fx;
    fx.dwFillColor = 0x336699;
    screen.GetBackBuffer().GetSurface()->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);

    // Three busy answers are retried inside a single Flip, so the caller sees success and exactly
    // one new frame.
    dd.FailNextFlips(DDERR_WASSTILLDRAWING, 3);
    int presents = backend->PresentCount();
    EXPECT_EQ(screen.Flip(), 0);
    EXPECT_EQ(backend->PresentCount(), presents + 1);
    EXPECT_EQ(backend->Frame()[0], 0x336699u);

    // With lost surfaces Flip restores them and still returns 0, yet presents nothing, since the
    // restored back buffer no longer holds the drawn picture. The caller has to draw again before
    // the next flip shows anything useful.
    dd.LoseSurfaces();
    presents = backend->PresentCount();
    EXPECT_EQ(screen.Flip(), 0);
    EXPECT_EQ(backend->PresentCount(), presents);
    EXPECT_EQ(screen.GetPrimary().GetSurface()->IsLost(), DD_OK);

    dd.LoseSurfaces();
    dd.SetRestoreResult(DDERR_WRONGMODE);
    EXPECT_EQ(screen.Flip(), DDERR_WRONGMODE);
    // Lets restoring succeed again and brings the surfaces back; otherwise the next Flip would
    // meet the lost surfaces and not the generic error set below.
    dd.SetRestoreResult(DD_OK);
    screen.RestoreAll();

    // An error other than busy or lost is returned at once without a retry. The single failure is
    // used up by the first Flip, so the second one succeeds.
    dd.FailNextFlips(DDERR_GENERIC, 1);
    EXPECT_EQ(screen.Flip(), DDERR_GENERIC);
    EXPECT_EQ(screen.Flip(), 0);
}

TEST_F(SpriteTest, ReleaseAllLetsGoOfSurfacesButNotOfTheSprites) {
    auto sprite = std::make_shared<CDDSprite>();
    {
        CDDScreen screen;
        ASSERT_TRUE(screen.Create(1, 640, 480, true));
        ASSERT_EQ(sprite->Create(screen, 8, 8, true), DD_OK);
        screen.AddSprite(sprite);
        // One share is the test's and one the screen's list.
        EXPECT_EQ(sprite.use_count(), 2);
        screen.ReleaseAll();
        EXPECT_EQ(sprite->GetSurface(), nullptr);
        EXPECT_EQ(screen.GetDirectDraw(), nullptr);
        EXPECT_EQ(screen.GetPrimary().GetSurface(), nullptr);
        EXPECT_EQ(screen.GetBackBuffer().GetSurface(), nullptr);
        // After a release the screen can still be called: flipping and drawing report failure, and
        // a second release does nothing harmful.
        EXPECT_EQ(screen.Flip(), E_FAIL);
        EXPECT_FALSE(screen.DrawAll());
        screen.ReleaseAll();

        // The same screen can be created again. The sprite is not added a second time, because
        // ReleaseAll kept it in the list; that is how the destructor still finds its new surface
        // to release.
        ASSERT_TRUE(screen.Create(1, 640, 480, true));
        ASSERT_EQ(sprite->Create(screen, 8, 8, true), DD_OK);
    }
    // The screen's destructor released the surfaces and its share of the sprite.
    EXPECT_EQ(sprite.use_count(), 1);
    EXPECT_EQ(sprite->GetSurface(), nullptr);
}

}  // namespace
