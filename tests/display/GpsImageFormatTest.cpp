/*
 * Checks reading and writing of GPS images, which wrap a BMP in a header with size, origin and a
 * coding: raw, RLE3, LZSS or both. The reading tests assemble files from parts with MakeGps and
 * MakeBmp, so they do not depend on the writer, and then damage them in one way at a time. The
 * writing tests check how the shortest coding is picked and use fill patterns that force each one,
 * then load the result back. A last test takes its BMP from ImageMagick, so that reader and writer
 * cannot merely agree with each other.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "archive/ByteStream.h"
#include "archive/Lzss.h"
#include "archive/Rle.h"
#include "display/DibImage.h"
#include "display/GpsFormat.h"
#include "tests/display/GpsTestData.h"
#include "tests/support/TempDir.h"

using namespace tessel::test;

namespace {

// 3 x 2, 24 bits: rows bottom-up, each 9 bytes + 3 padding.
std::vector<BYTE> SmallRows24() {
    return {
        // bottom row: blue, green, red
        0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0,
        // top row: white, black, (10, 20, 30) as R, G, B
        0xFF, 0xFF, 0xFF, 0, 0, 0, 30, 20, 10, 0, 0, 0,
    };
}

// Applies the requested codings in the order the format needs, RLE3 first and LZSS over its
// output, so a decoder has to undo LZSS first. With neither flag the input comes back unchanged.
std::vector<BYTE> Pack(const std::vector<BYTE>& in, bool rle, bool lzss) {
    std::vector<BYTE> cur = in;
    if (rle) {
        std::vector<BYTE> padded = cur;
        // RLE3 works on whole 3-byte units, so the input is padded with zeros: 2066 bytes would
        // become 2067. The true length travels separately, as the unpacked size given to MakeGps.
        padded.resize((padded.size() + 2) / 3 * 3);
        // Coded data can be longer than its input, so the buffer starts at more than twice the
        // size and is cut to the length the encoder returns.
        std::vector<BYTE> out(padded.size() * 2 + 16);
        ByteStream i(padded.data(), static_cast<int>(padded.size())), o(out.data(), static_cast<int>(out.size()));
        out.resize(Rle3Encode(i, o));
        cur = out;
    }
    if (lzss) {
        std::vector<BYTE> out(cur.size() * 2 + 16);
        ByteStream i(cur.data(), static_cast<int>(cur.size())), o(out.data(), static_cast<int>(out.size()));
        out.resize(LzssEncode(i, o));
        cur = out;
    }
    return cur;
}

}  // namespace

TEST(GpsRead, HandBuiltRawImage) {
    std::vector<BYTE> gps = MakeGps(GPS_RAW, 0, MakeBmp(3, 2, 24, SmallRows24()), 3, 2, 120, 40);
    CDibImage img;
    img.LoadGps(gps.data(), static_cast<int>(gps.size()));
    ASSERT_FALSE(img.IsEmpty());
    EXPECT_EQ(img.GetWidth(), 3);
    EXPECT_EQ(img.GetHeight(), 2);
    EXPECT_EQ(img.m_nOriginX, 120);
    EXPECT_EQ(img.m_nOriginY, 40);
    EXPECT_EQ(img.GetStamp().dwLowDateTime, 0x11111111u);
    EXPECT_EQ(img.GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(img.GetPixel(2, 0), RGB(10, 20, 30));
    // Rows are stored bottom-up, so the first bytes of the payload, FF 0 0 in blue, green, red
    // order, are the blue pixel at the left of row 1.
    EXPECT_EQ(img.GetPixel(0, 1), RGB(0, 0, 255));
    EXPECT_EQ(img.GetPixel(2, 1), RGB(255, 0, 0));
}

TEST(GpsRead, EveryCodingOfTheSameImage) {
    // Coding 3 must decode LZSS first and RLE3 over exactly what LZSS produced; a random image
    // makes the RLE3 stream longer than the image itself.
    std::mt19937 rng(3);
    // Four pixels of 3 bytes make 12-byte rows without padding, so all 480 bytes are pixel data
    // and can be compared as one block.
    std::vector<BYTE> rows(static_cast<size_t>(12) * 40);
    for (auto& b : rows) b = static_cast<BYTE>(rng());
    std::vector<BYTE> bmp = MakeBmp(4, 40, 24, rows);
    CDibImage ref;
    std::vector<BYTE> raw = MakeGps(GPS_RAW, 0, bmp, 4, 40);
    ref.LoadGps(raw.data(), static_cast<int>(raw.size()));
    ASSERT_FALSE(ref.IsEmpty());
    for (BYTE coding : {GPS_RLE3, GPS_LZSS, GPS_RLE3_LZSS}) {
        // The two flags come from exclusion: RLE3 is applied unless the coding is LZSS alone, and
        // LZSS unless it is RLE3 alone, so the combined coding gets both.
        std::vector<BYTE> payload = Pack(bmp, coding != GPS_LZSS, coding != GPS_RLE3);
        std::vector<BYTE> gps = MakeGps(coding, static_cast<DWORD>(bmp.size()), payload, 4, 40);
        CDibImage img;
        img.LoadGps(gps.data(), static_cast<int>(gps.size()));
        ASSERT_FALSE(img.IsEmpty()) << int(coding);
        EXPECT_EQ(0, std::memcmp(img.GetBits(), ref.GetBits(), rows.size())) << int(coding);
    }
}

TEST(GpsRead, MagicAndHeaderOnly) {
    std::vector<BYTE> bmp = MakeBmp(3, 2, 24, SmallRows24());
    CDibImage img;
    std::vector<BYTE> bad = MakeGps(GPS_RAW, 0, bmp, 3, 2, 0, 0, "GPSX");
    img.LoadGps(bad.data(), static_cast<int>(bad.size()));
    EXPECT_TRUE(img.IsEmpty());

    // The header says 77 x 55 while the BMP inside is 3 x 2, which shows where a header-only load
    // takes its numbers from.
    std::vector<BYTE> gps = MakeGps(GPS_RAW, 0, bmp, 77, 55, -5, 9);
    // 41 bytes are the whole GPS header. Size and origin are filled in, yet the image still counts
    // as empty because it has no pixels.
    img.LoadGps(gps.data(), 41, TRUE);
    EXPECT_TRUE(img.IsEmpty());
    EXPECT_EQ(img.GetWidth(), 77);
    EXPECT_EQ(img.GetHeight(), 55);
    EXPECT_EQ(img.m_nOriginX, -5);
    EXPECT_EQ(img.m_nOriginY, 9);
    // One byte short of a header must fail, and must also clear the 77 left by the load before.
    img.LoadGps(gps.data(), 40, TRUE);
    EXPECT_EQ(img.GetWidth(), 0);
}

TEST(GpsRead, MalformedDataLeavesTheImageEmpty) {
    const std::vector<BYTE> rows = SmallRows24();
    const DWORD masks555[3] = {0x7C00, 0x03E0, 0x001F};
    // The valid file that several cases are cut from.
    std::vector<BYTE> good = MakeGps(GPS_RAW, 0, MakeBmp(3, 2, 24, rows), 3, 2);
    std::vector<BYTE> shortRows(rows.begin(), rows.end() - 1);
    std::vector<BYTE> cut(good.begin(), good.end() - 1);  // stored size claims more than is there
    struct Case { const char* what; std::vector<BYTE> data; } cases[] = {
        {"empty", {}},
        {"header only", std::vector<BYTE>(good.begin(), good.begin() + 41)},
        {"payload cut", cut},
        {"rows short", MakeGps(GPS_RAW, 0, MakeBmp(3, 2, 24, shortRows), 3, 2)},
        {"biSize 12", MakeGps(GPS_RAW, 0, MakeBmp(3, 2, 24, rows, nullptr, 12), 3, 2)},
        {"width 0", MakeGps(GPS_RAW, 0, MakeBmp(0, 2, 24, rows), 3, 2)},
        {"height 0", MakeGps(GPS_RAW, 0, MakeBmp(3, 0, 24, rows), 3, 2)},
        {"top-down", MakeGps(GPS_RAW, 0, MakeBmp(3, -2, 24, rows), 3, 2)},
        {"8 bits", MakeGps(GPS_RAW, 0, MakeBmp(3, 2, 8, rows), 3, 2)},
        {"masks missing", MakeGps(GPS_RAW, 0, MakeBmp(3, 2, 16, {}, masks555), 3, 2)},
        {"huge", MakeGps(GPS_RAW, 0, MakeBmp(0x7FFFFFF, 0x7FFFFFF, 32, rows), 3, 2)},
        {"coding 4", MakeGps(4, 66, MakeBmp(3, 2, 24, rows), 3, 2)},
        {"unpacked size beyond what the payload can hold", MakeGps(GPS_LZSS, 0xF0000000u, {0xFF, 1, 2, 3}, 3, 2)},
        {"BMP header cut by the decoder", MakeGps(GPS_RLE3, 40, Pack(MakeBmp(3, 2, 24, rows), true, false), 3, 2)},
    };
    // Each case gets a fresh image, so nothing from an earlier load can hide or cause a failure.
    // In "huge" the row size, 0x7FFFFFF * 4, still fits in 32 bits but the product with the height
    // does not. In the last case the unpacked size of 40 is less than the 54 bytes of BMP headers.
    for (const auto& c : cases) {
        CDibImage img;
        img.LoadGps(c.data.data(), static_cast<int>(c.data.size()));
        EXPECT_TRUE(img.IsEmpty()) << c.what;
        EXPECT_EQ(img.m_nOriginX, 0) << c.what;
    }
}

TEST(GpsWrite, CodingChoiceAndTies) {
    // t, h (RLE3), o (LZSS), l (RLE3 + LZSS) -> coding
    struct Case { unsigned t, h, o, l; GpsCompression want; } cases[] = {
        {10, 10, 10, 10, GPS_RAW},      {10, 11, 12, 13, GPS_RAW},  {10, 9, 9, 9, GPS_RLE3},
        {10, 8, 9, 9, GPS_RLE3},        {10, 9, 8, 8, GPS_LZSS},    {10, 9, 8, 7, GPS_RLE3_LZSS},
        {10, 10, 9, 10, GPS_LZSS},      {10, 11, 10, 10, GPS_RAW},  {10, 12, 11, 9, GPS_RLE3_LZSS},
    };
    // The smallest size wins, and a tie goes to the coding listed first: raw, RLE3, LZSS, then
    // both. So 10, 9, 9, 9 gives RLE3, and 10, 11, 10, 10 stays raw because packing gains nothing.
    for (const auto& c : cases)
        EXPECT_EQ(ChooseGpsCoding(c.t, c.h, c.o, c.l), c.want) << c.t << " " << c.h << " " << c.o << " " << c.l;
}

namespace {

// Pixel memory patterns that make each coding the shortest.
void FillForCoding(CDibImage& img, GpsCompression coding, std::mt19937& rng) {
    BYTE* p = img.GetBits();
    // Whole rows are filled, padding included, since the padding is coded with the pixels.
    const size_t n = static_cast<size_t>(img.GetStride()) * img.GetHeight();
    switch (coding) {
        case GPS_RAW:
            for (size_t i = 0; i < n; ++i) p[i] = static_cast<BYTE>(rng());
            break;
        case GPS_RLE3:  // runs of random 3-byte values
            // Each 30-byte block repeats one value ten times. The BMP headers before the pixels
            // take 54 or 66 bytes, both multiples of 3, so the values line up with the RLE3 units.
            for (size_t i = 0; i < n; i += 30) {
                BYTE v[3] = {static_cast<BYTE>(rng()), static_cast<BYTE>(rng()), static_cast<BYTE>(rng())};
                for (size_t j = i; j < std::min(n, i + 30); ++j) p[j] = v[(j - i) % 3];
            }
            break;
        case GPS_LZSS: {  // a repeated block without runs
            BYTE block[48];
            for (auto& b : block) b = static_cast<BYTE>(rng());
            // Neighbouring 3-byte units differ, so RLE3 finds no runs, but LZSS can refer back 48
            // bytes.
            for (size_t i = 0; i < n; ++i) p[i] = block[i % 48];
            break;
        }
        default: {  // a repeated pattern of short runs
            BYTE vals[4][3];
            for (auto& v : vals)
                for (auto& b : v) b = static_cast<BYTE>(rng());
            // Byte 100 takes vals[1][1]. Each value runs for 90 bytes, which RLE3 shortens, and
            // the four runs recur every 360 bytes, which leaves LZSS repeats to find in the RLE3
            // output.
            for (size_t i = 0; i < n; ++i) p[i] = vals[(i / 90) % 4][i % 3];
            break;
        }
    }
}

}  // namespace

TEST(GpsWrite, RoundTripEveryDepthAndCoding) {
    tessel::test::TempDir dir;
    std::mt19937 rng(11);
    for (int bits : {16, 24, 32}) {
        for (GpsCompression coding : {GPS_RAW, GPS_RLE3, GPS_LZSS, GPS_RLE3_LZSS}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, coding " << int(coding));
            CDibImage img;
            ASSERT_TRUE(img.Create(64, 48, bits));
            FillForCoding(img, coding, rng);
            img.m_nOriginX = 120;
            img.m_nOriginY = -40;
            std::string path = dir.file("x.gps");
            // This also proves the fill pattern does its job; if another coding became shorter,
            // the load below would no longer test the intended one.
            ASSERT_EQ(img.SaveGps(path.c_str()), coding);

            CDibImage back;
            back.LoadGpsFile(path.c_str());
            ASSERT_FALSE(back.IsEmpty());
            EXPECT_EQ(back.GetWidth(), 64);
            EXPECT_EQ(back.GetHeight(), 48);
            EXPECT_EQ(back.GetBitCount(), bits);
            EXPECT_EQ(back.m_nOriginX, 120);
            EXPECT_EQ(back.m_nOriginY, -40);
            EXPECT_TRUE(std::equal(img.GetMasks(), img.GetMasks() + 3, back.GetMasks()));
            // At 64 pixels wide the rows have no padding at any of the three depths, so every
            // compared byte belongs to a pixel.
            EXPECT_EQ(0, std::memcmp(img.GetBits(), back.GetBits(), static_cast<size_t>(img.GetStride()) * 48));

            CDibImage header;
            header.LoadGpsFile(path.c_str(), TRUE);
            EXPECT_TRUE(header.IsEmpty());
            EXPECT_EQ(header.GetWidth(), 64);
        }
    }
}

TEST(GpsWrite, LastPartialRle3PixelIsKept) {
    // 16 bits, 2 x 500: the image is 66 + 2000 bytes, so its last two bytes (the top-right
    // pixel) do not fill a 3-byte RLE3 unit.
    CDibImage img;
    ASSERT_TRUE(img.Create(2, 500, 16));
    std::mt19937 rng(2);
    FillForCoding(img, GPS_RLE3, rng);
    // 2066 bytes are 688 units and 2 bytes over, and those two hold this pixel. Its value 0x7C1F
    // has no zero byte, so losing either one changes the colour.
    img.SetPixel(1, 0, RGB(248, 0, 248));
    int coding = -1;
    std::vector<BYTE> gps = img.BuildGpsImage(&coding, FILETIME{});
    // Both codings that include RLE3 reach the case under test; with raw or LZSS alone it would
    // pass without testing anything.
    ASSERT_TRUE(coding == GPS_RLE3 || coding == GPS_RLE3_LZSS) << coding;
    CDibImage back;
    back.LoadGps(gps.data(), static_cast<int>(gps.size()));
    ASSERT_FALSE(back.IsEmpty());
    EXPECT_EQ(back.GetPixel(1, 0), RGB(248, 0, 248));
}

TEST(GpsWrite, FailuresReportMinusOne) {
    tessel::test::TempDir dir;
    CDibImage empty;
    EXPECT_EQ(empty.SaveGps(dir.file("e.gps").c_str()), -1);
    CDibImage img;
    ASSERT_TRUE(img.Create(4, 4, 24));
    // Saving does not create missing folders; it reports the failure to the caller.
    EXPECT_EQ(img.SaveGps(dir.file("no/such/folder/x.gps").c_str()), -1);
    EXPECT_FALSE(img.SaveBmp(dir.file("no/such/folder/x.bmp").c_str()));
}

TEST(GpsRead, ImageMagickBmpWrappedAsGps) {
    tessel::test::TempDir dir;
    const std::string bmpPath = dir.file("im.bmp");
    // 5 x 3: red, with a blue pixel at (1, 1) and a (10, 20, 30) one at (4, 0).
    const std::string cmd = "convert -size 5x3 xc:'rgb(255,0,0)' -fill 'rgb(0,0,255)' -draw 'point 1,1' "
                            "-fill 'rgb(10,20,30)' -draw 'point 4,0' -type TrueColor BMP3:'" + bmpPath + "'";
    // The test needs the external convert tool and is skipped, not failed, where the command does
    // not succeed.
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "ImageMagick not available";
    std::vector<BYTE> bmp = readFileBytes(bmpPath);

    CDibImage fromBmp;
    ASSERT_TRUE(fromBmp.LoadBmp(bmpPath.c_str()));
    // The same bytes are wrapped as a raw GPS, so both loaders must give the same picture.
    std::vector<BYTE> gps = MakeGps(GPS_RAW, 0, bmp, 5, 3);
    CDibImage img;
    img.LoadGps(gps.data(), static_cast<int>(gps.size()));
    for (const CDibImage* p : {&fromBmp, &img}) {
        ASSERT_FALSE(p->IsEmpty());
        EXPECT_EQ(p->GetWidth(), 5);
        EXPECT_EQ(p->GetHeight(), 3);
        EXPECT_EQ(p->GetBitCount(), 24);
        EXPECT_EQ(p->GetPixel(0, 0), RGB(255, 0, 0));
        EXPECT_EQ(p->GetPixel(1, 1), RGB(0, 0, 255));
        EXPECT_EQ(p->GetPixel(4, 0), RGB(10, 20, 30));
        // Rows of 5 pixels take 15 bytes and one of padding. A wrong row size or a flipped image
        // would move the single blue and dark pixels checked above.
        EXPECT_EQ(p->GetPixel(4, 2), RGB(255, 0, 0));
    }

    // SaveBmp writes what a BMP reader takes back.
    ASSERT_TRUE(img.SaveBmp(dir.file("out.bmp").c_str()));
    CDibImage again;
    ASSERT_TRUE(again.LoadBmp(dir.file("out.bmp").c_str()));
    EXPECT_EQ(again.GetPixel(4, 0), RGB(10, 20, 30));
}
