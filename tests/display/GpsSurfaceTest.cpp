#include <gtest/gtest.h>

#include "archive/ArcFile.h"
#include "archive/ArcWriter.h"
#include "display/DibImage.h"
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
    void TearDown() override { SetImageArchive(nullptr); }

    TempDir dir;
    CArcFile arc;
};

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
            if ((v & 0xFF) > 200 && ((v >> 8) & 0xFF) > 200 && ((v >> 16) & 0xFF) > 200) return true;
        }
    return false;
}

}  // namespace

TEST_F(ImageArchive, FoundImageAndItsOrigin) {
    LONG origin[2] = {-1, -1};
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
    for (const auto& c : cases) {
        LONG origin[2] = {7, 8};
        SurfacePtr s = LoadGpsSurface(c.name, origin);
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(s->Width(), c.w) << c.name;
        EXPECT_EQ(s->Height(), 480) << c.name;
        EXPECT_EQ(At(s, c.w - 1, 479) & 0xFFFFFF, c.fill) << c.name;
        EXPECT_TRUE(HasWhiteIn(s, 100, 30)) << c.name;  // the name, in white
        EXPECT_EQ(origin[0], 7);
        EXPECT_EQ(origin[1], 8);
    }
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ImageArchive, LazyImageLifecycle) {
    CGpsImage img;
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
        std::memcpy(&v, s->Bits() + 2 * s->Pitch() + 4 * model.Bpp(), static_cast<size_t>(model.Bpp()));
        EXPECT_EQ(v, model.FromRGB(255, 0, 0)) << InfoOf(f).name;
    }
    CDibImage empty;
    EXPECT_FALSE(CreateSurfaceFromDib(empty));
}
