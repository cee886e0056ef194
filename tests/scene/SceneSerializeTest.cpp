/*
 * Checks the saved record of a scene through archives in memory: its byte layout, a round trip
 * into a scene that already holds something else, and the refusal of bad records. One Serialize
 * serves both directions, chosen by the mode of the archive. The record carries names, flags and
 * numbers but no pictures, so a loaded scene needs Reload and then Compose before it can be shown.
 * Both scenes share one host and so draw on the same archives.
 */
#include <gtest/gtest.h>

#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "tests/scene/SceneImages.h"

using namespace tessel::test;

namespace {

class SceneSerialize : public testing::Test {
protected:
    void SetUp() override {
        UseSceneFormat(Fmt::BGRX32);
        OpenSceneArchives(host);
        saved.CreateSurfaces();
        other.CreateSurfaces();
    }
    static std::vector<BYTE> Store(CScene& scene) {
        CMemFile mem;
        CArchive ar(&mem, CArchive::store);
        scene.Serialize(ar);
        // The archive buffers its output; closing it flushes the rest into the memory file before
        // the bytes are detached.
        ar.Close();
        return mem.Detach();
    }
    // The bytes are taken by value, which gives the memory file a writable buffer that lives until
    // the archive is done with it.
    static void Load(CScene& scene, std::vector<BYTE> bytes) {
        CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&mem, CArchive::load);
        scene.Serialize(ar);
    }

    TestSceneHost host;
    CScene saved{&host};
    CScene other{&host};
};

// The record laid out field by field.
struct Bytes {
    std::vector<BYTE> v;
    // One length byte and then the characters, without a terminator: "bg" is 02 62 67. This fits
    // only short names such as those used here.
    Bytes& Str(const std::string& s) {
        v.push_back(static_cast<BYTE>(s.size()));
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Int(INT32 x) {
        // Lowest byte first. The cast to DWORD keeps the shifts unsigned; -4 becomes FC FF FF FF.
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<BYTE>(static_cast<DWORD>(x) >> (8 * i)));
        return *this;
    }
};

}  // namespace

TEST_F(SceneSerialize, StreamLayout) {
    ASSERT_TRUE(saved.LoadBG("bganim", 1));
    saved.m_animBG.m_bPlaying = TRUE;
    ASSERT_TRUE(saved.AddBGSabun("ov1"));
    ASSERT_TRUE(saved.AddBGSabun("ov2"));
    ASSERT_TRUE(saved.AddCharacter("girla", 1, 1));
    saved.m_aChar[0].m_animA.m_bPlaying = TRUE;
    ASSERT_TRUE(saved.LoadAnimLayer("layer"));
    ASSERT_TRUE(saved.LoadWindowImage("wnd"));
    ASSERT_TRUE(saved.SetMovePicture("bg960", 3, -4));
    saved.m_nPresentMode = PM_BLEND_COLOR;
    saved.m_nPresentParam = 200;
    saved.m_strPictureName = "pict";
    saved.m_clrTint = RGB(1, 2, 3);  // not stored

    Bytes expected;
    // Background name and playing flag, then the names of the animation layer, the window image
    // and the move picture, the last followed by its x and y.
    expected.Str("bganim").Int(1).Str("layer").Str("wnd").Str("bg960").Int(3).Int(-4);
    expected.Int(2).Str("ov1").Str("ov2");
    // A character is stored as its name and playing flag; the position it was added at is not part
    // of the record.
    expected.Int(1).Str("girla").Int(1);
    expected.Int(7).Int(200).Str("pict");
    EXPECT_EQ(Store(saved), expected.v);
}

