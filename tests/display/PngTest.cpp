// PNG reading and writing: fixtures of every colour type made by ImageMagick, files written by
// SavePng checked by pngcheck and taken apart (filter bytes, zlib level), and broken files.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "display/DibImage.h"
#include "display/PngStruct.h"
#include "tests/support/TempDir.h"

using namespace tessel::test;

namespace {

// SourcePixel fits a byte only for a picture this small: red peaks at 3 * 60 + 10 = 190 and green
// at 2 * 100 + 5 = 205.
constexpr int kW = 4, kH = 3;

struct Rgba {
    int r, g, b, a;
};

// The source pixels of the fixtures, row by row from the top.
Rgba SourcePixel(int x, int y) { return {x * 60 + 10, y * 100 + 5, (x * y * 40) % 256, (x + y) % 2 ? 0 : 255}; }

std::string Header(const char* magic, const std::string& rest) { return std::string(magic) + "\n" + rest; }

// A wide sample is two bytes, high byte first, as a maximum of 65535 requires. The high byte is
// the 8-bit value itself, so both forms must read back as the same pixels.
std::string Ppm(bool wide) {
    std::string s = Header("P6", std::to_string(kW) + " " + std::to_string(kH) + "\n" + (wide ? "65535" : "255") + "\n");
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgba p = SourcePixel(x, y);
            for (int c : {p.r, p.g, p.b}) {
                s += static_cast<char>(c);
                if (wide) s += static_cast<char>((c * 7) & 0xFF);  // a low byte that must be dropped
            }
        }
    return s;
}

// With binaryAlpha each pixel is fully clear or fully opaque; otherwise alpha runs from 128 to 128
// + 3 * 30 + 2 = 220, a formula that Expected repeats and that must change with it. A depth of 2
// stores red as the grey sample.
std::string Pam(int depth, const char* tuple, bool binaryAlpha) {
    std::string s = "P7\nWIDTH " + std::to_string(kW) + "\nHEIGHT " + std::to_string(kH) + "\nDEPTH " +
                    std::to_string(depth) + "\nMAXVAL 255\nTUPLTYPE " + tuple + "\nENDHDR\n";
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgba p = SourcePixel(x, y);
            const int alpha = binaryAlpha ? p.a : 128 + x * 30 + y;
            if (depth == 4) s += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b), static_cast<char>(alpha)};
            else s += {static_cast<char>(p.r), static_cast<char>(alpha)};
        }
    return s;
}

// A maximum of 3 leaves four grey levels, just what two bits can hold.
std::string GreyPgm() {
    std::string s = Header("P5", std::to_string(kW) + " " + std::to_string(kH) + "\n3\n");
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) s += static_cast<char>((x + y) % 4);
    return s;
}

std::vector<BYTE> Bytes(const std::string& path) { return readFileBytes(path); }

// IHDR's bit depth and colour type.
std::pair<int, int> DepthAndType(const std::string& path) {
    const std::vector<BYTE> b = Bytes(path);
    // 33 bytes are the 8-byte signature and the whole IHDR chunk: 4 of length, 4 of type, 13 of
    // data and 4 of CRC. Depth and colour type follow the two 4-byte sizes, at 8 + 8 + 8 = 24 and
    // 25.
    if (b.size() < 33) return {-1, -1};
    return {b[24], b[25]};
}

// Make puts the numeric value into the file name, so each kind needs a value of its own.
enum class Kind { Rgb8, Rgba8, Palette, PaletteTrns, Rgb16, Grey2, GreyAlpha };

// depth and type are what IHDR must hold. loads24 and loads32 tell whether LoadPng accepts the
// file with alpha dropped and with alpha retained.
struct Fixture {
    Kind kind;
    const char* name;
    int depth, type;
    bool loads24, loads32;
};

