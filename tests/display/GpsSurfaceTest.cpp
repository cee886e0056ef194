/*
 * Checks the way from a GPS entry in an archive to a drawable surface. The fixture writes an
 * archive with a good, an empty and a truncated picture and registers it as the global image
 * archive, which LoadGpsSurface and CGpsImage then read from. LoadGpsSurface answers a bad entry
 * with a placeholder, while CGpsImage gives no surface. The last tests need no archive and turn
 * DIBs into surfaces directly, in several display formats and with unusual colour masks. The
 * display format is global too, so each test sets it before making surfaces.
 */
#include <gtest/gtest.h>

#include "archive/ArcFile.h"
#include "archive/ArcWriter.h"
#include "display/DibImage.h"
#include "display/GpsFormat.h"
#include "display/GpsImage.h"
#include "display/GpsSurface.h"
#include "display/Surfaces.h"
#include "tests/display/GpsTestData.h"
#include "tests/display/SurfaceFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDir.h"

using namespace tessel::test;

namespace {

std::vector<BYTE> PictureGps(int w, int h, int ox, int oy) {
    CDibImage img;
    img.Create(w, h, 24);
    // Each colour encodes its own position, so a shifted or flipped pixel is noticed: (3, 5)
    // becomes 30, 50, 77.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.SetPixel(x, y, RGB(x * 10, y * 10, 77));
    img.m_nOriginX = ox;
    img.m_nOriginY = oy;
    int coding = 0;
    return img.BuildGpsImage(&coding, FILETIME{});
}

class ImageArchive : public testing::Test {
protected:
    void SetUp() override {
        UseDisplayFormat(Fmt::BGRX32);
        std::vector<BYTE> bad = PictureGps(4, 4, 0, 0);
        // The header still states the full payload size, so the entry is found but cannot be
        // decoded.
        bad.resize(bad.size() - 5);
        const std::vector<ArcWriteEntry> entries = {
            {"bg01.gps", PictureGps(12, 7, 120, 40)},
            {"empty.gps", {}},
            {"broken.gps", bad},
        };
        const std::string path = dir.write("00.arc", BuildArchive(entries));
        ASSERT_TRUE(arc.Open(path.c_str()));
        SetImageArchive(&arc);
    }
    // The global pointer refers to a member of this fixture and must be cleared before that member
    // is destroyed.
    void TearDown() override { SetImageArchive(nullptr); }

    // Members are destroyed in reverse order, so the archive goes before the folder that holds its
    // file.
    TempDir dir;
    CArcFile arc;
};

// Reads four bytes per pixel, so it suits only 32-bit surfaces. Callers mask off the top byte,
// which carries no colour.
DWORD At(const SurfacePtr& s, int x, int y) {
    DWORD v = 0;
    std::memcpy(&v, s->Bits() + y * s->Pitch() + 4 * x, 4);
    return v;
}

// Antialiased glyphs: some pixels near white, in every channel.
bool HasWhiteIn(const SurfacePtr& s, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const DWORD v = At(s, x, y);
            // The placeholder fills reach at most 0x80 in a channel, so only text can pass the
            // limit of 200.
            if ((v & 0xFF) > 200 && ((v >> 8) & 0xFF) > 200 && ((v >> 16) & 0xFF) > 200) return true;
        }
    return false;
}

}  // namespace

TEST_F(ImageArchive, FoundImageAndItsOrigin) {
    LONG origin[2] = {-1, -1};
    // The name is matched without regard to case, and the .gps extension is added to it.
    SurfacePtr s = LoadGpsSurface("BG01", origin);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Width(), 12);
    EXPECT_EQ(s->Height(), 7);
    EXPECT_EQ(origin[0], 120);
    EXPECT_EQ(origin[1], 40);
    EXPECT_EQ(At(s, 3, 5) & 0xFFFFFF, 0x1E324Du);  // red 30, green 50, blue 77 as B, G, R bytes
}

