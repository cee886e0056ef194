// Loading the town map's pictures: both image sets, the HUD pictures, masks, guide arrows and
// turn frames; decoding ahead of the walk, releasing and decoding again; finding turn frames.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/display/TestPicture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/townmap/MapPictureSet.h"

using namespace tessel::test;

namespace {

// Checks how the map binds its pictures by name, decodes them ahead of use, drops them and gets
// them back. The fixture builds archives and map but loads nothing, so that a test can put a
// message box recorder in place first and catch what loading reports. LoadResources binds names
// and sizes, EnsureResources also names image set 0, and PreloadImages then decodes; that order
// matters, since preloading without a named set decodes nothing. The two derived fixtures differ
// in the archives they offer.
class MapResources : public testing::Test {
protected:
    explicit MapResources(bool bWithRot = true, bool bWithoutSomeNames = false)
        : rig(bWithRot, bWithoutSomeNames), map(rig.map) {}

    // Asks HasSurface and not GetSurface, because GetSurface decodes a released picture on demand
    // and would change the count it is taking.
    int DecodedPieces() const {
        int n = 0;
        for (const auto& set : map.m_pieces)
            for (const auto& piece : set) n += piece.HasSurface() ? 1 : 0;
        return n;
    }

    // Comes before the rig, whose archive world computes the green key from the display format.
    DisplayFormatChoice format{Fmt::BGRX32};
    MapWalkRig rig;
    CMapWalk& map;
};

// The data folder gets no "rot0.arc", while the image archive is complete.
class MapResourcesWithoutRot : public MapResources {
protected:
    MapResourcesWithoutRot() : MapResources(false) {}
};

// Set 1 lacks its front walls in the image archive; set 0 and the turn frames are complete.
class MapResourcesMissingNames : public MapResources {
protected:
    MapResourcesMissingNames() : MapResources(true, true) {}
};

// False for an empty pointer and for a surface without a source key. The comparison is with the
// global key that the picture world set for the current format.
bool HasGreenKey(const SurfacePtr& s) {
    DDCOLORKEY key;
    return s && s->GetColorKey(DDCKEY_SRCBLT, &key) == DD_OK && key.dwColorSpaceLowValue == g_ckGreen.dwColorSpaceLowValue;
}

}  // namespace

TEST_F(MapResources, LoadBindsBothSetsAndKeysTheHudPictures) {
    MessageBoxRecorder boxes;
    map.LoadResources();
    EXPECT_TRUE(boxes.texts().empty());
    for (int set = 0; set < kMapImageSets; ++set)
        for (int slot = 0; slot < kMapPiecesPerSet; ++slot) {
            const CGpsImage& piece = map.m_pieces[set][slot];
            EXPECT_EQ(piece.GetName(), CString(kMapSetPrefixes[set]) + kMapPieceSuffixes[slot]);
            // The slots from MPS_SPARE on repeat the front walls eight slots earlier, so slot 33
            // is expected to be as wide as slot 25.
            EXPECT_EQ(piece.GetSize().cx, PieceSize(slot < MPS_SPARE ? slot : slot - 8).cx) << set << " " << slot;
            EXPECT_FALSE(piece.HasData());  // headers only
        }
    for (const SurfacePtr& s : {map.m_pBarFrame, map.m_pArrowPad, map.m_pWalkerSheet, map.m_pBarGauge, map.m_pArrowImage,
                                map.m_pAdvSurface, map.m_pBalloonSurface})
        EXPECT_TRUE(HasGreenKey(s));
    EXPECT_EQ(map.m_pWalkerSheet->Width(), 7 * kWalkerCell.cx);
    EXPECT_EQ(ColorAt(map.m_pWorkSurface, 320, 240), RGB(255, 255, 255));
    ASSERT_TRUE(map.m_pOldView && map.m_pNewView);
    EXPECT_EQ(map.m_pOldView->Width(), 640);
    for (int i = 0; i < kMapMaskCount; ++i) EXPECT_EQ(map.m_apMasks[i].GetName(), kMapMaskNames[i]);
    // The first index is the depth less one, the second the arrow's suffix: [2][3] is depth 3 with
    // the fourth suffix.
    EXPECT_EQ(map.m_apGuideArrows[2][3].GetName(), "mpdc3gw");
    EXPECT_TRUE(map.m_apGuideArrows[0][0].HasData());

    // Nothing is decoded before an image set is named; then slots 0 to 32 of both sets.
    map.PreloadImages();
    EXPECT_EQ(DecodedPieces(), 0);
    map.EnsureResources();
    EXPECT_EQ(map.m_nImageSet, 0);
    map.PreloadImages();
    EXPECT_EQ(DecodedPieces(), 2 * kMapDrawnPieces);
    // The spare slots are bound to names but left out of decoding.
    EXPECT_FALSE(map.m_pieces[0][MPS_SPARE].HasSurface());
}