// Only RGBA8 loads with alpha retained, since no other kind yields the four channels asked for. A
// palette with tRNS and grey with alpha are refused in both modes.
const Fixture kFixtures[] = {
    {Kind::Rgb8, "RGB8", 8, 2, true, false},
    {Kind::Rgba8, "RGBA8", 8, 6, true, true},
    {Kind::Palette, "palette", 8, 3, true, false},
    {Kind::PaletteTrns, "palette with tRNS", 8, 3, false, false},
    {Kind::Rgb16, "RGB16", 16, 2, true, false},
    {Kind::Grey2, "2-bit grey", 2, 0, true, false},
    {Kind::GreyAlpha, "grey with alpha", 8, 4, false, false},
};

class PngFixtures : public ::testing::Test {
protected:
    // Converts a source image with ImageMagick; the PNG's path.
    std::string Make(const Fixture& f) {
        std::string src, args;
        switch (f.kind) {
            case Kind::Rgb8: src = dir.write("rgb.ppm", Ppm(false)); args = "PNG24:"; break;
            case Kind::Rgba8: src = dir.write("rgba.pam", Pam(4, "RGB_ALPHA", false)); args = "PNG32:"; break;
            case Kind::Palette: src = dir.write("rgb.ppm", Ppm(false)); args = "-define png:color-type=3 PNG8:"; break;
            case Kind::PaletteTrns: src = dir.write("rgba01.pam", Pam(4, "RGB_ALPHA", true)); args = "PNG8:"; break;
            case Kind::Rgb16: src = dir.write("rgb16.ppm", Ppm(true)); args = "PNG48:"; break;
            case Kind::Grey2:
                src = dir.write("g2.pgm", GreyPgm());
                args = "-define png:bit-depth=2 -define png:color-type=0 PNG:";
                break;
            case Kind::GreyAlpha: src = dir.write("ga.pam", Pam(2, "GRAYSCALE_ALPHA", false)); args = "-depth 8 PNG:"; break;
        }
        const std::string out = dir.file(std::string("fixture") + std::to_string(static_cast<int>(f.kind)) + ".png");
        // args ends in the output format's prefix, which must touch the quoted path:
        // PNG24:'/path/fixture0.png'. The paths are quoted for the shell, so they must hold no
        // single quote.
        const std::string cmd = "convert '" + src + "' " + args + "'" + out + "' 2>/dev/null";
        // An ASSERT macro returns without a value and so cannot be used in a function that returns
        // a string; the test goes on to the caller's own checks.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return out;
    }

    TempDir dir;
};

// What each pixel of a fixture must read as (B, G, R and, retained, A).
Rgba Expected(Kind kind, int x, int y) {
    const Rgba p = SourcePixel(x, y);
    if (kind == Kind::Grey2) {
        // Two-bit grey is spread over the full byte range: 0, 1, 2, 3 become 0, 85, 170, 255.
        const int v = ((x + y) % 4) * 85;
        return {v, v, v, 0};
    }
    // This alpha matters for RGBA8 alone, the one kind compared with alpha retained.
    return {p.r, p.g, p.b, 128 + x * 30 + y};
}

TEST_F(PngFixtures, EveryColourTypeReadsAsSpecifiedInBothModes) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.name);
        const std::string path = Make(f);
        // The fixture is the kind it is meant to be.
        ASSERT_EQ(DepthAndType(path), std::make_pair(f.depth, f.type));
        if (f.kind == Kind::PaletteTrns) {
            const std::vector<BYTE> b = Bytes(path);
            // Colour type 3 is the same with and without transparency, so IHDR cannot tell the two
            // palette fixtures apart; the chunk's name has to be found in the file.
            ASSERT_NE(std::string(b.begin(), b.end()).find("tRNS"), std::string::npos);
        }
        for (BOOL retain : {FALSE, TRUE}) {
            SCOPED_TRACE(retain ? "alpha retained" : "alpha dropped");
            CDibImage img;
            const bool expected = retain ? f.loads32 : f.loads24;
            ASSERT_EQ(img.LoadPng(path.c_str(), 8, retain) != FALSE, expected);
            if (!expected) continue;
            ASSERT_EQ(img.GetWidth(), kW);
            ASSERT_EQ(img.GetHeight(), kH);
            ASSERT_EQ(img.GetBitCount(), retain ? 32 : 24);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const Rgba e = Expected(f.kind, x, y);
                    const BYTE* px = img.RowFromTop(y) + x * img.GetBytesPerPixel();
                    EXPECT_EQ(px[0], e.b) << x << "," << y;
                    EXPECT_EQ(px[1], e.g) << x << "," << y;
                    EXPECT_EQ(px[2], e.r) << x << "," << y;
                    if (retain) {
                        EXPECT_EQ(px[3], e.a) << x << "," << y;
                    }
                }
        }
    }
}

