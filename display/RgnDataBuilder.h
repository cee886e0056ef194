#pragma once
// Collects rectangles in the region-data form (a 32-byte header, then the rectangles), growing
// by a fixed step of rectangles, for ExtCreateRegion.
#include <vector>

#include "platform/gfx/Gdi.h"

class CRgnDataBuilder {
public:
    explicit CRgnDataBuilder(int nStep);
    // The new rectangle count.
    int AddRect(int left, int top, int right, int bottom);
    void Free();

    int GetCount() const { return static_cast<int>(Header().nCount); }
    int GetCapacity() const { return m_nCapacity; }
    const RGNDATAHEADER& Header() const { return *reinterpret_cast<const RGNDATAHEADER*>(m_block.data()); }
    // The block as ExtCreateRegion takes it, and its full size ((capacity + 2) x 16 bytes).
    const RGNDATA* Data() const { return reinterpret_cast<const RGNDATA*>(m_block.data()); }
    DWORD Size() const { return static_cast<DWORD>(m_block.size() * sizeof(RECT)); }
    // A region of the rectangles; the caller owns it.
    HRGN CreateRegion() const { return ExtCreateRegion(nullptr, Size(), Data()); }

private:
    RGNDATAHEADER& MutableHeader() { return *reinterpret_cast<RGNDATAHEADER*>(m_block.data()); }

    int m_nStep;
    int m_nCapacity;
    // RECT-sized units: two for the header, then the rectangles.
    std::vector<RECT> m_block;
};
