// The cells around the walker: places relative to the facing, kinds and event directions.
#include "townmap/MapWalk.h"

namespace {

// Each type's place as multiples of F (one cell forward) and R (one cell to the right).
struct Offset {
    int f;
    int r;
};
constexpr Offset kTypeOffsets[14] = {
    {0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1},
    {2, 0}, {2, 1}, {2, -1}, {3, 0}, {3, 1}, {3, -1}, {4, 0},
};

// F and R per facing: north, east, south, west.
constexpr POINT kForward[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
constexpr POINT kRight[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

// Event directions 1 to 4 (north, east, south, west) as seen with each facing.
constexpr int kRelativeDirection[4][4] = {
    {1, 3, 2, 4},
    {4, 2, 1, 3},
    {2, 1, 4, 3},
    {2, 4, 3, 1},
};

constexpr MapDepthCells kDepthCells[4] = {
    {0, 4, 3, 1},
    {1, 6, 5, 7},
    {7, 9, 8, 10},
    {10, 12, 11, 13},
};

}  // namespace

int CMapWalk::GetCell(int nType, int nMode) const {
    const Offset o = nType >= 0 && nType < 14 ? kTypeOffsets[nType] : kTypeOffsets[0];
    const int facing = Facing();
    const long long x = static_cast<long long>(m_nX) + o.f * kForward[facing].x + o.r * kRight[facing].x;
    const long long y = static_cast<long long>(m_nY) + o.f * kForward[facing].y + o.r * kRight[facing].y;
    const bool inside = x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight &&
                        static_cast<size_t>(y * m_nWidth + x) < m_pCells.size();
    if (nMode == 0) return inside ? m_pCells[static_cast<size_t>(y * m_nWidth + x)] & 0x0F : 1;
    if (!inside) return 0;
    const int direction = m_pCells[static_cast<size_t>(y * m_nWidth + x)] >> 4;
    if (direction == 0 || direction > 4) return direction;
    return kRelativeDirection[facing][direction - 1];
}

MapDepthCells CMapWalk::GetDepthCells(int nDepth) {
    return nDepth >= 0 && nDepth < 4 ? kDepthCells[nDepth] : kDepthCells[0];
}
