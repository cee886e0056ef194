// The heads-up display over a fresh view: where each item lands, which cell of its picture it
// shows, the gauge widths and the arrow frames; the players it draws; presenting.
#include <gtest/gtest.h>

#include "platform/ui/HeadlessBackend.h"
#include "tests/display/TestPicture.h"
#include "tests/townmap/MapHudPlayers.h"
#include "tests/townmap/MapPictureSet.h"
#include "townmap/MapGeometry.h"

using namespace tessel::test;

namespace {

// Draws the heads-up display over a freshly placed map and reads single pixels of the picture the
// host was given. Each picture in the test world has colours of its own, so one pixel tells which
// item, and which cell of it, lies at a point. The constructor decodes the pictures and sets the
// walker at (1, 1), facing 0, in the open middle column of a 3 x 3 grid. A test then sets fields
// of the map, calls DrawHud and compares the frame with the expected colour or with the work
// surface, which holds the view without the display.
class MapHud : public testing::Test {
protected:
    MapHud() {
        rig.LoadPictures();
        rig.Place("# . #\n# . #\n# . #\n", 1, 1, 0);
    }
    // The host stores a copy of each presented picture, so this is the state at the latest
    // DrawHud. It needs at least one presented frame, as back() on an empty vector is undefined.
    const SurfacePtr& Shown() const { return host.frames.back(); }

    // Must stay ahead of the rig: members are built in the order declared, and the rig's picture
    // world converts the green key with the display format chosen here.
    DisplayFormatChoice format{Fmt::BGRX32};
    MapWalkRig rig;
    CMapWalk& map = rig.map;
    RecordingMapHost& host = rig.host;
};

}  // namespace

TEST_F(MapHud, EveryItemInItsPlace) {
    map.m_strGuideName = "mapguide";
    map.ReloadGuide();
    map.m_nGuideEntry = 1;
    map.m_nPopup = 7;
    map.SetSpriteRow(1);
    map.m_bBarVisible = TRUE;
    map.m_nBarValue = 80;
    map.SetFacing(1);
    map.SetArrowTarget(2);
    ASSERT_TRUE(map.DrawHud(MHT_REDRAW, 1));
    ASSERT_EQ(host.frames.size(), 1u);
    const SurfacePtr& s = Shown();
    EXPECT_EQ(ColorAt(s, 552, 410), kPadColor);                  // pad at (640 - 120 - 28, 480 - 80 - 30)
    // One pixel left of the pad, whose left edge is x = 492, the plain view must still show;
    // together with the line above this fixes the pad's place and not just its presence.
    EXPECT_EQ(ColorAt(s, 491, 410), ColorAt(map.m_pWorkSurface, 491, 410));
    EXPECT_EQ(ColorAt(s, 550, 75), GuideColor(1));              // guide cell 1 at (490, 30)
    EXPECT_EQ(ColorAt(s, 340, 240), BalloonColor(1, 2));        // pop-up 7: column 1, row 2 at (320, 230)
    EXPECT_EQ(ColorAt(s, 320, 380), WalkerColor(0, 1));         // walker at ((640 - 20) / 2, 380 - 80 / 4)
    EXPECT_EQ(ColorAt(s, 36, 36), kBarFrameColor);              // gauge frame at (35, 35)
    // The gauge covers x = 40 to 198, so 198 is its last column and 199 already shows the frame
    // behind it, which spans x = 35 to 244.
    EXPECT_EQ(ColorAt(s, 198, 45), kGaugeLowerColor);           // 80: lower half, 159 wide from (40, 40)
    EXPECT_EQ(ColorAt(s, 199, 45), kBarFrameColor);
    EXPECT_EQ(ColorAt(s, 319, 208), ArrowColor(1));             // target 2 facing east: frame 1 at (311, 200)
    // The work surface keeps the plain view.
    EXPECT_NE(ColorAt(map.m_pWorkSurface, 552, 410), kPadColor);
}