TEST_F(ImageArchive, MissingEmptyAndBrokenEntriesGivePlaceholders) {
    MessageBoxRecorder boxes;
    struct Case { const char* name; int w; DWORD fill; } cases[] = {
        {"bst0521", 150, 0x008080}, {"Bst0521", 640, 0x000080}, {"empty", 640, 0x000080}, {"broken", 640, 0x000080}};
    // The archive lookup ignores case but the placeholder does not: "bst0521" gets a teal one 150
    // wide, "Bst0521" a dark blue one 640 wide. The corner pixel is far from the text, so it shows
    // the plain fill.
    for (const auto& c : cases) {
        LONG origin[2] = {7, 8};
        SurfacePtr s = LoadGpsSurface(c.name, origin);
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(s->Width(), c.w) << c.name;
        EXPECT_EQ(s->Height(), 480) << c.name;
        EXPECT_EQ(At(s, c.w - 1, 479) & 0xFFFFFF, c.fill) << c.name;
        EXPECT_TRUE(HasWhiteIn(s, 100, 30)) << c.name;  // the name, in white
        // No origin is known for a placeholder, so the caller's values stay as they were.
        EXPECT_EQ(origin[0], 7);
        EXPECT_EQ(origin[1], 8);
    }
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ImageArchive, LazyImageLifecycle) {
    CGpsImage img;
    // Reads name, size and origin only; the data is fetched by the first GetSurface call.
    img.LoadHeader("bg01");
    EXPECT_EQ(img.GetName(), "bg01");
    EXPECT_FALSE(img.HasData());
    EXPECT_EQ(img.GetSize().cx, 12);
    EXPECT_EQ(img.m_nOriginX, 120);
    EXPECT_FALSE(img.HasSurface());
    ASSERT_TRUE(img.GetSurface());
    EXPECT_TRUE(img.HasData());

    // Decoding again needs no archive once the data is kept.
    SetImageArchive(nullptr);
    arc.Close();
    // Drops the surface but keeps the packed data, unlike Free below, which drops both and keeps
    // only the size.
    img.ReleaseSurface();
    EXPECT_FALSE(img.HasSurface());
    ASSERT_TRUE(img.GetSurface());
    EXPECT_EQ(img.GetSurface()->Height(), 7);

    img.Free();
    EXPECT_FALSE(img.HasSurface());
    EXPECT_EQ(img.GetSize().cx, 12);
    EXPECT_EQ(img.GetSize().cy, 7);
    EXPECT_FALSE(img.GetSurface());  // the archive is gone
}

TEST_F(ImageArchive, LazyImageMissingAndBlits) {
    CGpsImage missing;
    missing.Load("nothing");
    EXPECT_TRUE(missing.GetName().IsEmpty());
    EXPECT_EQ(missing.GetDataSize(), -1);
    EXPECT_FALSE(missing.GetSurface());
    missing.LoadHeader("nothing");
    EXPECT_TRUE(missing.GetName().IsEmpty());

    CGpsImage src("bg01"), dst("bg01");
    ASSERT_EQ(src.GetName(), "bg01");
    // Despite the names, dst is drawn into src. Twelve columns shrink to six, so column 1 of src
    // now holds column 2 of dst, red 20 where it had 10.
    EXPECT_EQ(dst.BltTo(&src, RECT{0, 0, 6, 7}, RECT{0, 0, 12, 7}), DD_OK);  // stretched down
    EXPECT_EQ(At(src.GetSurface(), 1, 0) & 0xFFFFFF, At(dst.GetSurface(), 2, 0) & 0xFFFFFF);
    EXPECT_NE(missing.BltToSurface(src.GetSurface(), RECT{0, 0, 1, 1}, RECT{0, 0, 1, 1}), DD_OK);
}

TEST(GpsSurface, CreateSurfaceFromDibInEachFormat) {
    for (Fmt f : kAllFormats) {
        UseDisplayFormat(f);
        CDibImage img;
        ASSERT_TRUE(img.Create(5, 3, 24));
        img.SetPixel(4, 2, RGB(255, 0, 0));
        SurfacePtr s = CreateSurfaceFromDib(img);
        ASSERT_TRUE(s) << InfoOf(f).name;
        TestPicture model(f, 1, 1);
        DWORD v = 0;
        // Only the bytes of one pixel are copied into a zeroed value, so the same comparison works
        // for every pixel size.
        std::memcpy(&v, s->Bits() + 2 * s->Pitch() + 4 * model.Bpp(), static_cast<size_t>(model.Bpp()));
        EXPECT_EQ(v, model.FromRGB(255, 0, 0)) << InfoOf(f).name;
    }
    CDibImage empty;
    EXPECT_FALSE(CreateSurfaceFromDib(empty));
}

