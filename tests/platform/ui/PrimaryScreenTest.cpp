// Primary surfaces on the installed backend's window, in every display format.
#include <gtest/gtest.h>

#include "platform/gfx/DDraw.h"
#include "platform/ui/HeadlessBackend.h"

namespace {

// Runs each test once per display format. The format is process-wide, so TearDown puts DF_BGRX32
// back for the tests that follow.
class PrimaryOnBackend : public ::testing::TestWithParam<DisplayFormat> {
protected:
    void SetUp() override {
        auto b = std::make_unique<CHeadlessBackend>();
        headless = b.get();
        SetWindowBackend(std::move(b));
        SetDisplayFormat(GetParam());
    }
    void TearDown() override {
        SetWindowBackend(nullptr);
        SetDisplayFormat(DF_BGRX32);
    }
    CHeadlessBackend* headless = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Formats, PrimaryOnBackend, ::testing::Values(DF_RGB565, DF_RGB555, DF_BGR24, DF_BGRX32));

TEST_P(PrimaryOnBackend, TheChangedPartReachesTheFrameAsBgrx) {
    // An origin away from (0, 0) makes any mix-up of screen and client coordinates show in the
    // result.
    headless->SetClientOrigin(POINT{30, 40});
    DDSURFACEDESC2 d;
    d.dwFlags = DDSD_CAPS;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    SurfacePtr primary, red;
    ASSERT_EQ(CreateSurface(&d, &primary), DD_OK);
    ClipperPtr clipper;
    CreateClipper(0, &clipper);
    clipper->SetHWnd(0, 1);
    primary->SetClipper(clipper);
    d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = 8;
    d.dwHeight = 4;
    ASSERT_EQ(CreateSurface(&d, &red), DD_OK);
    DDBLTFX fx;
    // Converted by the surface's own format, since the same red has a different pixel value in
    // each one.
    fx.dwFillColor = red->Format().FromColor(RGB(255, 0, 0));
    red->Blt(nullptr, static_cast<CDDSurface*>(nullptr), nullptr, DDBLT_COLORFILL, &fx);

    // Less the origin this is client (100, 200) to (108, 204), the size of the red surface, so
    // nothing is stretched.
    RECT at{30 + 100, 40 + 200, 30 + 108, 40 + 204};  // screen coordinates
    ASSERT_EQ(primary->Blt(&at, red, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(headless->PresentCount(), 1);
    auto px = [&](int x, int y) { return headless->Frame()[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF; };
    // The 16-bit formats keep five bits of red, so 0xFF may come back as low as 0xF8.
    EXPECT_GE(px(100, 200) >> 16, 0xF8u);  // red, as much of it as the format keeps
    EXPECT_EQ(px(100, 200) & 0xFFFF, 0u);
    EXPECT_EQ(px(107, 203) >> 16, px(100, 200) >> 16);
    // Columns 108 and 99 lie just outside the rectangle, whose right edge is exclusive.
    EXPECT_EQ(px(108, 200), 0u);
    EXPECT_EQ(px(99, 200), 0u);
}

TEST(BackendFullScreen, HeadlessKeepsTheFlag) {
    CHeadlessBackend b;
    EXPECT_FALSE(b.IsFullScreen());
    EXPECT_TRUE(b.SetFullScreen(true));
    EXPECT_TRUE(b.IsFullScreen());
    b.SetFullScreen(false);
    EXPECT_FALSE(b.IsFullScreen());
}

}  // namespace