TEST_F(PngFixtures, TheSignatureIsSkippedUnexaminedAndAlwaysCountsAsEightBytes) {
    const std::string good = Make(kFixtures[0]);
    std::vector<BYTE> b = Bytes(good);
    // Only the signature is spoilt; the chunks after it stay whole, so the load must still
    // succeed.
    for (int i = 0; i < 8; ++i) b[static_cast<size_t>(i)] = static_cast<BYTE>('x');
    const std::string forged = dir.write("forged.png", b);
    CDibImage img;
    EXPECT_TRUE(img.LoadPng(forged.c_str(), 8, FALSE));
    // Skipping another count leaves libpng reading from the wrong place.
    EXPECT_FALSE(img.LoadPng(good.c_str(), 0, FALSE));
    EXPECT_FALSE(img.LoadPng(good.c_str(), 12, FALSE));
    EXPECT_FALSE(img.LoadPng(dir.file("missing.png").c_str(), 8, FALSE));
    EXPECT_FALSE(img.LoadPng(nullptr, 8, FALSE));
}

// A picture with smooth runs and some noise, so that zlib levels give different streams.
CDibImage Picture(int w, int h) {
    CDibImage img;
    img.Create(w, h, 24);
    // The fixed seed gives the same picture on each run, which keeps the stream comparisons and
    // the cut and changed offsets below repeatable.
    std::mt19937 rng(5);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = img.RowFromTop(y) + 3 * x;
            p[0] = static_cast<BYTE>(x * 3);
            p[1] = static_cast<BYTE>((x / 8 + y / 8) % 2 ? 200 : 30);
            p[2] = static_cast<BYTE>(y * 5 + (rng() % 4));
        }
    return img;
}

struct PngParts {
    DWORD width = 0, height = 0;
    int depth = 0, type = 0;
    std::vector<BYTE> idat;  // the zlib stream of all IDAT chunks
};

// Walks the chunks after the 8-byte signature. Each takes 12 bytes besides its data: a big-endian
// length, a type and a CRC, which is not checked here. A chunk that claims to run past the end
// stops the walk, and what was found until then is returned.
PngParts Parse(const std::vector<BYTE>& b) {
    PngParts parts;
    for (size_t at = 8; at + 12 <= b.size();) {
        const DWORD len = (DWORD{b[at]} << 24) | (DWORD{b[at + 1]} << 16) | (DWORD{b[at + 2]} << 8) | b[at + 3];
        const std::string type(b.begin() + static_cast<long>(at) + 4, b.begin() + static_cast<long>(at) + 8);
        const BYTE* data = b.data() + at + 8;
        if (at + 12 + len > b.size()) break;
        if (type == "IHDR") {
            parts.width = (DWORD{data[0]} << 24) | (DWORD{data[1]} << 16) | (DWORD{data[2]} << 8) | data[3];
            parts.height = (DWORD{data[4]} << 24) | (DWORD{data[5]} << 16) | (DWORD{data[6]} << 8) | data[7];
            parts.depth = data[8];
            parts.type = data[9];
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks at arbitrary places, so they
            // must be joined in file order before inflating.
            parts.idat.insert(parts.idat.end(), data, data + len);
        }
        at += 12 + len;
    }
    return parts;
}