// BI_BITFIELDS masks other than the DIB sections' own are read through the file's masks; masks
// that cannot be read refuse the image, so its placeholder shows instead of a black picture.
TEST(GpsSurface, OtherBitfieldMasksReadThroughTheFilesMasks) {
    UseDisplayFormat(Fmt::BGRX32);
    struct Case {
        const char* what;
        int bits;
        DWORD masks[3];
        std::vector<DWORD> pixels;  // two, left to right
        COLORREF expected[2];
    } cases[] = {
        {"32-bit R, G, B bytes", 32, {0xFF, 0xFF00, 0xFF0000}, {0x1E140A, 0x3264C8}, {RGB(10, 20, 30), RGB(200, 100, 50)}},
        {"32-bit 10-10-10", 32, {0x3FF00000, 0xFFC00, 0x3FF}, {(0x3FFu << 20) | (512u << 10) | 4u, 0x3FFu},
         {RGB(255, 128, 1), RGB(0, 0, 255)}},
        {"16-bit 5-6-5 with blue highest", 16, {0x001F, 0x07E0, 0xF800}, {0x001F, 0xF800 | 0x07E0},
         {RGB(248, 0, 0), RGB(0, 252, 248)}},
    };
    // Channels are reduced to 8 bits by their top bits: in 10-10-10, 1023 gives 255, 512 gives 128
    // and 4 gives 1. Shorter ones are shifted up with zeros below, so 31 of 5 bits gives 248 and
    // 63 of 6 bits gives 252.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> rows;
        // Two pixels take 4 or 8 bytes, so the row needs no padding.
        for (DWORD px : c.pixels) {
            if (c.bits == 16) Put16(rows, static_cast<WORD>(px));
            else Put32(rows, px);
        }
        const std::vector<BYTE> gps = MakeGps(GPS_RAW, 0, MakeBmp(2, 1, c.bits, rows, c.masks), 2, 1);
        CDibImage img;
        img.LoadGps(gps.data(), static_cast<int>(gps.size()));
        ASSERT_FALSE(img.IsEmpty());
        EXPECT_EQ(img.GetBitCount(), c.bits);
        SurfacePtr s = CreateSurfaceFromDib(img);
        ASSERT_TRUE(s);
        for (int x = 0; x < 2; ++x) {
            DWORD v = 0;
            std::memcpy(&v, s->Bits() + 4 * x, 4);
            EXPECT_EQ(v & 0xFFFFFF, TestPicture(Fmt::BGRX32, 1, 1).FromRGB(GetRValue(c.expected[x]), GetGValue(c.expected[x]),
                                                                         GetBValue(c.expected[x])))
                << x;
        }
    }
    const struct {
        const char* what;
        int bits;
        DWORD masks[3];
    } refused[] = {
        {"a mask with a gap", 32, {0xFF00FF, 0xFF00, 0xFF000000}},
        {"overlapping masks", 32, {0xFF, 0xFFF0, 0xFF0000}},
        {"a zero mask", 32, {0xFF, 0, 0xFF0000}},
        {"a 16-bit mask beyond 16 bits", 16, {0x1F, 0x7E0, 0x1F0000}},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        // Eight bytes are enough for two pixels at either depth, so the masks are the only reason
        // left to refuse the image.
        const std::vector<BYTE> gps = MakeGps(GPS_RAW, 0, MakeBmp(2, 1, r.bits, std::vector<BYTE>(8, 0x55), r.masks), 2, 1);
        CDibImage img;
        img.LoadGps(gps.data(), static_cast<int>(gps.size()));
        EXPECT_TRUE(img.IsEmpty());
    }
}
