// The map tool: grid text to ".mmp" and back, and the texts it refuses.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/TempDir.h"
#include "tools/maptool/MapTool.h"
#include "townmap/MapFile.h"

using namespace tessel::test;

// The low four bits hold the cell's kind and the high four its mark: n, e, s and w stand for 1 to
// 4, and ":9" gives the number itself. So "7:9" becomes 9 * 16 + 7 = 0x97, and "E:0" equals a
// plain "E".
TEST(MapTool, CellTokens) {
    struct Case {
        const char* token;
        BYTE cell;
    } cases[] = {
        {".", 0x00}, {"#", 0x01}, {"E", 0x02}, {"H", 0x03}, {"5", 0x05}, {"15", 0x0F},
        {"En", 0x12}, {"He", 0x23}, {".s", 0x30}, {"#w", 0x41}, {"7:9", 0x97}, {"E:0", 0x02},
    };
    for (const auto& c : cases) {
        MapFileData map;
        std::string why;
        ASSERT_TRUE(maptool::ParseGrid(c.token, &map, &why)) << c.token << ": " << why;
        ASSERT_EQ(map.cells.size(), 1u);
        EXPECT_EQ(map.cells[0], c.cell) << c.token;
    }
}

TEST(MapTool, RefusedTexts) {
    // Among these are rows of unequal length, numbers past four bits and a tag of 2^32, one more
    // than 32 bits hold. Each refusal must also give a reason.
    for (const char* text : {"", "; only a comment\n", ". .\n.\n", ". x\n", "16\n", "Ex\n", "E:16\n", "tag -1\n.\n",
                             "tag 4294967296\n.\n", "tag\n.\n", "e\n"}) {
        MapFileData map;
        std::string why;
        EXPECT_FALSE(maptool::ParseGrid(text, &map, &why)) << text;
        EXPECT_FALSE(why.empty());
    }
}

TEST(MapTool, BuildAndDumpRoundTrip) {
    TempDir dir;
    // Mixes a comment, a CR LF line end and an empty line into the grid; none of them may add a
    // row or a cell.
    const std::string grid = "; the sample town\ntag 12\n# . # #\r\n. En 5 H:7\n\n# .s # 15w\n";
    dir.write("town.txt", grid);
    std::ostringstream out, err;
    ASSERT_EQ(maptool::Main(4, std::vector<char*>{(char*)"maptool", (char*)"build", (char*)dir.file("town.txt").c_str(),
                                                   (char*)dir.file("town.mmp").c_str()}.data(), out, err),
              0)
        << err.str();
    const std::vector<unsigned char> bytes = readFileBytes(dir.file("town.mmp"));
    MapFileData map;
    ASSERT_EQ(ParseMapFile(bytes.data(), bytes.size(), &map), MMP_OK);
    EXPECT_EQ(map.dwTag, 12u);
    EXPECT_EQ(map.nWidth, 4);
    EXPECT_EQ(map.nHeight, 3);
    // Cells are stored row by row: "H:7" is 0x73 and "15w" is 0x4F.
    EXPECT_EQ(map.cells, (std::vector<BYTE>{1, 0, 1, 1, 0, 0x12, 5, 0x73, 1, 0x30, 1, 0x4F}));

    ASSERT_EQ(maptool::Dump(dir.file("town.mmp"), out, err), 0);
    // The dump's first line is skipped here, but it must still be readable by ParseGrid, which
    // gets the whole text below.
    EXPECT_EQ(out.str().substr(out.str().find('\n') + 1), "tag 12\n# . # #\n. En 5 H:7\n# .s # 15w\n");
    MapFileData again;
    ASSERT_TRUE(maptool::ParseGrid(out.str(), &again, nullptr));
    EXPECT_EQ(again.cells, map.cells);

    dir.write("bad.mmp", std::string("MMQ"));
    EXPECT_EQ(maptool::Dump(dir.file("bad.mmp"), out, err), 1);
    EXPECT_EQ(maptool::Dump(dir.file("none.mmp"), out, err), 1);
    dir.write("ragged.txt", std::string(". .\n.\n"));
    EXPECT_EQ(maptool::Build(dir.file("ragged.txt"), dir.file("ragged.mmp"), err), 1);
    EXPECT_NE(err.str().find("line 2"), std::string::npos);
    // Wrong arguments return 2, apart from the 1 for files that cannot be read or built.
    EXPECT_EQ(maptool::Main(1, std::vector<char*>{(char*)"maptool"}.data(), out, err), 2);
}
