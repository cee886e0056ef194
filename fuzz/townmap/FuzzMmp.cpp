// Town maps from memory: the header, the sizes and the packed grid, then every cell query and
// step from the corners and the middle of what was read.
#include <cstddef>
#include <cstdint>

#include "townmap/MapFile.h"
#include "townmap/MapWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    MapFileData file;
    if (ParseMapFile(data, size, &file) != MMP_OK) return 0;
    CMapWalk map;
    map.m_nWidth = file.nWidth;
    map.m_nHeight = file.nHeight;
    map.m_pCells = std::move(file.cells);
    map.m_strMapName = "fuzz";
    const POINT places[] = {{0, 0}, {map.m_nWidth - 1, map.m_nHeight - 1}, {map.m_nWidth / 2, map.m_nHeight / 2}, {-1, 0}};
    volatile int sink = 0;
    for (const POINT& p : places)
        for (int facing = 0; facing < 4; ++facing) {
            map.SetPlace(p.x, p.y, facing);
            for (int type = -1; type <= 14; ++type) sink = sink + map.GetCell(type, 0) + map.GetCell(type, 1);
            sink = sink + map.BuildEventLabel(TRUE).GetLength();
            sink = sink + map.StepForward();
        }
    return 0;
}
