/*
 * Checks EncodeGps and DecodeGps by sending pictures through real files in a temporary directory
 * and comparing what comes back. The pictures start as hand-made BMP bytes loaded into a
 * CDibImage, or as PNG files generated for the case. Decoding stores the picture's depth in a tEXt
 * chunk and its origin in an oFFs chunk, and encoding takes both from there unless its options
 * replace them. The tests cover that round trip, the precedence of the options, damaged or foreign
 * chunks, and how alpha, palettes, sample depths and gamma end up as pixels.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "tests/display/GpsTestData.h"
#include "tests/display/PngFixture.h"
#include "tests/support/TempDir.h"
#include "tools/gpstool/GpsTool.h"

using namespace tessel::test;

namespace {

// Masks in the order red, green, blue. 5-5-5 leaves bit 15 unused, so a pixel holds 32768
// different values.
constexpr DWORD k555[3] = {0x7C00, 0x03E0, 0x001F};
// The sixth green bit takes up the spare one, so all 65536 values of a pixel are distinct colours.
constexpr DWORD k565[3] = {0xF800, 0x07E0, 0x001F};
constexpr DWORD k888[3] = {0xFF0000, 0x00FF00, 0x0000FF};

// A picture whose pixels run through every 16-bit value the masks hold (bytes of a counter at 24
// and 32 bits; the 32-bit fourth byte, read by nothing, left 0), built from a hand-made BMP image.
CDibImage Pattern(int bits, const DWORD* masks, int w = 257, int h = 256) {
    // BMP rows are padded to a multiple of 4 bytes: 257 pixels at 24 bits are 771 bytes, stored in
    // 772. The odd default width makes sure that padding occurs at 16 and 24 bits.
    const int bpp = bits / 8, stride = (w * bpp + 3) / 4 * 4;
    std::vector<BYTE> rows(static_cast<size_t>(stride) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // 257 x 256 is 65792 pixels, just enough for a 16-bit counter to pass through all
            // 65536 values. At 24 and 32 bits the large odd factor, wrapping modulo 2^32, spreads
            // the small counter over all three bytes.
            const DWORD n = static_cast<DWORD>(y * w + x) * (bits == 16 ? 1 : 2654435761u);
            BYTE* p = &rows[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * bpp];
            if (bits == 16) {
                // Under 5-5-5 this drops bit 15, so the second half of the counter repeats the
                // first and no stray bit can upset the byte comparison later.
                const DWORD raw = n & (masks[0] | masks[1] | masks[2]);
                p[0] = static_cast<BYTE>(raw);
                p[1] = static_cast<BYTE>(raw >> 8);
            } else {
                for (int i = 0; i < 3; ++i) p[i] = static_cast<BYTE>(n >> (8 * i));
            }
        }
    // Without masks MakeBmp writes a plain BMP with pixels at offset 54; with them it writes
    // compression 3 and pixels at 66, after the three masks.
    const std::vector<BYTE> bmp = MakeBmp(w, h, bits, rows, bits == 24 ? nullptr : masks);
    CDibImage picture;
    // EXPECT, because ASSERT returns without a value and so does not compile in a function that
    // returns a picture.
    EXPECT_TRUE(picture.LoadBmpImage(bmp.data(), bmp.size()));
    return picture;
}

// Sets the origin on the caller's own picture, where it stays after the file is written, and
// returns the path of that file.
std::string WriteGps(const TempDir& dir, const std::string& name, CDibImage& picture, LONG ox, LONG oy) {
    picture.m_nOriginX = ox;
    picture.m_nOriginY = oy;
    int coding = -1;
    return dir.write(name, picture.BuildGpsFile(&coding));
}

// Checks nothing itself: a file that fails to load has to show up in the caller's comparisons of
// layout, origin and pixels.
CDibImage LoadGps(const std::string& path) {
    const std::vector<BYTE> file = readFileBytes(path);
    CDibImage picture;
    picture.LoadGps(file.data(), static_cast<int>(file.size()));
    return picture;
}

// Masks are compared at 16 and 32 bits only; at 24 bits the masks a case names have no effect.
void ExpectSameLayout(const CDibImage& got, int bits, const DWORD* masks) {
    EXPECT_EQ(got.GetBitCount(), bits);
    if (bits == 24) return;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got.GetMasks()[i], masks[i]) << "mask " << i;
}

// PNG stores its integers high byte first. A negative origin cast to DWORD passes as two's
// complement, so -3 becomes FF FF FF FD.
std::string Be32(DWORD v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG chunk with its length and CRC; `crc` replaces the right CRC when given.
std::vector<BYTE> Chunk(const char* type, const std::string& data, std::optional<DWORD> crc = {}) {
    // The PNG CRC covers the type and the data but not the length. Data is a std::string so that
    // it may hold zero bytes.
    const std::string body = type + data;
    // The replacement is optional rather than a special value because 0 is itself a CRC that a
    // case passes.
    const DWORD sum = crc.value_or(static_cast<DWORD>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    const std::string chunk = Be32(static_cast<DWORD>(data.size())) + body + Be32(sum);
    return {chunk.begin(), chunk.end()};
}

// Compares the whole chunk, length and CRC included. A chunk that is absent gives png.end(), which
// is before nothing, so the result is then false.
bool BeforePixels(const std::vector<BYTE>& png, const std::vector<BYTE>& chunk) {
    const std::string idat = "IDAT";
    return std::search(png.begin(), png.end(), chunk.begin(), chunk.end()) <
           std::search(png.begin(), png.end(), idat.begin(), idat.end());
}

// A 2 x 2 RGB PNG from libpng alone, with `extra` spliced in after IHDR.
std::vector<BYTE> PlainPng(const std::vector<BYTE>& extra = {}) {
    // The rows are tightly packed, 6 bytes each, so pixel (1, 1) is the last triple: 100, 110,
    // 120.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 2;
    image.format = PNG_FORMAT_RGB;
    const BYTE pixels[12] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    png_alloc_size_t size = 0;
    // With no buffer this call only works out the size; the second one writes the file into a
    // buffer of that size.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr));
    std::vector<BYTE> file(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, pixels, 0, nullptr));
    // 33 bytes are the 8-byte signature plus the IHDR chunk: 4 of length, 4 of type, 13 of data
    // and 4 of CRC.
    file.insert(file.begin() + 33, extra.begin(), extra.end());
    return file;
}

}  // namespace

TEST(GpsTool, PngToGpsAndBack) {
    TempDir dir;
    const std::string png = dir.file("in.png");
    // The odd pixel is the last one of the 7 x 4 picture, so a flipped or mirrored result puts it
    // in the wrong corner.
    const std::string cmd = "convert -size 7x4 xc:'rgb(0,128,255)' -fill 'rgb(9,8,7)' -draw 'point 6,3' '" + png + "'";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "ImageMagick not available";
    std::string error, warning;
    for (int bits : {16, 24, 32}) {
        SCOPED_TRACE(bits);
        // EncodeGps reports failure by a negative result, so 0 counts as success.
        ASSERT_GE(EncodeGps(png, dir.file("a.gps"), {GpsDepth{bits, false}, POINT{3, 4}}, &warning, &error), 0)
            << error;
        ASSERT_TRUE(DecodeGps(dir.file("a.gps"), dir.file("out.png"), &error)) << error;
        CDibImage back;
        ASSERT_TRUE(ReadPicture(dir.file("out.png"), 24, back, &error)) << error;
        EXPECT_EQ(back.GetWidth(), 7);
        // Five bits keep multiples of 8: 9 becomes 8, 8 stays, 7 becomes 0, and 255 in the fill
        // becomes 248 rather than widening back to 255.
        const COLORREF corner = bits == 16 ? RGB(8, 8, 0) : RGB(9, 8, 7);
        const COLORREF fill = bits == 16 ? RGB(0, 128, 248) : RGB(0, 128, 255);
        EXPECT_EQ(back.GetPixel(6, 3), corner);
        EXPECT_EQ(back.GetPixel(0, 0), fill);
    }
    // A PNG handed in as a GPS file is refused, and the message starts with the path.
    EXPECT_FALSE(DecodeGps(png, dir.file("x.png"), &error));
    EXPECT_EQ(error, png + ": not a GPS image");
    EXPECT_LT(EncodeGps(dir.file("missing.png"), dir.file("b.gps"), {}, &warning, &error), 0);
}

TEST(GpsTool, DecodeThenEncodeGivesThePictureBack) {
    struct Case {
        const char* text;
        int bits;
        const DWORD* masks;
        LONG ox, oy;
    };
    // The origins are negative, large and at both ends of the 32-bit range, so a lost sign or a
    // narrower type on the way would show.
    const Case cases[] = {
        {"16", 16, k555, -7, 300},
        {"16 5-6-5", 16, k565, 300, 80},
        {"24", 24, k888, INT32_MIN, INT32_MAX},
        {"32", 32, k888, 1, -1},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CDibImage picture = Pattern(c.bits, c.masks);
        // Checks the starting picture first, so that a later mismatch can be blamed on the round
        // trip.
        ExpectSameLayout(picture, c.bits, c.masks);
        const std::string gps = WriteGps(dir, "in.gps", picture, c.ox, c.oy);
        // The old text proves that a successful encode without anything to report empties the
        // warning.
        std::string error, warning = "stale";
        ASSERT_TRUE(DecodeGps(gps, dir.file("edit.png"), &error)) << error;
        // Kept in the standard forms, before the pixels, where other editors find them too.
        const std::vector<BYTE> png = readFileBytes(dir.file("edit.png"));
        // The last byte of oFFs is its unit: 0 for pixels, 1 for micrometres.
        const std::string offs = Be32(static_cast<DWORD>(c.ox)) + Be32(static_cast<DWORD>(c.oy)) + '\0';
        EXPECT_TRUE(BeforePixels(png, Chunk("oFFs", offs)));
        EXPECT_TRUE(BeforePixels(png, Chunk("tEXt", std::string("GPS depth") + '\0' + c.text)));
        // Empty options, so the depth and the origin can only come from the two chunks just
        // checked.
        ASSERT_GE(EncodeGps(dir.file("edit.png"), dir.file("back.gps"), {}, &warning, &error), 0) << error;
        EXPECT_EQ(warning, "");
        const CDibImage back = LoadGps(dir.file("back.gps"));
        ASSERT_EQ(back.GetWidth(), picture.GetWidth());
        ASSERT_EQ(back.GetHeight(), picture.GetHeight());
        ExpectSameLayout(back, c.bits, c.masks);
        EXPECT_EQ(back.m_nOriginX, c.ox);
        EXPECT_EQ(back.m_nOriginY, c.oy);
        // Counts pixel bytes without row padding. At 32 bits the fourth byte is included and has
        // to come back as 0.
        const size_t rowBytes = static_cast<size_t>(picture.GetWidth()) * picture.GetBytesPerPixel();
        int differing = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            differing += std::memcmp(back.RowFromTop(y), picture.RowFromTop(y), rowBytes) != 0;
        EXPECT_EQ(differing, 0) << "rows that differ";
    }
}

TEST(GpsTool, EncodeOptionsWinOverWhatThePngKeeps) {
    struct Case {
        const char* name;
        GpsEncodeOptions options;
        int bits;
        const DWORD* masks;
        LONG ox, oy;
    };
    // Each option replaces its own part only: --bits keeps the origin 300, 80 and --origin keeps
    // 5-6-5. An origin of 0, 0 given as an option still counts as given and beats the one in the
    // PNG.
    const Case cases[] = {
        {"none", {}, 16, k565, 300, 80},
        {"--bits 32", {GpsDepth{32, false}, {}}, 32, k888, 300, 80},
        {"--bits 16 is 5-5-5", {GpsDepth{16, false}, {}}, 16, k555, 300, 80},
        {"--origin", {{}, POINT{-5, 0}}, 16, k565, -5, 0},
        {"both", {GpsDepth{24, false}, POINT{0, 0}}, 24, k888, 0, 0},
    };
    TempDir dir;
    // The counter only reaches 14 here, which fits in the five blue bits. So 5-5-5 has no green to
    // lose, and the same pixel can be compared at every depth.
    CDibImage picture = Pattern(16, k565, 5, 3);
    std::string error;
    ASSERT_TRUE(DecodeGps(WriteGps(dir, "in.gps", picture, 300, 80), dir.file("edit.png"), &error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string warning;
        ASSERT_GE(EncodeGps(dir.file("edit.png"), dir.file("back.gps"), c.options, &warning, &error), 0) << error;
        const CDibImage back = LoadGps(dir.file("back.gps"));
        ExpectSameLayout(back, c.bits, c.masks);
        EXPECT_EQ(back.m_nOriginX, c.ox);
        EXPECT_EQ(back.m_nOriginY, c.oy);
        EXPECT_EQ(back.GetPixel(4, 2), picture.GetPixel(4, 2));
    }
}

TEST(GpsTool, WhatAPngKeepsIsTakenOnlyWhenWellFormed) {
    // The unit byte is left off so that each case can add its own, or one byte too many.
    const std::string offs = Be32(static_cast<DWORD>(-3)) + Be32(9);
    // The literal is split because \032 would be read as one octal character. The length, 9 + 1 +
    // 2 = 12, is given since the text holds a zero byte.
    const std::vector<BYTE> depth32 = Chunk("tEXt", std::string("GPS depth\0" "32", 12));
    struct Case {
        const char* name;
        std::vector<BYTE> chunks;
        int bits;
        const DWORD* masks;
        LONG ox, oy;
    };
    auto join = [](std::vector<BYTE> a, const std::vector<BYTE>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Only the second case has chunks to accept. In the others the encode still succeeds and falls
    // back to 24 bits and origin 0, 0; the overlong oFFs has a correct CRC, so its length alone
    // rules it out.
    const Case cases[] = {
        {"none", {}, 24, k888, 0, 0},
        {"pixels", join(Chunk("oFFs", offs + '\0'), depth32), 32, k888, -3, 9},
        {"micrometres", Chunk("oFFs", offs + '\1'), 24, k888, 0, 0},
        {"bad CRC", Chunk("oFFs", offs + '\0', 0), 24, k888, 0, 0},
        {"wrong length", Chunk("oFFs", offs + '\0' + '\0'), 24, k888, 0, 0},
        {"other keyword", Chunk("tEXt", std::string("Comment\0" "16", 10)), 24, k888, 0, 0},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string png = dir.write("in.png", PlainPng(c.chunks));
        std::string error, warning;
        ASSERT_GE(EncodeGps(png, dir.file("out.gps"), {}, &warning, &error), 0) << error;
        const CDibImage back = LoadGps(dir.file("out.gps"));
        ExpectSameLayout(back, c.bits, c.masks);
        EXPECT_EQ(back.m_nOriginX, c.ox);
        EXPECT_EQ(back.m_nOriginY, c.oy);
        EXPECT_EQ(back.GetPixel(1, 1), RGB(100, 110, 120));
    }

    // An unknown depth is refused rather than guessed, unless --bits makes it needless.
    for (const std::string depth : {"15", "24 ", ""}) {
        SCOPED_TRACE(depth);
        const std::string png = dir.write("bad.png", PlainPng(Chunk("tEXt", std::string("GPS depth\0", 10) + depth)));
        std::string error, warning;
        EXPECT_LT(EncodeGps(png, dir.file("bad.gps"), {}, &warning, &error), 0);
        EXPECT_EQ(error,
                  png + ": its \"GPS depth\" text \"" + depth + "\" is none of \"16\", \"16 5-6-5\", \"24\", \"32\"");
        // A refused encode must leave no output file behind.
        EXPECT_FALSE(std::filesystem::exists(dir.file("bad.gps")));
        EXPECT_GE(EncodeGps(png, dir.file("bad.gps"), {GpsDepth{16, false}, {}}, &warning, &error), 0) << error;
        // Removed so that the check for a missing file starts clean for the next depth.
        std::filesystem::remove(dir.file("bad.gps"));
    }
}

TEST(GpsTool, PngValuesAreTakenAsTheFileHoldsThemAndMixedOntoBlackWithAWarning) {
    // Written by libpng's simple writer: RGBA, two pixels of which are not opaque.
    const BYTE rgba[] = {200, 100, 50, 255, 200, 100, 50, 0, 200, 100, 50, 254, 200, 100, 50, 255};
    // An alpha channel that is 255 throughout must not cause a warning.
    const BYTE opaque[] = {200, 100, 50, 255, 1, 2, 3, 255};
    // A palette whose second entry is half transparent (a tRNS chunk), used by three pixels.
    const BYTE indices[] = {0, 1, 1, 1};
    // 128 / 255 of 200, 100, 50 is 100.4, 50.2 and 25.1, which gives the expected (100, 50, 25).
    const BYTE colormap[] = {200, 100, 50, 255, 200, 100, 50, 128};
    // 16 bits a channel: alphas that come to 255 in 8 bits are not opaque all the same.
    const png_uint_16 wide[] = {65535, 65535, 65535, 65535, 0, 0, 0, 65534, 0, 0, 0, 65407, 0, 0, 0, 0};
    // Writes a picture one row high; a non-null map makes the pixels indices into its two entries.
    auto simple = [](png_uint_32 format, png_uint_32 width, const void* pixels, const BYTE* map) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = width;
        image.height = 1;
        image.format = format;
        image.colormap_entries = map ? 2 : 0;
        png_alloc_size_t size = 0;
        EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, map)) << image.message;
        std::vector<BYTE> file(size);
        EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, pixels, 0, map)) << image.message;
        return file;
    };
    const COLORREF kOrange = RGB(200, 100, 50), kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
    const std::string kThree = ": 3 pixels are not opaque: they were mixed onto black";
    struct Case {
        std::string name;
        std::vector<BYTE> png;
        std::vector<COLORREF> pixels;  // every pixel, row by row
        std::string warning;
    };
    // Alpha 254 shows that the mix rounds: 200 x 254 / 255 is 199.2 and gives 199, while 100 gives
    // 99.6 and so stays 100. Two-bit grey widens in steps of 255 / 3 = 85. Each expected warning
    // lacks the path, which is put in front when it is compared.
    std::vector<Case> cases = {
        {"alpha", simple(PNG_FORMAT_RGBA, 4, rgba, nullptr), {kOrange, kBlack, RGB(199, 100, 50), kOrange},
         ": 2 pixels are not opaque: they were mixed onto black"},
        {"tRNS", simple(PNG_FORMAT_RGBA_COLORMAP, 4, indices, colormap),
         {kOrange, RGB(100, 50, 25), RGB(100, 50, 25), RGB(100, 50, 25)}, kThree},
        {"opaque alpha", simple(PNG_FORMAT_RGBA, 2, opaque, nullptr), {kOrange, RGB(1, 2, 3)}, ""},
        {"16-bit alpha", simple(PNG_FORMAT_LINEAR_RGB_ALPHA, 4, wide, nullptr), {kWhite, kBlack, kBlack, kBlack}, kThree},
        // 2 bits of grey widen as the engine's reader widens them.
        {"2-bit grey", SamplesPng(PNG_COLOR_TYPE_GRAY, 2, 4, {0, 1, 2, 3}),
         {kBlack, RGB(85, 85, 85), RGB(170, 170, 170), kWhite}, ""},
        {"8-bit grey and alpha", SamplesPng(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, {100, 255, 100, 128}),
         {RGB(100, 100, 100), RGB(50, 50, 50)}, ": 1 pixel is not opaque: it was mixed onto black"},
        // The rows fill in over the passes.
        {"interlaced",
         SamplesPng(PNG_COLOR_TYPE_RGB, 8, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
                    PngSpace::None, true),
         {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12), RGB(13, 14, 15), RGB(16, 17, 18)}, ""},
    };
    // The same samples with no chunk, sRGB, gamma 1.0 (linear light) and gamma 0.45455 give the
    // same pixels. Sixteen bits keep their high byte (65280 is 255, 257 is 1); below full alpha
    // each channel is value x alpha / 65535, rounded, before that: (40000, 30000, 20000) at 32768
    // is (20000, 15000, 10000), (78, 58, 39).
    struct Samples {
        const char* name;
        int type, depth;
        png_uint_32 width;
        // One entry per channel, held in 16 bits whatever the depth of the file.
        std::vector<png_uint_16> samples;
        std::vector<COLORREF> pixels;
        std::string warning;
    };
    // The mix has to come before the cut to 8 bits. Grey 30000 at alpha 65407 is 29941, high byte
    // 116; cutting first would make the alpha 255 and leave 117. Alpha 65534 changes no high byte
    // here but still counts as not opaque.
    const Samples spaced[] = {
        {"16-bit RGB", PNG_COLOR_TYPE_RGB, 16, 3, {40000, 30000, 20000, 65280, 257, 255, 65535, 0, 32768},
         {RGB(156, 117, 78), RGB(255, 1, 0), RGB(255, 0, 128)}, ""},
        {"16-bit RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 16, 5,
         {40000, 30000, 20000, 65535, 40000, 30000, 20000, 65534, 40000, 30000, 20000, 65000, 40000, 30000, 20000, 32768,
          40000, 30000, 20000, 0},
         {RGB(156, 117, 78), RGB(156, 117, 78), RGB(154, 116, 77), RGB(78, 58, 39), kBlack},
         ": 4 pixels are not opaque: they were mixed onto black"},
        {"16-bit grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 16, 5,
         {30000, 65535, 30000, 65534, 30000, 65407, 30000, 65300, 30000, 32768},
         {RGB(117, 117, 117), RGB(117, 117, 117), RGB(116, 116, 116), RGB(116, 116, 116), RGB(58, 58, 58)},
         ": 4 pixels are not opaque: they were mixed onto black"},
        {"8-bit RGB", PNG_COLOR_TYPE_RGB, 8, 2, {200, 100, 50, 0, 128, 255}, {kOrange, RGB(0, 128, 255)}, ""},
        {"8-bit RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, 2, {200, 100, 50, 255, 200, 100, 50, 128},
         {kOrange, RGB(100, 50, 25)}, ": 1 pixel is not opaque: it was mixed onto black"},
    };
    const std::pair<PngSpace, const char*> spaces[] = {
        {PngSpace::None, ""},
        {PngSpace::Srgb, ", sRGB"},
        {PngSpace::Gamma1, ", gamma 1.0"},
        {PngSpace::Gamma045, ", gamma 0.45455"},
    };
    // Every sample set runs under all four colour spaces with the same expected pixels, so a
    // reader that applied gamma would fail.
    for (const Samples& c : spaced)
        for (const auto& [space, suffix] : spaces)
            cases.push_back(
                {c.name + std::string(suffix), SamplesPng(c.type, c.depth, c.width, c.samples, space), c.pixels, c.warning});

    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string png = dir.write("in.png", c.png);
        std::string error, warning;
        ASSERT_GE(EncodeGps(png, dir.file("out.gps"), {}, &warning, &error), 0) << error;
        EXPECT_EQ(warning, c.warning.empty() ? "" : png + c.warning);
        const CDibImage back = LoadGps(dir.file("out.gps"));
        // Must stop the test on a mismatch: it keeps the loop inside the picture and rules out a
        // width of 0 before the division below.
        ASSERT_EQ(static_cast<size_t>(back.GetWidth()) * back.GetHeight(), c.pixels.size());
        for (size_t i = 0; i < c.pixels.size(); ++i) {
            const int x = static_cast<int>(i % back.GetWidth()), y = static_cast<int>(i / back.GetWidth());
            EXPECT_EQ(back.GetPixel(x, y), c.pixels[i]) << "pixel " << x << ", " << y;
        }
        // Leaves no old output that the next case could read in place of its own.
        std::filesystem::remove(dir.file("out.gps"));
    }
}