TEST_F(MapHud, HiddenItemsAreNotDrawn) {
    map.m_strGuideName = "mapguide";
    map.ReloadGuide();
    // Targets run from 0 to 3, so 4 asks for no arrow. The guide picture is loaded, but no entry
    // is chosen; the pop-up and the gauge keep their initial state.
    map.SetArrowTarget(4);
    map.DrawHud(MHT_REDRAW, 1);
    const SurfacePtr& s = Shown();
    for (POINT p : {POINT{550, 75}, POINT{340, 240}, POINT{36, 36}, POINT{319, 208}})
        EXPECT_EQ(ColorAt(s, p.x, p.y), ColorAt(map.m_pWorkSurface, p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(MapHud, GaugeWidthsAndHalves) {
    // The widths fit value * (pictureWidth - 1) / 100 rounded down: 79 of 200 gives 79 * 199 / 100
    // = 157, and a full gauge stays one pixel short of its picture. From 80 up the source is the
    // picture's lower half.
    struct Case {
        int value, pictureWidth;
        int width;
        bool lower;
    } cases[] = {
        {0, 200, 0, false},   {1, 200, 1, false},    {50, 200, 99, false}, {79, 200, 157, false},
        {80, 200, 159, true}, {100, 200, 199, true}, {100, 100, 99, true}, {100, 640, 639, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarGaugeWidth(c.value, c.pictureWidth), c.width) << c.value << " of " << c.pictureWidth;
        const RECT src = BarSourceRect(SIZE{c.pictureWidth, 20}, c.value);
        EXPECT_EQ(src, (RECT{0, c.lower ? 10 : 0, c.width, c.lower ? 20 : 10}));
        EXPECT_EQ(BarDestRect(SIZE{c.pictureWidth, 20}, c.value), (RECT{40, 40, 40 + c.width, 50}));
    }
    map.m_bBarVisible = TRUE;
    for (int value : {0, 79, 100}) {
        map.m_nBarValue = value;
        map.DrawHud(MHT_REDRAW, 1);
        const int w = BarGaugeWidth(value, 200);
        // At value 0 the gauge has no last column; x = 39 would be a pixel of the frame. The check
        // after this one still applies, since the frame must then show from x = 40 on.
        if (w > 0) {
            EXPECT_EQ(ColorAt(Shown(), 40 + w - 1, 45), value >= 80 ? kGaugeLowerColor : kGaugeUpperColor);
        }
        EXPECT_EQ(ColorAt(Shown(), 40 + w, 45), kBarFrameColor) << value;
    }
}

TEST_F(MapHud, ArrowFrameRelativeToTheFacing) {
    // The frame is the target counted from the facing, modulo 4: target 0 facing 3 gives (0 - 3 +
    // 4) % 4 = 1. A target outside 0 to 3 gives -1, whatever the facing.
    struct Case {
        int target, facing, frame;
    } cases[] = {
        {2, 1, 1}, {0, 0, 0}, {3, 0, 3}, {1, 2, 3}, {2, 0, 2},
        {0, 3, 1}, {1, 3, 2}, {0, 1, 3},  // targets "below" the facing wrap to 0..3
        {-1, 0, -1}, {4, 0, -1}, {-2, 1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArrowFrame(c.target, c.facing), c.frame) << c.target << " facing " << c.facing;
        map.SetFacing(c.facing);
        map.SetArrowTarget(c.target);
        map.DrawHud(MHT_REDRAW, 1);
        // Without a frame the pixel must match the work surface, which proves that the arrow of
        // the previous case is gone too.
        const COLORREF expected = c.frame < 0 ? ColorAt(map.m_pWorkSurface, 319, 208) : ArrowColor(c.frame);
        EXPECT_EQ(ColorAt(Shown(), 319, 208), expected) << c.target << " facing " << c.facing;
    }
}

TEST(MapHudGeometry, PopupAndWalkerCells) {
    const SIZE balloon{80, 100};
    // The balloon sheet has two columns of five cells, filled downwards: the column is popup / 5
    // and the row popup % 5, so 9 is column 1, row 4, at (40, 80).
    struct Case {
        int popup;
        RECT source;
    } cases[] = {{0, {0, 0, 40, 20}}, {4, {0, 80, 40, 100}}, {5, {40, 0, 80, 20}}, {7, {40, 40, 80, 60}}, {9, {40, 80, 80, 100}}};
    for (const auto& c : cases) EXPECT_EQ(PopupSourceRect(balloon, c.popup), c.source) << c.popup;
    EXPECT_EQ(PopupDestRect(balloon), (RECT{320, 230, 360, 250}));
    // Walker cells are a seventh of the sheet wide and half of it high, here 20 x 40: column 5
    // starts at x = 100 and row 1 at y = 40.
    EXPECT_EQ(WalkerSourceRect(SIZE{140, 80}, 5, 1), (RECT{100, 40, 120, 80}));
    EXPECT_EQ(WalkerDestRect(SIZE{640, 480}, SIZE{140, 80}), (RECT{310, 360, 330, 400}));
    // A larger screen moves the pad with its bottom right corner: 800 - 120 - 28 = 652 and 600 -
    // 80 - 30 = 490.
    EXPECT_EQ(ArrowPadRect(SIZE{800, 600}, SIZE{120, 80}), (RECT{652, 490, 772, 570}));
    EXPECT_EQ(ArrowSourceRect(SIZE{16, 64}, 2), (RECT{0, 32, 16, 48}));
    EXPECT_EQ(GuideSourceRect(2), (RECT{0, 180, 120, 270}));
}

// The game's numbers may be any INT32: what lies past the coordinate range is empty at its edge,
// what fits stays exact.
TEST(MapHudGeometry, TheGamesExtremeNumbersGiveRectanglesInsideTheRange) {
    constexpr LONG kMin = INT32_MIN, kMax = INT32_MAX;
    const SIZE pad{120, 80}, balloon{80, 100}, sheet{140, 80};
    // Each edge is limited on its own, after exact arithmetic. Guide entry 30000000 would start at
    // 2700000000, past 2^31 - 1, so top and bottom both become the maximum and the rectangle is
    // empty. For the walker, (-2^31 - 20) / 2 = -1073741834 fits although the difference does not,
    // so the sum needs more than 32 bits.
    struct Case {
        const char* call;
        RECT got, want;
    } cases[] = {
        {"pad, width -2^31", ArrowPadRect(SIZE{kMin, 480}, pad), {kMin, 370, kMin, 450}},
        {"pad, width -2^31 + 1", ArrowPadRect(SIZE{kMin + 1, 480}, pad), {kMin, 370, kMin, 450}},
        {"pad, height -2^31", ArrowPadRect(SIZE{640, kMin}, pad), {492, kMin, 612, kMin}},
        {"pad, largest screen", ArrowPadRect(SIZE{kMax, kMax}, pad), {kMax - 148, kMax - 110, kMax - 28, kMax - 30}},
        {"guide 30000000", GuideSourceRect(30000000), {0, kMax, 120, kMax}},
        {"guide -2^31", GuideSourceRect(kMin), {0, kMin, 120, kMin}},
        {"guide 2^31 - 1", GuideSourceRect(kMax), {0, kMax, 120, kMax}},
        {"guide -1", GuideSourceRect(-1), {0, -90, 120, 0}},
        {"pop-up 2^31 - 1", PopupSourceRect(balloon, kMax), {kMax, 40, kMax, 60}},
        {"pop-up -2^31 + 1", PopupSourceRect(balloon, kMin + 1), {kMin, -40, kMin, -20}},
        {"pop-up -2^31", PopupSourceRect(balloon, kMin), {kMin, -60, kMin, -40}},
        {"walker row -2^31", WalkerSourceRect(sheet, 5, kMin), {100, kMin, 120, kMin}},
        {"walker row 2^31 - 1", WalkerSourceRect(sheet, 5, kMax), {100, kMax, 120, kMax}},
        {"walker, width -2^31", WalkerDestRect(SIZE{kMin, 480}, sheet), {-1073741834, 360, -1073741814, 400}},
        {"walker, largest width", WalkerDestRect(SIZE{kMax, 480}, sheet), {1073741813, 360, 1073741833, 400}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.call;
}

// The five DrawHud calls change one condition at a time, and the draw counters show which of them
// reached a player.
TEST_F(MapHud, PlayerADrawsWithTheGuideOutsideAnimationsPlayerBAlways) {
    FakeHudPlayer a(RECT{500, 40, 520, 60}, RGB(1, 200, 1)), b(RECT{20, 300, 40, 320}, RGB(200, 1, 1));
    map.m_pHudAnimA = &a;
    map.m_pHudAnimB = &b;
    map.DrawHud(MHT_REDRAW, 1);  // no guide: A is not drawn
    EXPECT_EQ(a.draws, 0);
    EXPECT_EQ(b.draws, 1);
    EXPECT_EQ(ColorAt(Shown(), 30, 310), RGB(200, 1, 1));
    map.m_strGuideName = "mapguide";
    map.ReloadGuide();
    // Player A needs a loaded guide and a chosen entry; 0 is a valid entry, not "none".
    map.m_nGuideEntry = 0;
    map.DrawHud(MHT_REDRAW, 1);
    EXPECT_EQ(a.draws, 1);
    EXPECT_EQ(ColorAt(Shown(), 510, 50), RGB(1, 200, 1));
    map.DrawHud(MHT_REDRAW, 0);  // without animations
    map.m_nAnimNesting = 1;      // inside a turn
    map.DrawHud(MHT_REDRAW, 1);
    map.m_nAnimNesting = 0;
    a.playing = b.playing = FALSE;
    map.DrawHud(MHT_REDRAW, 1);
    // A was drawn in the second call alone. B was drawn in the first four, including the one
    // without animations and the one inside a turn, and was left out of the fifth because it had
    // stopped playing.
    EXPECT_EQ(a.draws, 1);
    EXPECT_EQ(b.draws, 4);
}

TEST(MapHudPlayer, SpritePlayerFace) {
    FakeSpritePlayer player;
    player.m_nFrame = 2;
    CMapHudPlayerOf<FakeSpritePlayer> face(player);
    // The player stands at frame 2, yet the answer is frame 0's rectangle. The face must put the
    // frame number back afterwards, or asking for the size would make a running animation jump.
    EXPECT_EQ(face.GetFirstFrameRect(), (RECT{5, 6, 15, 26}));
    EXPECT_EQ(player.m_nFrame, 2);
    EXPECT_FALSE(face.IsPlaying());
    // The face refers to the player and does not copy it, so a change made here shows through it
    // at once.
    player.m_bPlaying = TRUE;
    EXPECT_TRUE(face.IsPlaying());
    SurfacePtr target;
    EXPECT_EQ(face.Draw(target, 3, 4), (RECT{3 + 7, 4, 3 + 17, 24}));
}

// Covers the states in which there is nothing to present: first no host, then a host but no work
// surface. The frame count must stay at the one picture passed to Present directly.
TEST(MapPresent, ThroughTheHostOnly) {
    UseDisplayFormat(Fmt::BGRX32);
    CMapWalk map;
    SurfacePtr picture;
    CreateOffscreenSurface(&picture, 640, 480);
    map.Present(picture);  // no host: nothing to show it on
    map.DrawHud(MHT_REDRAW, 1);
    RecordingMapHost host;
    map.m_pHost = &host;
    map.Present(picture);
    EXPECT_EQ(host.frames.size(), 1u);
    map.DrawHud(MHT_REDRAW, 1);  // no work surface yet: nothing drawn
    EXPECT_EQ(host.frames.size(), 1u);
    // The speed multiplier is still at its initial value here, which leaves durations as they are;
    // 0 makes each wait vanish.
    EXPECT_EQ(map.ScaleDuration(333), 333);
    map.m_nSpeedMul = 0;
    EXPECT_EQ(map.ScaleDuration(333), 0);
}

TEST(MapPresent, ClientRectangleOnTheScreen) {
    SetWindowBackend(std::make_unique<CHeadlessBackend>());
    // The backend was handed over by unique_ptr, so it is reached through the getter; the cast
    // holds because the line above installed this very type.
    static_cast<CHeadlessBackend*>(GetWindowBackend())->SetClientOrigin(POINT{100, 50});
    RECT rc;
    MapClientRectOnScreen(rc);
    // The 640 x 480 client area moved by its origin: 100 + 640 = 740 and 50 + 480 = 530.
    EXPECT_EQ(rc, (RECT{100, 50, 740, 530}));
    // The backend is global, so it is taken out again before other tests run.
    SetWindowBackend(nullptr);
}
