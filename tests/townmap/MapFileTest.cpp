// Reading ".mmp" files: the grid and its nibbles, every malformed map file refused and every file
// without the magic taken, both with the previous grid kept and the new name.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/core/ByteOrder.h"
#include "tests/support/AllocationTracker.h"
#include "tests/support/TempDir.h"
#include "tests/townmap/MapPictureSet.h"
#include "townmap/MapFile.h"
#include "townmap/MapWalk.h"

using namespace tessel::test;

namespace {

std::vector<BYTE> Packed(const std::vector<BYTE>& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<BYTE> out(size);
    compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    out.resize(size);
    return out;
}

// A file image written field by field, independently of BuildMapFile.
std::vector<BYTE> RawFile(const char (&magic)[9], DWORD tag, DWORD w, DWORD h, DWORD u, const std::vector<BYTE>& packed,
                          DWORD p) {
    std::vector<BYTE> f(kMapFileHeaderSize + packed.size());
    std::memcpy(f.data(), magic, 8);
    WriteLE32(&f[8], tag);
    WriteLE32(&f[12], w);
    WriteLE32(&f[16], h);
    WriteLE32(&f[20], u);
    WriteLE32(&f[24], p);
    std::copy(packed.begin(), packed.end(), f.begin() + kMapFileHeaderSize);
    return f;
}

std::vector<BYTE> Cut(std::vector<BYTE> bytes, size_t n) {
    bytes.resize(n);
    return bytes;
}

std::vector<BYTE> GoodFile(DWORD tag, DWORD w, DWORD h, const std::vector<BYTE>& cells) {
    const std::vector<BYTE> packed = Packed(cells);
    return RawFile("MMP\0\0\0\0\0", tag, w, h, w * h, packed, static_cast<DWORD>(packed.size()));
}

class MapFile : public testing::Test {
protected:
    void SetUp() override {
        host.dataDir = CString(dir.path().string() + "/");
        map.m_pHost = &host;
    }
    bool Load(const std::string& name, const std::vector<BYTE>& bytes) {
        dir.write(name + ".mmp", bytes);
        return map.LoadMap(name.c_str()) == TRUE;
    }

    TempDir dir;
    RecordingMapHost host;
    CMapWalk map;
};

}  // namespace

TEST_F(MapFile, GridNibblesTagAndName) {
    // 3 x 2: row 0 floor, wall, event facing east (0x22); row 1 H-event, kind 5, event north.
    const std::vector<BYTE> cells = {0x00, 0x01, 0x22, 0x03, 0x05, 0x12};
    ASSERT_TRUE(Load("town", GoodFile(77, 3, 2, cells)));
    EXPECT_EQ(map.m_strMapName, "town");
    EXPECT_EQ(map.m_dwMapTag, 77u);
    EXPECT_EQ(map.m_nWidth, 3);
    EXPECT_EQ(map.m_nHeight, 2);
    EXPECT_EQ(map.m_pCells, cells);
    // The bytes after the magic's NUL are not looked at.
    std::vector<BYTE> f = GoodFile(1, 3, 2, cells);
    std::memcpy(&f[4], "junk", 4);
    EXPECT_TRUE(Load("other", f));
    EXPECT_EQ(map.m_strMapName, "other");
}

TEST_F(MapFile, MalformedMapFilesFailAndKeepThePreviousGrid) {
    const std::vector<BYTE> cells = {0x00, 0x01, 0x02, 0x03};
    ASSERT_TRUE(Load("town", GoodFile(5, 2, 2, cells)));

    const std::vector<BYTE> six(6, 0x01), packed4 = Packed(cells), packed6 = Packed(six);
    const std::vector<BYTE> wrapped = Packed(std::vector<BYTE>(131073, 0));
    const std::vector<BYTE> bigGrid = Packed(std::vector<BYTE>(4097 * 4096, 0));
    const DWORD p4 = static_cast<DWORD>(packed4.size());
    std::vector<BYTE> corrupt = packed4;
    corrupt[corrupt.size() / 2] ^= 0x5A;
    std::vector<BYTE> truncated = GoodFile(5, 2, 2, cells);
    truncated.pop_back();
    struct Case {
        const char* title;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"magic only", std::vector<BYTE>{'M', 'M', 'P', 0}},
        {"short header", Cut(GoodFile(5, 2, 2, cells), 20)},
        {"width 0", RawFile("MMP\0\0\0\0\0", 5, 0, 2, 0, Packed({}), static_cast<DWORD>(Packed({}).size()))},
        {"negative height", RawFile("MMP\0\0\0\0\0", 5, 2, 0xFFFFFFFE, 0xFFFFFFFC, packed4, p4)},
        {"U is not width x height", RawFile("MMP\0\0\0\0\0", 5, 2, 2, 6, packed6, static_cast<DWORD>(packed6.size()))},
        // 65537 x 65537 is 131073 in 32 bits, and the grid holds that many bytes.
        {"width x height past 32 bits", RawFile("MMP\0\0\0\0\0", 5, 65537, 65537, 131073, wrapped, static_cast<DWORD>(wrapped.size()))},
        {"grid unpacks shorter than U", RawFile("MMP\0\0\0\0\0", 5, 3, 2, 6, packed4, p4)},
        {"grid unpacks longer than U", RawFile("MMP\0\0\0\0\0", 5, 2, 1, 2, packed4, p4)},
        {"corrupt grid", RawFile("MMP\0\0\0\0\0", 5, 2, 2, 4, corrupt, p4)},
        {"P past the end", truncated},
        {"P far past the end", RawFile("MMP\0\0\0\0\0", 5, 2, 2, 4, packed4, 0xFFFFFFF0)},
        {"U too large for P", RawFile("MMP\0\0\0\0\0", 5, 4096, 4096, 4096 * 4096, packed4, p4)},
        {"more cells than any town", RawFile("MMP\0\0\0\0\0", 5, 4097, 4096, 4097 * 4096, bigGrid, static_cast<DWORD>(bigGrid.size()))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        map.m_strMapName = "town";
        EXPECT_FALSE(Load("broken", c.bytes));
        const MapFileResult result = ParseMapFile(c.bytes.data(), c.bytes.size(), nullptr);
        EXPECT_NE(result, MMP_OK);
        EXPECT_NE(result, MMP_BAD_MAGIC);
        EXPECT_EQ(map.m_strMapName, "broken");  // taken before the file was opened
        EXPECT_EQ(map.m_dwMapTag, 5u);
        EXPECT_EQ(map.m_nWidth, 2);
        EXPECT_EQ(map.m_nHeight, 2);
        EXPECT_EQ(map.m_pCells, cells);
    }
    EXPECT_FALSE(map.LoadMap("absent"));
    EXPECT_EQ(map.m_strMapName, "absent");
    EXPECT_EQ(map.m_pCells, cells);
}

