/*
 * Builds region data in one block of RECT-sized slots, the header in the first two; Free sets up
 * the empty state that AddRect extends, and the constructor relies on it too.
 */
#include "display/RgnDataBuilder.h"

#include <algorithm>

static_assert(sizeof(RGNDATAHEADER) == 2 * sizeof(RECT));

CRgnDataBuilder::CRgnDataBuilder(int nStep) : m_nStep(std::max(nStep, 1)), m_nCapacity(m_nStep) {
    Free();
}

void CRgnDataBuilder::Free() {
    m_nCapacity = m_nStep;
    m_block.assign(static_cast<size_t>(m_nCapacity) + 2, RECT{});
    RGNDATAHEADER& h = MutableHeader();
    h = RGNDATAHEADER{};
    h.dwSize = sizeof(RGNDATAHEADER);
    h.iType = RDH_RECTANGLES;
    h.rcBound = RECT{0x7FFFFFFF, 0x7FFFFFFF, 0, 0};
}

int CRgnDataBuilder::AddRect(int left, int top, int right, int bottom) {
    // With a step of 4, the fifth rectangle raises the capacity to 8 and the block to 10 slots.
    if (Header().nCount >= static_cast<DWORD>(m_nCapacity)) {
        m_nCapacity += m_nStep;
        m_block.resize(static_cast<size_t>(m_nCapacity) + 2, RECT{});
    }
    // Taken after the resize, which may move the block.
    RGNDATAHEADER& h = MutableHeader();
    m_block[2 + h.nCount] = RECT{left, top, right, bottom};
    h.rcBound.left = std::min<LONG>(h.rcBound.left, left);
    h.rcBound.top = std::min<LONG>(h.rcBound.top, top);
    h.rcBound.right = std::max<LONG>(h.rcBound.right, right);
    h.rcBound.bottom = std::max<LONG>(h.rcBound.bottom, bottom);
    h.nCount++;
    h.nRgnSize = h.nCount * sizeof(RECT);
    return static_cast<int>(h.nCount);
}
