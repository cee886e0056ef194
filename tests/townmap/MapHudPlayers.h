#pragma once
// Stand-ins for the view's animation players: one behind the HUD's interface that paints its
// frame rectangle, and one shaped like the sprite player for the adapter.
#include "display/Surfaces.h"
#include "townmap/MapWalkHost.h"

namespace tessel::test {

class FakeHudPlayer : public CMapHudPlayer {
public:
    FakeHudPlayer(RECT first, COLORREF color) : m_first(first), m_color(color) {}
    BOOL IsPlaying() const override { return playing; }
    RECT Draw(const SurfacePtr& pTarget, int x, int y) override {
        ++draws;
        RECT rc = m_first;
        OffsetRect(&rc, x, y);
        DDBLTFX fx;
        InitBltFx(&fx, SurfaceColorMatch(pTarget, m_color));
        pTarget->Blt(&rc, static_cast<CDDSurface*>(nullptr), nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        return rc;
    }
    RECT GetFirstFrameRect() override { return m_first; }

    BOOL playing = TRUE;
    int draws = 0;

private:
    RECT m_first;
    COLORREF m_color;
};

// Frames 10 x 20 at offsets (5, 6), (0, 0) and (7, 0).
struct FakeSpritePlayer {
    RECT Draw(const SurfacePtr&, int x, int y) {
        RECT rc = GetFrameRect();
        OffsetRect(&rc, x, y);
        return rc;
    }
    RECT GetFrameRect() const {
        static constexpr POINT kOffsets[3] = {{5, 6}, {0, 0}, {7, 0}};
        const POINT o = kOffsets[m_nFrame];
        return RECT{o.x, o.y, o.x + 10, o.y + 20};
    }
    BOOL m_bPlaying = FALSE;
    int m_nFrame = 0;
};

}  // namespace tessel::test