// Bytes that do not begin with "MMP" and its NUL are taken as a map without a grid of its own: the
// name is the new one, grid, size and tag stay.
TEST_F(MapFile, FilesWithoutTheMagicKeepTheGridAndTakeTheName) {
    const std::vector<BYTE> cells = {0x00, 0x01, 0x02, 0x03};
    ASSERT_TRUE(Load("town", GoodFile(5, 2, 2, cells)));
    const std::vector<BYTE> packed6 = Packed(std::vector<BYTE>(6, 0x01));
    const struct {
        const char* title;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"empty", {}},
        {"two bytes", {'M', 'M'}},
        {"zeros", std::vector<BYTE>(40, 0)},
        {"bad magic", RawFile("MMQ\0\0\0\0\0", 9, 3, 2, 6, packed6, static_cast<DWORD>(packed6.size()))},
        {"magic without its NUL", RawFile("MMPX\0\0\0\0", 9, 3, 2, 6, packed6, static_cast<DWORD>(packed6.size()))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        map.m_strMapName = "town";
        EXPECT_TRUE(Load("other", c.bytes));
        EXPECT_EQ(ParseMapFile(c.bytes.data(), c.bytes.size(), nullptr), MMP_BAD_MAGIC);
        EXPECT_EQ(map.m_strMapName, "other");
        EXPECT_EQ(map.m_dwMapTag, 5u);
        EXPECT_EQ(map.m_nWidth, 2);
        EXPECT_EQ(map.m_nHeight, 2);
        EXPECT_EQ(map.m_pCells, cells);
    }
}


// A name that leaves the data folder opens nothing, whatever stands there, and so does one holding
// a NUL, where the file system would end it: "town.mmp" + NUL is not town.mmp.
TEST_F(MapFile, NamesLeavingTheDataFolderOrHoldingANulOpenNothing) {
    const std::vector<BYTE> cells = {0x00, 0x01, 0x02, 0x03};
    host.dataDir = CString(dir.path().string() + "/data/");
    dir.write("outside.mmp", GoodFile(5, 2, 2, cells));
    dir.write("data/town.mmp", GoodFile(5, 2, 2, cells));
    const CString names[] = {"../outside", "..\\outside", CString("town.mmp\0", 9)};
    for (const CString& name : names) {
        SCOPED_TRACE(name.str());
        map.m_pCells.clear();
        EXPECT_FALSE(map.LoadMap(name));
        EXPECT_TRUE(map.m_pCells.empty());
    }
    EXPECT_TRUE(map.LoadMap("town"));
    EXPECT_EQ(map.m_pCells, cells);
}

// A file larger than any map file is refused without reading it whole: 3 GiB that the file system
// only claims (a hole after a good map) cost no more memory than a map can.
TEST_F(MapFile, AFileLargerThanAnyMapIsRefusedUnread) {
    const std::string path = dir.write("big.mmp", GoodFile(5, 2, 2, {0x00, 0x01, 0x02, 0x03}));
    ASSERT_EQ(::truncate(path.c_str(), 3ll << 30), 0);
    AllocationWatch watch;
    EXPECT_FALSE(map.LoadMap("big"));
    EXPECT_TRUE(map.m_pCells.empty());
    EXPECT_LT(watch.largest(), size_t{64} << 20);
}

TEST(MapFileFormat, BuildWritesWhatParseReads) {
    MapFileData map;
    map.dwTag = 0xDEADBEEF;
    map.nWidth = 5;
    map.nHeight = 3;
    for (int i = 0; i < 15; ++i) map.cells.push_back(static_cast<BYTE>(i * 17));
    const std::vector<BYTE> file = BuildMapFile(map);
    EXPECT_EQ(std::memcmp(file.data(), "MMP\0", 4), 0);
    EXPECT_EQ(ReadLE32(&file[20]), 15u);
    EXPECT_EQ(ReadLE32(&file[24]), file.size() - kMapFileHeaderSize);
    MapFileData back;
    ASSERT_EQ(ParseMapFile(file.data(), file.size(), &back), MMP_OK);
    EXPECT_EQ(back.dwTag, map.dwTag);
    EXPECT_EQ(back.nWidth, 5);
    EXPECT_EQ(back.nHeight, 3);
    EXPECT_EQ(back.cells, map.cells);
    map.cells.pop_back();
    EXPECT_THROW(BuildMapFile(map), std::invalid_argument);
}