TEST_F(SceneSerialize, LoadBringsBackTheSameSlotsWhateverWasThere) {
    ASSERT_TRUE(saved.LoadBG("bganim", 1));
    saved.m_animBG.m_bPlaying = TRUE;
    for (const char* name : {"ov1", "ov2", "ov1"}) ASSERT_TRUE(saved.AddBGSabun(name));
    ASSERT_TRUE(saved.AddCharacter("boya", 0, 1));
    ASSERT_TRUE(saved.AddCharacter("girla", 0, 1));
    saved.m_aChar[1].m_animA.m_bPlaying = TRUE;

    // The target gets more overlays and characters than the record holds, and a window image the
    // record lacks, so that anything left over is noticed.
    ASSERT_TRUE(other.LoadBG("bg960", 1));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(other.AddBGSabun("ov2"));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(other.AddCharacter("odd", 0, 1));
    ASSERT_TRUE(other.LoadWindowImage("wnd"));

    Load(other, Store(saved));
    // Load fills in only the description; Reload fetches the pictures for it. With 0 the playing
    // flags just read survive.
    other.Reload(0);
    other.Compose(SL_BACKGROUND, -1);
    EXPECT_EQ(other.m_strBGName, CString("bganim"));
    ASSERT_EQ(other.m_nSabunCount, 3);
    EXPECT_EQ(other.m_aSabun[1].m_strName, CString("ov2"));
    // The rectangle is not in the record. It comes from the reloaded picture: origin (100,50),
    // size 40 x 30.
    EXPECT_EQ(other.m_aSabun[2].m_rcDest, (RECT{100, 50, 140, 80}));
    EXPECT_TRUE(other.m_aSabun[3].m_strName.IsEmpty());
    ASSERT_EQ(other.m_nCharCount, 2);
    EXPECT_EQ(other.m_aChar[0].m_strName, CString("boya"));
    EXPECT_TRUE(other.m_aChar[2].m_strName.IsEmpty());
    // The stored window name is empty, which removes the window image that was there.
    EXPECT_FALSE(other.m_pWndSurface);
    EXPECT_TRUE(other.m_strWndName.IsEmpty());
    // Playing flags come back, on frame 0.
    EXPECT_TRUE(other.m_animBG.m_bPlaying);
    EXPECT_EQ(other.m_animBG.m_nFrame, 0);
    EXPECT_TRUE(other.m_aChar[1].m_animA.m_bPlaying);
    EXPECT_FALSE(other.m_aChar[0].m_animA.m_bPlaying);
}

TEST_F(SceneSerialize, BadCountsAreRefusedBeforeAnythingChanges) {
    ASSERT_TRUE(other.LoadBG("bg480", 1));
    ASSERT_TRUE(other.AddBGSabun("ov1"));
    ASSERT_TRUE(other.AddCharacter("girla", 0, 1));
    auto record = [](INT32 sabun, INT32 chars) {
        Bytes b;
        b.Str("bg").Int(0).Str("").Str("").Str("").Int(0).Int(0).Int(sabun);
        // Up to 20 entries are really written, so a count of 11 is followed by 11 names and is
        // refused for its value, not because the stream runs out. A negative count writes no
        // entries.
        for (INT32 i = 0; i < sabun && i < 20; ++i) b.Str("s");
        b.Int(chars);
        for (INT32 i = 0; i < chars && i < 20; ++i) b.Str("c").Int(0);
        b.Int(0).Int(0).Str("");
        return b.v;
    };
    for (auto [sabun, chars] : {std::pair{11, 0}, {-1, 0}, {0, 11}, {3, -2}}) {
        try {
            Load(other, record(sabun, chars));
            ADD_FAILURE() << sabun << " " << chars;
        } catch (CArchiveException& e) {
            // The cause matters: a record that merely ended early would also throw a
            // CArchiveException.
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
    }
    std::vector<BYTE> cut = record(2, 2);
    // The tail is two integers and an empty string, 9 bytes. Cutting 3 leaves both lists whole and
    // breaks off inside the second integer, so the scene may take nothing over until the entire
    // record has been read.
    cut.resize(cut.size() - 3);
    EXPECT_THROW(Load(other, cut), CArchiveException);
    // After four bad counts and a cut record, the old names, counts and pictures must all still be
    // there.
    EXPECT_EQ(other.m_strBGName, CString("bg480"));
    EXPECT_EQ(other.m_nSabunCount, 1);
    EXPECT_TRUE(other.m_aSabun[0].m_pSurface);
    EXPECT_EQ(other.m_nCharCount, 1);

    // Ten of each is the most a scene holds, and reads.
    Load(other, record(10, 10));
    EXPECT_EQ(other.m_nSabunCount, 10);
    EXPECT_EQ(other.m_aChar[9].m_strName, CString("c"));
}
