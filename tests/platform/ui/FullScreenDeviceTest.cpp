// The full-screen device on the headless backend: display modes, what reaches the window, and
// the test hooks standing for lost surfaces and busy flips.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/gfx/FullScreenDevice.h"
#include "platform/ui/HeadlessBackend.h"

namespace {

// Gives each test a fresh backend, an exclusive device and a 32-bit desktop format. The format and
// the backend are global, so TearDown resets both, and it drops the device before the backend it
// was created on.
class FullScreenDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDisplayFormat(DF_BGRX32);
        auto b = std::make_unique<CHeadlessBackend>();
        // The backend is handed over on the next line; this plain pointer stays usable until
        // TearDown removes it.
        backend = b.get();
        SetWindowBackend(std::move(b));
        ASSERT_EQ(DirectDrawCreateEx(&dd), DD_OK);
        // Display modes can only be set at the exclusive level, so the tests that change the mode
        // depend on this call.
        ASSERT_EQ(dd->SetCooperativeLevel(7, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    }
    void TearDown() override {
        dd.reset();
        SetWindowBackend(nullptr);
        SetDisplayFormat(DF_BGRX32);
    }

    // A flipping primary and its back buffer.
    void MakePrimary() {
        // Sets no size or pixel format, since the primary takes both from the current mode. A test
        // that changes the mode calls this again to replace both surfaces.
        DDSURFACEDESC2 d;
        d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        d.dwBackBufferCount = 1;
        ASSERT_EQ(dd->CreateSurface(&d, &primary), DD_OK);
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    }
    SurfacePtr Offscreen(int w, int h) {
        DDSURFACEDESC2 d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        d.dwWidth = static_cast<DWORD>(w);
        d.dwHeight = static_cast<DWORD>(h);
        SurfacePtr s;
        EXPECT_EQ(dd->CreateSurface(&d, &s), DD_OK);
        return s;
    }
    static void Fill(const SurfacePtr& s, COLORREF cr, const RECT* rc = nullptr) {
        DDBLTFX fx;
        // The colour is converted to the surface's own pixel format, so one fill works at every
        // depth. A null rectangle fills the whole surface.
        fx.dwFillColor = s->Format().FromColor(cr);
        ASSERT_EQ(s->Blt(rc, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    }
    // The frame is the window's, 640 pixels a row whatever the mode, so x must stay below 640.
    std::uint32_t Shown(int x, int y) const { return backend->Frame()[static_cast<size_t>(y) * 640 + x]; }

    CHeadlessBackend* backend = nullptr;
    std::unique_ptr<CFullScreenDevice> dd;
    SurfacePtr primary, back;
};

TEST(FullScreenDeviceCreate, NeedsAWindowBackend) {
    // Starts non-null so that the check for null shows the failed call cleared it.
    std::unique_ptr<CFullScreenDevice> dd = std::make_unique<CFullScreenDevice>();
    EXPECT_EQ(DirectDrawCreateEx(&dd), DDERR_NODIRECTDRAWHW);
    EXPECT_EQ(dd, nullptr);
}

TEST_F(FullScreenDeviceTest, TheModeGivesThePrimarysSizeAndEverySurfacesFormat) {
    struct Case {
        DisplayFormat desktop;
        DWORD bpp;
        SurfaceFormat expected;
    };
    // A 16-bit mode uses 5-5-5 on a 5-5-5 desktop and otherwise 5-6-5, as the first two cases
    // show. The last two go to a depth other than the desktop's and get that depth's format.
    const Case cases[] = {
        {DF_BGRX32, 16, FormatOf(DF_RGB565)}, {DF_RGB555, 16, FormatOf(DF_RGB555)},
        {DF_RGB565, 24, FormatOf(DF_BGR24)},  {DF_BGR24, 32, FormatOf(DF_BGRX32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpp);
        SetDisplayFormat(c.desktop);
        ASSERT_EQ(dd->SetDisplayMode(800, 600, c.bpp), DD_OK);
        MakePrimary();
        EXPECT_EQ(primary->Width(), 800);
        EXPECT_EQ(primary->Height(), 600);
        EXPECT_EQ(primary->Format(), c.expected);
        EXPECT_EQ(back->Format(), c.expected);
        EXPECT_EQ(Offscreen(3, 3)->Format(), c.expected);
        DDSURFACEDESC2 mode;
        ASSERT_EQ(dd->GetDisplayMode(&mode), DD_OK);
        EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, c.bpp);
    }
    EXPECT_EQ(dd->RestoreDisplayMode(), DD_OK);
    // The primary made in the last mode is 800 wide; the size after restoring shows on a new one.
    MakePrimary();
    EXPECT_EQ(primary->Width(), 640);
}

TEST_F(FullScreenDeviceTest, ModesAreRefusedWithoutExclusiveLevelOrWhenTheDisplayLacksTheDepth) {
    // Refuses 32 bits only, so the 24-bit request passes, while 8 bits and a zero width fail for
    // reasons of their own.
    backend->RefusedDepths = {32};
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 32), DDERR_UNSUPPORTEDMODE);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 24), DD_OK);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 8), DDERR_UNSUPPORTEDMODE);
    EXPECT_EQ(dd->SetDisplayMode(0, 480, 24), DDERR_UNSUPPORTEDMODE);
    EXPECT_EQ(dd->SetCooperativeLevel(7, DDSCL_NORMAL), DD_OK);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 24), DDERR_NOEXCLUSIVEMODE);
    // Dropping to the normal level ends the right to change modes but keeps the window.
    EXPECT_EQ(dd->GetCooperativeWindow(), 7u);
}