TEST_F(MapResourcesMissingNames, EachMissingPieceSaysSoOnce) {
    MessageBoxRecorder boxes;
    map.LoadResources();
    // Set 1 lacks "mpnc1fn" to "mpnc4fn", bound at slots 25 to 28 and again at 33 to 36.
    ASSERT_EQ(boxes.texts().size(), 8u);
    for (const CString& text : boxes.texts()) EXPECT_EQ(text, kMsgMapImageFailed);
    // A failed piece keeps an empty name and yields no surface, so drawing code can meet such
    // slots. The same front wall in set 0 is bound as usual, as the last check shows.
    EXPECT_TRUE(map.m_pieces[1][MPS_FRONT_WALL].GetName().IsEmpty());
    EXPECT_FALSE(map.m_pieces[1][MPS_FRONT_WALL].GetSurface());
    EXPECT_EQ(map.m_pieces[0][MPS_SPARE].GetName(), "mpdc1fn");
}

TEST_F(MapResources, ReleasedSurfacesAreDecodedAgain) {
    map.EnsureResources();
    map.PreloadImages();
    map.DrawView();
    SurfacePtr before;
    // A real copy is needed: the map lets go of its work surface below and draws the second view
    // into another one.
    DuplicateSurface(&before, map.m_pWorkSurface);

    map.ReleaseSurfaces();
    EXPECT_FALSE(map.m_pWorkSurface);
    EXPECT_FALSE(map.m_pBalloonSurface);
    EXPECT_FALSE(map.m_pAdvSurface);
    EXPECT_EQ(DecodedPieces(), 0);
    EXPECT_FALSE(map.m_apMasks[kMapNearFrameMask].HasData());
    map.DrawView();  // nothing to draw into: no harm

    // Preloading alone must restore the pieces, the work surface and the keyed HUD pictures; no
    // second EnsureResources is called.
    map.PreloadImages();
    EXPECT_EQ(DecodedPieces(), 2 * kMapDrawnPieces);
    ASSERT_TRUE(map.m_pWorkSurface);
    EXPECT_TRUE(HasGreenKey(map.m_pBalloonSurface));
    EXPECT_TRUE(HasGreenKey(map.m_pAdvSurface));
    map.DrawView();
    // Compares the raw bytes of 480 rows, so one differing pixel fails the test.
    EXPECT_EQ(std::memcmp(before->Bits(), map.m_pWorkSurface->Bits(), static_cast<size_t>(before->Pitch()) * 480), 0);
}

