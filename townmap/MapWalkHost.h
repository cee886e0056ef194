#pragma once
// What the town map asks of the engine view, which fills both interfaces: the host puts finished
// pictures on the screen, lets window messages through inside the turn and walk animations,
// keeps the clock and the shutdown flag, and knows the data folder and the screen size of
// "aecfg"; the heads-up display's players are the view's animation players.
#include "platform/core/CString.h"
#include "platform/core/Types.h"
#include "platform/gfx/DDraw.h"
#include "platform/msg/Clock.h"

class CMapWalkHost {
public:
    virtual ~CMapWalkHost() = default;
    // Shows a finished 640x480 picture (the display's PresentBackBuffer over the whole screen).
    virtual void PresentPicture(const SurfacePtr& pPicture) = 0;
    // Lets one window message through (PumpOneMessage): timer jobs and input run nested.
    virtual void PumpMessage() = 0;
    // The view has begun to close (g_bShutdown): animation loops stop at their next step.
    virtual BOOL IsShuttingDown() const = 0;
    // The data folder, ending in a separator (g_strDataDir).
    virtual CString GetDataDir() const = 0;
    // g_nScreenWidth and g_nScreenHeight.
    virtual SIZE GetScreenSize() const { return SIZE{640, 480}; }
    virtual DWORD GetTime() { return GetTickCount(); }
    virtual void Wait(DWORD ms) { Sleep(ms); }
};

// One of the view's animation players as the heads-up display draws it.
class CMapHudPlayer {
public:
    virtual ~CMapHudPlayer() = default;
    virtual BOOL IsPlaying() const = 0;
    // Draws the current frame with its anchor at (x, y); the rectangle drawn on the target.
    virtual RECT Draw(const SurfacePtr& pTarget, int x, int y) = 0;
    // The first frame's rectangle relative to the anchor.
    virtual RECT GetFirstFrameRect() = 0;
};

// The HUD face of a sprite player: its playing flag, its Draw, and its frame rectangle read at
// frame 0 (the current frame is put back).
template <class Player>
class CMapHudPlayerOf : public CMapHudPlayer {
public:
    explicit CMapHudPlayerOf(Player& player) : m_player(player) {}
    BOOL IsPlaying() const override { return m_player.m_bPlaying; }
    RECT Draw(const SurfacePtr& pTarget, int x, int y) override { return m_player.Draw(pTarget, x, y); }
    RECT GetFirstFrameRect() override {
        const int frame = m_player.m_nFrame;
        m_player.m_nFrame = 0;
        const RECT rc = m_player.GetFrameRect();
        m_player.m_nFrame = frame;
        return rc;
    }

private:
    Player& m_player;
};
