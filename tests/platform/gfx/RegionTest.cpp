/*
 * Checks regions by probing single points and comparing boxes with results worked out by hand.
 * RegionBlock packs rectangles behind a header, FromRects turns such a block into a region, and
 * Rgn deletes the handle at the end of the scope. Rectangles are half-open: their right and bottom
 * edges lie outside. The last test damages a block in several ways and expects no region.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gfx/Gdi.h"

namespace {

// A region-data block as the engine's builder lays it out: the header, the rectangles, and any
// unused capacity after them.
std::vector<BYTE> RegionBlock(const std::vector<RECT>& rects, size_t capacity) {
    // The capacity counts rectangles and must be at least rects.size(), or the copy below runs
    // past the block; FromRects sees to it with std::max.
    std::vector<BYTE> block(sizeof(RGNDATAHEADER) + capacity * sizeof(RECT), 0);
    RGNDATAHEADER h;
    h.nCount = static_cast<DWORD>(rects.size());
    std::memcpy(static_cast<void*>(block.data()), &h, sizeof(h));
    // An empty vector may return a null data(), which memcpy must not be given even for 0 bytes.
    if (!rects.empty()) std::memcpy(block.data() + sizeof(h), rects.data(), rects.size() * sizeof(RECT));
    return block;
}

HRGN FromRects(const std::vector<RECT>& rects, size_t capacity = 0) {
    auto block = RegionBlock(rects, std::max(capacity, rects.size()));
    return ExtCreateRegion(nullptr, static_cast<DWORD>(block.size()), reinterpret_cast<const RGNDATA*>(block.data()));
}

struct Rgn {
    HRGN h;
    explicit Rgn(HRGN r) : h(r) {}
    ~Rgn() { DeleteObject(h); }
};

// Rows of a small key mask: '#' is a pixel that is not the key colour.
const char* const kMask[] = {
    "##..##.#",
    "........",
    "#######.",
    ".#.#.#.#",
};
constexpr int kW = 8, kH = 4;

// Cuts each mask row into its longest runs of ink or of key. Row 0 gives x ranges 0-2, 4-6 and 7-8
// for ink, 2-4 and 6-7 for key.
std::vector<RECT> Runs(bool ofInk) {
    std::vector<RECT> out;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW;) {
            if ((kMask[y][x] == '#') != ofInk) { ++x; continue; }
            int e = x;
            while (e < kW && (kMask[y][e] == '#') == ofInk) ++e;
            out.push_back(RECT{x, y, e, y + 1});
            x = e;
        }
    return out;
}

TEST(Region, RunsAndExclusionGiveTheSamePixels) {
    Rgn runs(FromRects(Runs(true)));
    Rgn all(CreateRectRgn(0, 0, kW, kH)), keyed(FromRects(Runs(false)));
    ASSERT_NE(runs.h, nullptr);
    // The destination is also the first source, so the result must not overwrite what is still
    // being read.
    EXPECT_EQ(CombineRgn(all.h, all.h, keyed.h, RGN_DIFF), COMPLEXREGION);
    EXPECT_TRUE(EqualRgn(runs.h, all.h));
    // Starting at -1 and ending at kW and kH also probes the ring just outside the mask.
    for (int y = -1; y <= kH; ++y)
        for (int x = -1; x <= kW; ++x) {
            const bool ink = x >= 0 && y >= 0 && x < kW && y < kH && kMask[y][x] == '#';
            EXPECT_EQ(PtInRegion(runs.h, x, y), ink ? TRUE : FALSE) << x << "," << y;
        }
    RECT box;
    EXPECT_EQ(GetRgnBox(runs.h, &box), COMPLEXREGION);
    EXPECT_EQ(box, (RECT{0, 0, 8, 4}));
}

TEST(Region, EmptyAndFullImagesAndManyRuns) {
    Rgn empty(FromRects({}, 256));
    RECT box;
    EXPECT_EQ(GetRgnBox(empty.h, &box), NULLREGION);
    EXPECT_FALSE(PtInRegion(empty.h, 0, 0));

    // A checkerboard of 600 one-pixel runs, in a block with spare room, and overlapping rectangles.
    std::vector<RECT> cells;
    // Each row starts at y % 2 and holds 30 cells, so 20 rows give 600. Cells touch only at
    // corners, so no two can merge and the size asked for below counts them all.
    for (int y = 0; y < 20; ++y)
        for (int x = y % 2; x < 60; x += 2) cells.push_back(RECT{x, y, x + 1, y + 1});
    ASSERT_EQ(cells.size(), 600u);
    Rgn board(FromRects(cells, 768));
    for (const RECT& r : cells) EXPECT_TRUE(PtInRegion(board.h, r.left, r.top));
    EXPECT_FALSE(PtInRegion(board.h, 1, 0));
    const DWORD bytes = GetRegionData(board.h, 0, nullptr);
    EXPECT_EQ(bytes, sizeof(RGNDATAHEADER) + 600 * sizeof(RECT));

    // The first two cover {0, 0, 8, 4} and the third continues it at full width, so one rectangle
    // remains.
    Rgn merged(FromRects({{0, 0, 4, 4}, {2, 0, 8, 4}, {0, 4, 8, 6}}));
    EXPECT_EQ(GetRgnBox(merged.h, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 8, 6}));
}

// RGN_DIFF leaves an L shape, which is complex although its box is that of a. Point (4, 4) is
// outside a because the edges are half-open.
TEST(Region, CombineModes) {
    struct Case { int mode; int kind; RECT box; std::vector<POINT> in, out; };
    // a = (0,0)-(4,4), b = (2,2)-(6,6)
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, {2, 2, 4, 4}, {{2, 2}, {3, 3}}, {{1, 1}, {4, 4}}},
        {RGN_OR, COMPLEXREGION, {0, 0, 6, 6}, {{0, 0}, {5, 5}, {3, 3}}, {{5, 0}, {0, 5}}},
        {RGN_XOR, COMPLEXREGION, {0, 0, 6, 6}, {{0, 0}, {5, 5}}, {{2, 2}, {3, 3}, {5, 0}}},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 4, 4}, {{0, 0}, {3, 1}, {1, 3}}, {{2, 2}, {3, 3}, {5, 5}}},
        {RGN_COPY, SIMPLEREGION, {0, 0, 4, 4}, {{3, 3}}, {{4, 4}}},
    };
    for (const Case& c : cases) {
        Rgn a(CreateRectRgn(0, 0, 4, 4)), b(CreateRectRgn(2, 2, 6, 6)), d(CreateRectRgn(0, 0, 0, 0));
        EXPECT_EQ(CombineRgn(d.h, a.h, b.h, c.mode), c.kind) << c.mode;
        RECT box;
        GetRgnBox(d.h, &box);
        EXPECT_EQ(box, c.box) << c.mode;
        for (POINT p : c.in) EXPECT_TRUE(PtInRegion(d.h, p.x, p.y)) << c.mode << " " << p.x << "," << p.y;
        for (POINT p : c.out) EXPECT_FALSE(PtInRegion(d.h, p.x, p.y)) << c.mode << " " << p.x << "," << p.y;
    }
    Rgn a(CreateRectRgn(0, 0, 4, 4));
    EXPECT_EQ(CombineRgn(a.h, a.h, nullptr, RGN_AND), RGN_ERROR);
    EXPECT_EQ(CombineRgn(a.h, a.h, a.h, 9), RGN_ERROR);
}

TEST(Region, MalformedRegionDataIsRefused) {
    auto block = RegionBlock({{0, 0, 1, 1}, {1, 1, 2, 2}}, 2);
    auto* data = reinterpret_cast<const RGNDATA*>(block.data());
    const DWORD size = static_cast<DWORD>(block.size());
    EXPECT_EQ(ExtCreateRegion(nullptr, size - 1, data), nullptr);  // the last rectangle is cut off
    EXPECT_EQ(ExtCreateRegion(nullptr, 16, data), nullptr);
    EXPECT_EQ(ExtCreateRegion(block.data(), size, data), nullptr);  // a transform
    EXPECT_EQ(ExtCreateRegion(nullptr, size, nullptr), nullptr);
    RGNDATAHEADER h;
    std::memcpy(static_cast<void*>(&h), block.data(), sizeof(h));
    struct Bad { DWORD nCount, iType, dwSize; };
    // Each entry spoils one field. 0x40000000 rectangles of 16 bytes wrap to 0 in 32 bits, and
    // 0xFFFFFFF0 plus the 32 bytes of two rectangles wraps to 16, so a 32-bit size check would let
    // both through. Type 2 is not RDH_RECTANGLES, and 8 is shorter than the header.
    for (const Bad& bad : {Bad{0x40000000, RDH_RECTANGLES, 32}, Bad{2, 2, 32}, Bad{2, RDH_RECTANGLES, 0xFFFFFFF0},
                           Bad{2, RDH_RECTANGLES, 8}}) {
        RGNDATAHEADER changed = h;
        changed.nCount = bad.nCount;
        changed.iType = bad.iType;
        changed.dwSize = bad.dwSize;
        std::memcpy(block.data(), &changed, sizeof(changed));
        EXPECT_EQ(ExtCreateRegion(nullptr, size, data), nullptr);
    }
}

}  // namespace
