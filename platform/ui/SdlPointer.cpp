/*
 * Turns a cursor shape into one SDL cursor per frame and plays its steps against a clock the
 * caller passes in. Set builds the cursors and shows step 0, Step moves on once the time is due,
 * and MsToNextStep tells how long the caller may sleep before Step has work again.
 */
#include <algorithm>

#include "platform/ui/CursorFile.h"
#include "platform/ui/SdlBackendImpl.h"

void CSdlPointer::Clear() {
    for (SDL_Cursor* c : m_cursors)
        if (c) SDL_FreeCursor(c);
    m_cursors.clear();
    m_pShape = nullptr;
}

void CSdlPointer::Set(const CursorShape* shape, DWORD now) {
    if (shape == m_pShape) return;
    // The new look first: a cursor in use must not be freed.
    std::vector<SDL_Cursor*> old;
    old.swap(m_cursors);
    m_pShape = shape;
    if (shape) {
        for (const CursorFrame& f : shape->frames) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(f.argb.data()), f.width,
                                                                f.height, 32, f.width * 4, SDL_PIXELFORMAT_ARGB8888);
            // A frame that fails still takes a null slot, because the steps refer to frames by
            // index.
            m_cursors.push_back(s ? SDL_CreateColorCursor(s, f.hotspot.x, f.hotspot.y) : nullptr);
            if (s) SDL_FreeSurface(s);
        }
        m_step = 0;
        Show(0);
        m_nextStep = now + (shape->steps.empty() ? 0 : shape->steps[0].ms);
        SDL_ShowCursor(SDL_ENABLE);
    } else {
        SDL_ShowCursor(SDL_DISABLE);
    }
    for (SDL_Cursor* c : old)
        if (c) SDL_FreeCursor(c);
}

void CSdlPointer::Show(size_t step) {
    if (!m_pShape || step >= m_pShape->steps.size()) return;
    const size_t frame = static_cast<size_t>(m_pShape->steps[step].frame);
    if (frame < m_cursors.size() && m_cursors[frame]) SDL_SetCursor(m_cursors[frame]);
}

void CSdlPointer::Step(DWORD now) {
    // The signed difference survives the wrap of the 32-bit clock: now 5 against m_nextStep
    // 0xFFFFFFFB gives 10, so the step is due.
    if (!m_pShape || m_pShape->steps.size() < 2 || static_cast<std::int32_t>(now - m_nextStep) < 0) return;
    m_step = (m_step + 1) % m_pShape->steps.size();
    Show(m_step);
    m_nextStep = now + m_pShape->steps[m_step].ms;
}

DWORD CSdlPointer::MsToNextStep(DWORD now, DWORD maxMs) const {
    if (!m_pShape || m_pShape->steps.size() < 2) return maxMs;
    const auto left = static_cast<std::int32_t>(m_nextStep - now);
    // An overdue step gives 0, so the caller does not sleep past it.
    return left <= 0 ? 0 : std::min<DWORD>(static_cast<DWORD>(left), maxMs);
}
