// Click maps: the ".cmp" layout read from bytes laid out here, area lookup, cursor numbers, what
// is refused, and the click-map tool.
#include <gtest/gtest.h>

#include "display/PixelEffects.h"
#include "platform/core/ByteOrder.h"
#include "tests/display/PngFixture.h"
#include "tests/support/TempDir.h"
#include "text/ClickMap.h"
#include "tools/cmptool/CmpTool.h"
#include "tools/gpstool/GpsTool.h"

namespace {

using tessel::test::TempDir;

// 64 x 32: area 0 everywhere, area 5 at x 8..15, area 63 at x 16..23, area 6 at x 24..31.
CDibImage AreaPicture() {
    CDibImage image;
    EXPECT_TRUE(image.Create(64, 32, 24));
    image.FillRect(RECT{0, 0, 64, 32}, AreaColor(0));
    image.FillRect(RECT{8, 0, 16, 32}, AreaColor(5));
    image.FillRect(RECT{16, 0, 24, 32}, AreaColor(63));
    image.FillRect(RECT{24, 0, 32, 32}, AreaColor(6));
    return image;
}

// The file laid out by hand: an 8-byte header, the offset, the table, a gap, then the image.
std::vector<BYTE> HandMadeCmp(const std::vector<BYTE>& gps, size_t gap) {
    std::vector<BYTE> out(268 + gap, 0xAA);
    WriteLE32(out.data() + 8, static_cast<DWORD>(268 + gap));
    for (int n = 0; n < 64; ++n) WriteLE32(out.data() + 12 + 4 * n, 0);
    WriteLE32(out.data() + 12 + 4 * 5, 7);
    WriteLE32(out.data() + 12 + 4 * 63, 99);
    WriteLE32(out.data() + 12 + 4 * 6, 0xFFFFFFFF);
    out.insert(out.end(), gps.begin(), gps.end());
    return out;
}

std::vector<BYTE> Gps(const CDibImage& image) {
    int coding = 0;
    return image.BuildGpsImage(&coding, FILETIME{});
}

TEST(ClickMap, AreasAndCursorsUnderThePointer) {
    const std::vector<BYTE> file = HandMadeCmp(Gps(AreaPicture()), 5);
    CClickMap map;
    ASSERT_TRUE(map.Load(file.data(), file.size()));
    const struct {
        int x, y, area, cursor;
    } cases[] = {
        {0, 0, 0, 0},     {9, 3, 5, 7},  {20, 31, 63, 0},  // 99 is no cursor: cursor 0
        {25, 10, 6, 0},                                      // -1 likewise
        {-1, 0, 0, 0},    {64, 0, 0, 0}, {0, 32, 0, 0},    {639, 479, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(map.AreaAt(c.x, c.y), c.area) << c.x << "," << c.y;
        EXPECT_EQ(map.CursorAt(c.x, c.y), c.cursor) << c.x << "," << c.y;
    }
    EXPECT_EQ(map.m_regions.RawEntry(63), 99);
    map.Free();
    EXPECT_FALSE(map.IsLoaded());
    EXPECT_EQ(map.AreaAt(9, 3), 0);
    EXPECT_EQ(map.CursorAt(9, 3), 0);
}

TEST(ClickMap, MalformedFilesAreRefused) {
    const std::vector<BYTE> good = HandMadeCmp(Gps(AreaPicture()), 0);
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"empty", {}},
        {"shorter than the table", std::vector<BYTE>(good.begin(), good.begin() + 267)},
    };
    for (const auto& c : cases) {
        CClickMap map;
        ASSERT_TRUE(map.Load(good.data(), good.size()));
        EXPECT_FALSE(map.Load(c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_FALSE(map.IsLoaded()) << c.name;
        EXPECT_EQ(map.CursorAt(9, 3), 0) << c.name;
    }
}

// An entry shorter than its table is refused even when its picture, inside it, decodes; the
// bytes after its end (here the rest of a larger buffer) are not read.
TEST(ClickMap, AnEntryShorterThanItsTableIsRefused) {
    CDibImage dot;
    ASSERT_TRUE(dot.Create(1, 1, 24));
    const std::vector<BYTE> gps = Gps(dot);
    std::vector<BYTE> buffer(kCmpHeaderSize + gps.size(), 0);
    WriteLE32(buffer.data() + kCmpOffsetField, static_cast<DWORD>(kCmpCursorTable));
    std::copy(gps.begin(), gps.end(), buffer.begin() + kCmpCursorTable);
    const size_t entry = kCmpCursorTable + gps.size();
    ASSERT_LT(entry, kCmpHeaderSize);
    CClickMap map;
    EXPECT_FALSE(map.Load(buffer.data(), entry));
    EXPECT_FALSE(map.IsLoaded());
    EXPECT_TRUE(map.Load(buffer.data(), buffer.size()));  // the same picture in a whole entry
    EXPECT_TRUE(map.IsLoaded());
}

// A picture the GPS reader refuses, or one whose offset lies at or past the end of the entry,
// leaves the image empty and the table read: no point is on an area, and the entry is not refused.
TEST(ClickMap, APictureThatDoesNotDecodeLeavesNoArea) {
    const std::vector<BYTE> gps = Gps(AreaPicture());
    const std::vector<BYTE> good = HandMadeCmp(gps, 0);
    auto withOffset = [&](DWORD offset) {
        std::vector<BYTE> f = good;
        WriteLE32(f.data() + 8, offset);
        return f;
    };
    std::vector<BYTE> broken = good, noGps = good;
    broken.resize(good.size() - gps.size() / 2);
    noGps[268 + 3] = 'X';
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"image cut short", broken},
        {"image not at the offset", withOffset(269)},
        {"magic GPSX", noGps},
        {"table only", std::vector<BYTE>(good.begin(), good.begin() + 268)},
        {"offset at the end", withOffset(static_cast<DWORD>(good.size()))},
        {"offset past the end", withOffset(0xFFFFFFF0)},
    };
    for (const auto& c : cases) {
        CClickMap map;
        ASSERT_TRUE(map.Load(good.data(), good.size()));
        EXPECT_TRUE(map.Load(c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_FALSE(map.IsLoaded()) << c.name;
        EXPECT_EQ(map.AreaAt(9, 3), 0) << c.name;
        EXPECT_EQ(map.m_regions.RawEntry(5), 7) << c.name;
    }
}

TEST(ClickMap, TheErrorNamesTheMap) {
    EXPECT_EQ(ClickMapErrorMessage("room1"),
              "\x83t\x83@\x83" "C\x83\x8b\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x83G\x83\x89\x81[\nroom1"
              ".cmp \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n\n"
              "\x95\x9c\x8b" "A\x82\xc5\x82\xab\x82\xc8\x82\xa2\x83G\x83\x89\x81[\x82\xcc\x82\xbd\x82\xdf\x83v"
              "\x83\x8d\x83O\x83\x89\x83\x80\x82\xcd\x8b\xad\x90\xa7\x8fI\x97\xb9\x82\xb3\x82\xea\x82\xdc\x82\xb7");
}

TEST(CmpTool, BuildsFromAPictureAndATableAndDumpsIt) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(WritePng(AreaPicture(), dir.file("areas.png"), &error)) << error;
    dir.write("table.txt", std::string("; area cursor\n5 7\r\n\n63 15 ; the black area\n"));
    ASSERT_TRUE(BuildCmp(dir.file("areas.png"), dir.file("table.txt"), dir.file("room.cmp"), &error)) << error;

    const auto bytes = tessel::test::readFileBytes(dir.file("room.cmp"));
    CClickMap map;
    ASSERT_TRUE(map.Load(bytes.data(), bytes.size()));
    EXPECT_EQ(map.AreaAt(9, 3), 5);
    EXPECT_EQ(map.CursorAt(9, 3), 7);
    EXPECT_EQ(map.CursorAt(20, 3), 15);

    std::string report;
    ASSERT_TRUE(DumpCmp(dir.file("room.cmp"), report, &error)) << error;
    EXPECT_NE(report.find("image offset 268\n"), std::string::npos) << report;
    EXPECT_NE(report.find("image 64x32"), std::string::npos) << report;
    EXPECT_NE(report.find("\n0  1280  0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\n5  256  7\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\n63  256  15\n"), std::string::npos) << report;

    dir.write("bad.cmp", std::string(100, 'x'));
    EXPECT_FALSE(DumpCmp(dir.file("bad.cmp"), report, &error));
    EXPECT_EQ(error, dir.file("bad.cmp") + ": not a click map (shorter than its header)");
    // The engine loads these without a picture, with their cursor tables; the dump shows both.
    std::vector<unsigned char> noPicture = bytes, offsetPastTheEnd = bytes;
    noPicture[268 + 3] = 'X';  // "GPSX"
    WriteLE32(offsetPastTheEnd.data() + 8, static_cast<DWORD>(bytes.size()));
    const std::pair<const char*, std::vector<unsigned char>> pictureless[] = {{"nopicture.cmp", noPicture},
                                                                             {"offset.cmp", offsetPastTheEnd}};
    for (const auto& [name, file] : pictureless) {
        dir.write(name, file);
        ASSERT_TRUE(DumpCmp(dir.file(name), report, &error)) << name << ": " << error;
        EXPECT_NE(report.find(name == std::string("offset.cmp")
                                  ? "no image (the offset lies at or past the end of the file): every point is area 0\n"
                                  : "no image (the picture does not decode): every point is area 0\n"),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find("\n5  0  7\n"), std::string::npos) << report;
        EXPECT_NE(report.find("\n63  0  15\n"), std::string::npos) << report;
    }
}

// A 16-bit picture's areas are its values as the file holds them, kept to their high bytes: no
// gamma is applied to a picture that names none.
TEST(CmpTool, ASixteenBitPictureGivesTheAreasOfItsValues) {
    const int areas[] = {0, 42, 63, 21};
    std::vector<png_uint_16> samples;
    for (int area : areas) {
        const COLORREF c = AreaColor(area);
        for (int v : {GetRValue(c), GetGValue(c), GetBValue(c)}) samples.push_back(static_cast<png_uint_16>(v * 257));
    }
    TempDir dir;
    dir.write("areas.png", tessel::test::SamplesPng(PNG_COLOR_TYPE_RGB, 16, 4, samples));
    dir.write("table.txt", std::string(""));
    std::string error;
    ASSERT_TRUE(BuildCmp(dir.file("areas.png"), dir.file("table.txt"), dir.file("room.cmp"), &error)) << error;
    const auto bytes = tessel::test::readFileBytes(dir.file("room.cmp"));
    CClickMap map;
    ASSERT_TRUE(map.Load(bytes.data(), bytes.size()));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(map.AreaAt(x, 0), areas[x]) << x;
}

TEST(CmpTool, CursorTablesAreChecked) {
    std::array<INT32, kClickMapAreas> cursors{};
    std::string error;
    EXPECT_TRUE(ParseCursorTable("1 2\n  3\t4  \n", cursors, &error));
    EXPECT_EQ(cursors[1], 2);
    EXPECT_EQ(cursors[3], 4);
    for (const char* bad : {"64 1", "1 16", "-1 0", "1", "1 2 3", "x 1"}) {
        EXPECT_FALSE(ParseCursorTable(std::string("0 0\n") + bad, cursors, &error)) << bad;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

}  // namespace
