#pragma once
// The small part of the old filter-graph interfaces the second movie player uses, over the same
// movie player as the "avivideo" device (MoviePlayer.h). One graph object offers all five
// interfaces; each interface pointer shares the object (the last one released destroys it, which
// stops the movie). Times are in units of 100 ns. The events come from the UI thread, so
// GetEvent never waits.
#include <cstdint>
#include <deque>
#include <memory>

#include "platform/core/Types.h"
#include "platform/msg/Window.h"
#include "platform/video/MoviePlayer.h"

using LONGLONG = std::int64_t;
using LONG_PTR = std::intptr_t;

enum : HRESULT {
    S_OK = 0,
    S_FALSE = 1,
    E_ABORT = static_cast<HRESULT>(0x80004004),
    E_FAIL = static_cast<HRESULT>(0x80004005),
    E_POINTER = static_cast<HRESULT>(0x80004003),
    E_NOINTERFACE = static_cast<HRESULT>(0x80004002),
    VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216),
    VFW_E_CANNOT_RENDER = static_cast<HRESULT>(0x80040218),
};

// Event codes.
constexpr long EC_COMPLETE = 0x01;

// The video window's styles.
enum : long { WS_CHILD = 0x40000000, WS_CLIPSIBLINGS = 0x04000000, WS_BORDER = 0x00800000 };

constexpr int kMaxGraphPath = 260;

class IGraphBuilder {
public:
    virtual ~IGraphBuilder() = default;
    // The movie file (an engine path of at most 260 characters).
    virtual HRESULT RenderFile(const char* enginePath) = 0;
};

class IMediaControl {
public:
    virtual ~IMediaControl() = default;
    virtual HRESULT Run() = 0;
    virtual HRESULT Stop() = 0;
};

class IMediaEventEx {
public:
    virtual ~IMediaEventEx() = default;
    // The next event (S_OK), or E_ABORT when none is waiting.
    virtual HRESULT GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2, long timeoutMs) = 0;
    virtual HRESULT FreeEventParams(long code, LONG_PTR param1, LONG_PTR param2) = 0;
    // Each event then posts message to the window (wParam 0, lParam instance); window 0 stops it.
    virtual HRESULT SetNotifyWindow(HWND window, UINT message, LONG_PTR instance) = 0;
};

class IVideoWindow {
public:
    virtual ~IVideoWindow() = default;
    virtual HRESULT put_Owner(HWND owner) = 0;
    virtual HRESULT put_WindowStyle(long style) = 0;
    virtual HRESULT put_AutoShow(long autoShow) = 0;
    // In the owner's client coordinates.
    virtual HRESULT SetWindowPosition(long left, long top, long width, long height) = 0;
    virtual HRESULT put_MessageDrain(HWND drain) = 0;
    virtual HRESULT put_Visible(long visible) = 0;
};

class IMediaSeeking {
public:
    virtual ~IMediaSeeking() = default;
    virtual HRESULT GetDuration(LONGLONG* duration) = 0;
    virtual HRESULT GetCurrentPosition(LONGLONG* position) = 0;
};

class CFilterGraph final : public IGraphBuilder,
                           public IMediaControl,
                           public IMediaEventEx,
                           public IVideoWindow,
                           public IMediaSeeking {
public:
    HRESULT RenderFile(const char* enginePath) override;
    HRESULT Run() override;
    HRESULT Stop() override;
    HRESULT GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2, long timeoutMs) override;
    HRESULT FreeEventParams(long code, LONG_PTR param1, LONG_PTR param2) override;
    HRESULT SetNotifyWindow(HWND window, UINT message, LONG_PTR instance) override;
    HRESULT put_Owner(HWND owner) override;
    HRESULT put_WindowStyle(long style) override;
    HRESULT put_AutoShow(long autoShow) override;
    HRESULT SetWindowPosition(long left, long top, long width, long height) override;
    HRESULT put_MessageDrain(HWND drain) override;
    HRESULT put_Visible(long visible) override;
    HRESULT GetDuration(LONGLONG* duration) override;
    HRESULT GetCurrentPosition(LONGLONG* position) override;

    HWND Owner() const { return m_hOwner; }
    HWND MessageDrain() const { return m_hDrain; }
    long WindowStyle() const { return m_nStyle; }
    bool Visible() const { return m_bVisible; }

private:
    void Queue(long code);

    CMoviePlayer m_player;
    bool m_bRendered = false;
    HWND m_hOwner = 0;
    HWND m_hDrain = 0;
    long m_nStyle = 0;
    bool m_bAutoShow = true;
    bool m_bVisible = false;
    HWND m_hNotify = 0;
    UINT m_nNotifyMessage = 0;
    LONG_PTR m_nNotifyInstance = 0;
    std::deque<long> m_events;
};

// A new graph (the filter graph's class object) as its builder interface.
HRESULT CreateFilterGraph(std::shared_ptr<IGraphBuilder>* graph);
// Another interface of the same graph, sharing it; E_NOINTERFACE for an object that is no graph.
template <class I, class From>
HRESULT QueryInterface(const std::shared_ptr<From>& from, std::shared_ptr<I>* out) {
    if (!out) return E_POINTER;
    out->reset();
    auto* graph = dynamic_cast<CFilterGraph*>(from.get());
    if (!graph) return E_NOINTERFACE;
    *out = std::shared_ptr<I>(from, static_cast<I*>(graph));
    return S_OK;
}