// Colours every mode holds exactly.
constexpr COLORREF kRed = RGB(248, 0, 0), kGreen = RGB(0, 252, 0), kBlue = RGB(0, 0, 248), kWhite = RGB(248, 252, 248);

// Each mode's pixels reach the window as BGRX: a flip shows the whole new front buffer, a blit
// onto the primary the rectangle it wrote.
TEST_F(FullScreenDeviceTest, FlipsAndBlitsOntoThePrimaryReachTheWindow) {
    for (DWORD bpp : {16u, 24u, 32u}) {
        SCOPED_TRACE(bpp);
        ASSERT_EQ(dd->SetDisplayMode(640, 480, bpp), DD_OK);
        MakePrimary();
        Fill(back, kRed);
        const RECT corner{600, 440, 640, 480};
        Fill(back, kGreen, &corner);
        // Counted after the fills, so the difference of one belongs to the flip alone.
        const int presents = backend->PresentCount();
        ASSERT_EQ(primary->Flip(), DD_OK);
        EXPECT_EQ(backend->PresentCount(), presents + 1);
        // 248 is 0xF8 and a multiple of 8, so five bits hold it without loss and the same value is
        // expected at all three depths.
        EXPECT_EQ(Shown(0, 0), 0x00F80000u);
        EXPECT_EQ(Shown(639, 479), 0x0000FC00u);

        const SurfacePtr blue = Offscreen(10, 10);
        Fill(blue, kBlue);
        // A 10 by 10 blit at 5, 6 covers columns 5 to 14 and rows 6 to 15. The checks take both
        // corners and the first column beyond, which must still be red.
        ASSERT_EQ(primary->BltFast(5, 6, blue, nullptr, DDBLTFAST_WAIT), DD_OK);
        EXPECT_EQ(Shown(5, 6), 0x000000F8u);
        EXPECT_EQ(Shown(14, 15), 0x000000F8u);
        EXPECT_EQ(Shown(15, 15), 0x00F80000u);
        // The back buffer is not shown by drawing on it.
        Fill(back, kWhite);
        EXPECT_EQ(Shown(100, 100), 0x00F80000u);
    }
}

TEST_F(FullScreenDeviceTest, ALargerModeShowsItsTopLeftPart) {
    ASSERT_EQ(dd->SetDisplayMode(800, 600, 32), DD_OK);
    MakePrimary();
    Fill(back, RGB(0, 0, 255));
    const RECT outside{640, 0, 800, 600};
    // White fills only the columns the window cannot show. If the picture were scaled to fit, the
    // window's last column would come from this strip and not be blue.
    Fill(back, RGB(255, 255, 255), &outside);
    ASSERT_EQ(primary->Flip(), DD_OK);
    EXPECT_EQ(Shown(639, 479), 0x000000FFu);
}

TEST_F(FullScreenDeviceTest, LostSurfacesComeBackBlankUnlessTheDeviceKeepsThem) {
    MakePrimary();
    const SurfacePtr sprite = Offscreen(4, 4);
    Fill(sprite, RGB(9, 9, 9));
    dd->LoseSurfaces();
    for (const SurfacePtr& s : {primary, back, sprite}) EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(primary->Flip(), DDERR_SURFACELOST);

    // Makes the next restores fail. The surface then has to stay lost, so a caller can try again
    // later.
    dd->SetRestoreResult(DDERR_WRONGMODE);
    EXPECT_EQ(sprite->Restore(), DDERR_WRONGMODE);
    EXPECT_EQ(sprite->IsLost(), DDERR_SURFACELOST);
    dd->SetRestoreResult(DD_OK);
    EXPECT_EQ(sprite->Restore(), DD_OK);
    // Starts at 1 so that the zero can only come from the restored surface, whose earlier fill was
    // not zero.
    DWORD px = 1;
    std::memcpy(&px, sprite->Bits(), 4);
    EXPECT_EQ(px, 0u);
    EXPECT_EQ(primary->Restore(), DD_OK);
    // Restoring the primary brings its attached back buffer back too, with no call of its own.
    EXPECT_EQ(back->IsLost(), DD_OK);
    EXPECT_EQ(primary->Flip(), DD_OK);
}

TEST_F(FullScreenDeviceTest, FailedFlipsExchangeNothingAndShowNothing) {
    MakePrimary();
    Fill(back, RGB(255, 0, 0));
    dd->FailNextFlips(DDERR_WASSTILLDRAWING, 2);
    const int presents = backend->PresentCount();
    EXPECT_EQ(primary->Flip(), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(primary->Flip(), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(backend->PresentCount(), presents);
    EXPECT_EQ(Shown(0, 0), 0u);
    // The two failures are used up. Red appears now, which proves the failed flips left the filled
    // surface as the back buffer.
    EXPECT_EQ(primary->Flip(), DD_OK);
    EXPECT_EQ(Shown(0, 0), 0x00FF0000u);
}

// Surfaces may outlive their device.
TEST_F(FullScreenDeviceTest, SurfacesOutliveTheDevice) {
    MakePrimary();
    // Flipping, losing and restoring must all work from what the surfaces hold themselves. The
    // backend stays installed, so the flip still has a window to show on.
    dd.reset();
    EXPECT_EQ(primary->Flip(), DD_OK);
    primary->MarkLost();
    EXPECT_EQ(primary->Restore(), DD_OK);
}

}  // namespace