TEST_F(MapResources, TurnFramesAreFoundByName) {
    MessageBoxRecorder boxes;
    map.LoadResources();
    const std::vector<CString> names = RotFrameNames();
    ASSERT_EQ(map.m_nRotFrames, static_cast<int>(names.size()));
    // A frame's number is its position in the archive: right 1 to 4 are 0 to 3, left 1 to 4 are 4
    // to 7, and the junction frames start at 8.
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(map.FindRotNo(names[i]), static_cast<int>(i));
    EXPECT_TRUE(boxes.texts().empty());
    // An unknown name gives -1 and also one message box, so a lookup that may fail is visible to
    // the player.
    EXPECT_EQ(map.FindRotNo("nothing"), -1);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], kMsgRotNameMissing);
    EXPECT_FALSE(map.m_rotArchive.IsOpen());

    // The frames were read whole: a released surface comes back from memory; a freed frame has
    // nothing to read from any more (its archive is closed, never gone).
    CGpsImage& frame = map.m_apRotFrames[3];
    ASSERT_TRUE(frame.GetSurface());
    frame.ReleaseSurface();
    ASSERT_TRUE(frame.GetSurface());
    EXPECT_EQ(ColorAt(frame.GetSurface(), 5, 5), RotColor(3));
    frame.Free();
    EXPECT_FALSE(frame.GetSurface());
}

TEST_F(MapResources, TurnPatternNames) {
    MessageBoxRecorder boxes;
    map.LoadResources();
    const std::vector<CString> names = RotFrameNames();  // right 1-4, left 1-4, junction (2, 1)
    // With direction 0 the first frame is right number walk, the second left number (walk + 2) %
    // 4, counted from 0; direction 1 swaps the sides. Walk 1 gives 1 and 4 + 3 = 7; walk 3 with
    // direction 1 gives 4 + 3 = 7 and (3 + 2) % 4 = 1.
    struct Case {
        int direction, walk, x, shapeA, shapeB;
        int first, second, junction;
        size_t boxes;
    } cases[] = {
        {0, 1, 0, 2, 1, 1, 7, 8, 0},   // right 2, left 4, the first junction frame of (2, 1)
        {1, 3, 0, 2, 1, 7, 1, 8, 0},   // left 4, right 2
        {0, 0, 5, 2, 1, 0, 6, -1, 0},  // not on the cell (0, 0): no junction frames
        {0, 2, 0, 1, 1, 2, 4, -1, 0},  // shapes of no junction
        {0, 0, 0, 1, 2, 0, 6, -1, 3},  // (1, 2): three of its five names are not in the archive
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the expected count covers this one call.
        boxes.boxes.clear();
        map.m_nWalkFrame = c.walk;
        map.SetPosition(c.x, 0);
        // 99 is no frame number of this archive, so a result left unwritten would show, even where
        // -1 is expected.
        int first = 99, second = 99, junction = 99;
        map.BuildTurnPattern(c.direction, c.shapeA, c.shapeB, &first, &second, &junction);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(junction, c.junction);
        EXPECT_EQ(boxes.boxes.size(), c.boxes);
        EXPECT_EQ(map.m_nWalkFrame, c.walk);
    }
}

TEST_F(MapResourcesWithoutRot, NoTurnFrameArchiveLeavesNoFrames) {
    MessageBoxRecorder boxes;
    map.LoadResources();
    // A missing turn-frame archive is a normal state: no message appears and the other pictures
    // load as usual.
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(map.m_nRotFrames, 0);
    EXPECT_TRUE(map.m_pieces[1][MPS_ROAD].GetName() == "mpnc1rn");
    // Starting from 0, a valid frame number, proves that the call itself writes -1 to each result.
    int first = 0, second = 0, junction = 0;
    map.BuildTurnPattern(0, 2, 1, &first, &second, &junction);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, -1);
    EXPECT_EQ(junction, -1);
}

TEST_F(MapResources, GuideIsReloadedWithItsKey) {
    map.m_strGuideName = "mapguide";
    // Works without LoadResources, since the name and the open image archive are enough. The
    // height 270 is three entries of 90.
    map.ReloadGuide();
    ASSERT_TRUE(map.m_pGuideSurface);
    EXPECT_EQ(map.m_pGuideSurface->Height(), 270);
    EXPECT_TRUE(HasGreenKey(map.m_pGuideSurface));
}