std::vector<BYTE> Inflate(const std::vector<BYTE>& z, size_t size) {
    // The spare byte exposes a stream that is too long: one extra byte gives a size of size + 1,
    // and more than that makes uncompress fail and the result empty. Either way the caller's size
    // check catches it.
    std::vector<BYTE> out(size + 1);
    uLongf got = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &got, z.data(), static_cast<uLong>(z.size())) != Z_OK) return {};
    out.resize(got);
    return out;
}

// Compresses in a single call: deflateBound sizes the output so that Z_FINISH can complete at
// once, and any result but Z_STREAM_END gives an empty vector. The level and window are the
// caller's, to match the stream being compared.
std::vector<BYTE> Deflate(const std::vector<BYTE>& raw, int level, int windowBits) {
    z_stream zs{};
    // libpng's strategy for filtered rows.
    if (deflateInit2(&zs, level, Z_DEFLATED, windowBits, 8, Z_FILTERED) != Z_OK) return {};
    std::vector<BYTE> out(deflateBound(&zs, static_cast<uLong>(raw.size())));
    zs.next_in = const_cast<BYTE*>(raw.data());
    zs.avail_in = static_cast<uInt>(raw.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return rc == Z_STREAM_END ? out : std::vector<BYTE>{};
}

// libpng is C: its errors come back through the structure's jump buffer, never as an exception
// through its frames. The version text must be the installed library's.
TEST(PngStruct, LibpngErrorsJumpBackWithTheirMessage) {
    EXPECT_FALSE(CPngReadStruct().Create("1.0.8"));
    CPngReadStruct png;
    ASSERT_TRUE(png.Create(PNG_LIBPNG_VER_STRING));
    // Without volatile, a local changed between setjmp and the jump back would have an
    // indeterminate value afterwards.
    volatile bool jumped = false, threw = false;
    try {
        // setjmp first returns 0 and png_error is called, which does not return; the jump makes
        // setjmp return again with a non-zero value, and the else branch runs.
        if (setjmp(png_jmpbuf(png.m_pPng)) == 0) png_error(png.m_pPng, "IDAT: CRC error");
        else jumped = true;
    } catch (...) {
        threw = true;
    }
    EXPECT_TRUE(jumped);
    EXPECT_FALSE(threw);
    EXPECT_STREQ(png.ErrorText(), "IDAT: CRC error");
    png.Destroy();
    EXPECT_EQ(png.m_pPng, nullptr);
}

TEST(SavePng, WritesAValidFileOfSubFilteredRowsAtZlibLevelNineThatReadsBackTheSame) {
    TempDir dir;
    const int w = 53, h = 41;
    const CDibImage img = Picture(w, h);
    const std::string path = dir.file("saved.png");
    ASSERT_TRUE(img.SavePng(path.c_str()));
    EXPECT_EQ(std::system(("pngcheck -q '" + path + "' >/dev/null").c_str()), 0);

    const PngParts parts = Parse(Bytes(path));
    EXPECT_EQ(parts.width, DWORD{w});
    EXPECT_EQ(parts.height, DWORD{h});
    EXPECT_EQ(parts.depth, 8);
    EXPECT_EQ(parts.type, 2);
    // One filter byte comes before the pixels of each row: 1 + 3 * 53 = 160 bytes.
    const size_t rowBytes = 1 + 3 * w;
    const std::vector<BYTE> raw = Inflate(parts.idat, rowBytes * h);
    ASSERT_EQ(raw.size(), rowBytes * h);
    for (int y = 0; y < h; ++y) {
        const BYTE* row = raw.data() + y * rowBytes;
        ASSERT_EQ(row[0], 1) << "row " << y << " is not Sub-filtered";
        // Undo Sub: the bytes are R, G, B from the picture's top row down.
        std::vector<BYTE> rgb(row + 1, row + rowBytes);
        // Sub stores each byte's difference from the same channel one pixel to the left, so the
        // first three bytes stand as they are. Going upwards matters, as each sum needs the
        // restored byte before it. Sums wrap at 256: 250 + 10 gives 4.
        for (size_t i = 3; i < rgb.size(); ++i) rgb[i] = static_cast<BYTE>(rgb[i] + rgb[i - 3]);
        for (int x = 0; x < w; ++x) {
            const BYTE* px = img.RowFromTop(y) + 3 * x;
            ASSERT_EQ(rgb[3 * x], px[2]);
            ASSERT_EQ(rgb[3 * x + 1], px[1]);
            ASSERT_EQ(rgb[3 * x + 2], px[0]);
        }
    }
    // The zlib header names the window; level 9 recompresses to the very bytes, level 6 does not.
    ASSERT_GE(parts.idat.size(), 2u);
    // The top four bits of the first byte hold the window's log2 less 8: 0x78 gives 7 + 8 = 15.
    const int windowBits = (parts.idat[0] >> 4) + 8;
    // Levels 7, 8 and 9 share the value 3 in this field, so it cannot prove level 9 alone; the
    // recompression below narrows it down.
    EXPECT_EQ(parts.idat[1] >> 6, 3) << "the header's level field is not that of level 9";
    EXPECT_EQ(Deflate(raw, 9, windowBits), parts.idat);
    EXPECT_NE(Deflate(raw, 6, windowBits), parts.idat);

    CDibImage back;
    ASSERT_TRUE(back.LoadPng(path.c_str(), 8, FALSE));
    ASSERT_EQ(back.GetWidth(), w);
    ASSERT_EQ(back.GetHeight(), h);
    // Compares only the 3 * 53 = 159 pixel bytes of a row, leaving out any padding after them.
    for (int y = 0; y < h; ++y)
        ASSERT_EQ(std::memcmp(back.RowFromTop(y), img.RowFromTop(y), static_cast<size_t>(3 * w)), 0) << "row " << y;
}

// The refusal has to come before the file is opened for writing, because opening it that way would
// already empty it.
TEST(SavePng, RefusesOtherDepthsWithoutTouchingTheFile) {
    TempDir dir;
    const std::string path = dir.write("keep.png", std::string("old contents"));
    for (int bits : {16, 32}) {
        CDibImage img;
        ASSERT_TRUE(img.Create(8, 8, bits));
        EXPECT_FALSE(img.SavePng(path.c_str())) << bits;
    }
    EXPECT_FALSE(CDibImage().SavePng(path.c_str()));
    EXPECT_EQ(readFileText(path), "old contents");
}

TEST(SavePng, ReportsAFileThatCannotBeWritten) {
    TempDir dir;
    const CDibImage img = Picture(8, 8);
    EXPECT_FALSE(img.SavePng(dir.file("no/such/folder/x.png").c_str()));
    // The few bytes stay in stdio's buffer until the file is closed, and there the disk is full.
    if (std::FILE* f = std::fopen("/dev/full", "wb")) {
        // The open only finds out whether the system has this device; where it does not, the check
        // is skipped.
        std::fclose(f);
        EXPECT_FALSE(img.SavePng("/dev/full"));
    }
}

TEST(LoadPng, TruncatedAndCorruptFilesAreRefused) {
    TempDir dir;
    // Large enough for several IDAT chunks, of which the first ones survive the cut whole.
    const CDibImage img = Picture(256, 256);
    const std::string path = dir.file("whole.png");
    ASSERT_TRUE(img.SavePng(path.c_str()));
    const std::vector<BYTE> whole = Bytes(path);
    const PngParts parts = Parse(whole);
    ASSERT_FALSE(parts.idat.empty());

    // Cut in the middle of the pixel data: the picture was made and is left partly filled.
    const std::string cut = dir.write("cut.png", std::vector<BYTE>(whole.begin(), whole.begin() + whole.size() / 2));
    CDibImage a;
    EXPECT_FALSE(a.LoadPng(cut.c_str(), 8, FALSE));
    EXPECT_FALSE(a.IsEmpty());
    EXPECT_EQ(a.GetWidth(), 256);
    // The top row lies well before the cut and must be decoded correctly, while the bottom row was
    // never reached and must still be zero.
    EXPECT_EQ(std::memcmp(a.RowFromTop(0), img.RowFromTop(0), 3 * 256), 0);
    const std::vector<BYTE> zero(3 * 256, 0);
    EXPECT_EQ(std::memcmp(a.RowFromTop(255), zero.data(), zero.size()), 0);

    // A changed byte inside the pixel data fails its chunk's CRC.
    std::vector<BYTE> bad = whole;
    // Passes the signature (8), the IHDR chunk (25) and the next chunk's length and type (8), then
    // goes 20 bytes into its data. This hits pixel data only while the first IDAT directly follows
    // IHDR.
    bad[8 + 25 + 8 + 20] ^= 0x40;
    CDibImage b;
    EXPECT_FALSE(b.LoadPng(dir.write("crc.png", bad).c_str(), 8, FALSE));

    // So does a changed header, before any picture is made.
    bad = whole;
    // Byte 17 is the second of the width's four, so 256 becomes 65536 + 256 = 65792, while the
    // stored CRC still belongs to the old width.
    bad[17] ^= 0x01;
    CDibImage c;
    EXPECT_FALSE(c.LoadPng(dir.write("ihdr.png", bad).c_str(), 8, FALSE));
    EXPECT_TRUE(c.IsEmpty());

    // No bytes at all, a signature with nothing after it, and bytes whose first chunk length reads
    // as 0xFFFFFFFF, above PNG's limit of 0x7FFFFFFF.
    for (const std::vector<BYTE>& junk : {std::vector<BYTE>{}, std::vector<BYTE>(whole.begin(), whole.begin() + 8),
                                          std::vector<BYTE>(100, 0xFF)}) {
        CDibImage d;
        EXPECT_FALSE(d.LoadPng(dir.write("junk.png", junk).c_str(), 8, TRUE));
    }
}

// A few bytes naming a huge text chunk: read past, not buffered.
TEST(LoadPng, AForgedChunkLengthTakesNoMemory) {
    TempDir dir;
    const CDibImage img = Picture(8, 8);
    const std::string path = dir.file("small.png");
    ASSERT_TRUE(img.SavePng(path.c_str()));
    std::vector<BYTE> b = Bytes(path);
    // The length 0x7FF00000 claims almost 2 GiB yet stays within PNG's limit, so the number alone
    // does not make the chunk invalid. Only five bytes of data follow: the keyword, its zero and
    // one letter.
    const std::vector<BYTE> text{0x7F, 0xF0, 0x00, 0x00, 't', 'E', 'X', 't', 'k', 'e', 'y', 0, 'v'};
    // IEND has no data, so the whole chunk is the file's last 12 bytes.
    b.insert(b.end() - 12, text.begin(), text.end());  // before IEND
    const std::string forged = dir.write("forged.png", b);
    // ru_maxrss is a peak for the whole process and does not fall when memory is freed, so the
    // load runs in a child process. Exit code 0 needs both a refused load and a peak below 1024 *
    // 1024 kilobytes, 1 GiB, about half of what the chunk claims.
    EXPECT_EXIT(
        {
            CDibImage d;
            const BOOL loaded = d.LoadPng(forged.c_str(), 8, FALSE);
            struct rusage use {};
            getrusage(RUSAGE_SELF, &use);
            _exit(!loaded && use.ru_maxrss < 1024 * 1024 ? 0 : 1);  // kilobytes
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
