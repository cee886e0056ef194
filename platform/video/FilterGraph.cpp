/*
 * Implements the filter-graph interfaces over a single movie player. RenderFile has to succeed
 * first: until then Run and the two time queries return E_FAIL. When the player reports the end of
 * the movie, an event is queued and the notify window gets a message, upon which the receiver
 * fetches the event with GetEvent.
 */
#include "platform/video/FilterGraph.h"

#include <cstring>

#include "platform/core/Paths.h"

namespace {

// Times go out in units of 100 ns, so 1500 ms is reported as 15,000,000.
constexpr LONGLONG kUnitsPerMs = 10000;

}  // namespace

HRESULT CreateFilterGraph(std::shared_ptr<IGraphBuilder>* graph) {
    if (!graph) return E_POINTER;
    *graph = std::make_shared<CFilterGraph>();
    return S_OK;
}

HRESULT CFilterGraph::RenderFile(const char* enginePath) {
    if (!enginePath) return E_POINTER;
    // The longest path that passes has 259 characters; a longer one gives the same error as a
    // missing file.
    if (std::strlen(enginePath) >= kMaxGraphPath || !FileExists(enginePath)) return VFW_E_NOT_FOUND;
    // A failed open also clears the flag, so a graph that rendered an earlier file no longer runs.
    m_bRendered = m_player.Open(ToNativePath(enginePath));
    return m_bRendered ? S_OK : VFW_E_CANNOT_RENDER;
}

HRESULT CFilterGraph::Run() {
    if (!m_bRendered) return E_FAIL;
    if (m_player.IsPlaying()) return S_OK;
    // With auto-show on, Run overrides an earlier put_Visible(0).
    if (m_bAutoShow) m_bVisible = true;
    m_player.SetVisible(m_bVisible);
    // The callback ignores its argument, so whichever way the player says it ended, the event is
    // EC_COMPLETE.
    return m_player.Play(m_hOwner, [this](bool) { Queue(EC_COMPLETE); }) ? S_OK : E_FAIL;
}

HRESULT CFilterGraph::Stop() {
    m_player.Stop();
    return S_OK;
}

void CFilterGraph::Queue(long code) {
    // The event is queued before the message is posted, so the window finds it when the message
    // arrives.
    m_events.push_back(code);
    if (m_hNotify) PostMessage(m_hNotify, m_nNotifyMessage, 0, m_nNotifyInstance);
}

HRESULT CFilterGraph::GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2, long) {
    if (!code || !param1 || !param2) return E_POINTER;
    if (m_events.empty()) return E_ABORT;
    *code = m_events.front();
    *param1 = *param2 = 0;
    m_events.pop_front();
    return S_OK;
}

// GetEvent sets both parameters to zero, so there is nothing to free.
HRESULT CFilterGraph::FreeEventParams(long, LONG_PTR, LONG_PTR) { return S_OK; }

HRESULT CFilterGraph::SetNotifyWindow(HWND window, UINT message, LONG_PTR instance) {
    m_hNotify = window;
    m_nNotifyMessage = message;
    m_nNotifyInstance = instance;
    return S_OK;
}

HRESULT CFilterGraph::put_Owner(HWND owner) {
    m_hOwner = owner;
    return S_OK;
}

HRESULT CFilterGraph::put_WindowStyle(long style) {
    // The style is only stored for WindowStyle; the player is not told.
    m_nStyle = style;
    return S_OK;
}

HRESULT CFilterGraph::put_AutoShow(long autoShow) {
    m_bAutoShow = autoShow != 0;
    return S_OK;
}

HRESULT CFilterGraph::SetWindowPosition(long left, long top, long width, long height) {
    if (width <= 0 || height <= 0) return E_FAIL;
    // RECT holds edges, not sizes: left 10 with width 320 gives right 330.
    m_player.SetDestination(RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + width),
                                 static_cast<LONG>(top + height)});
    return S_OK;
}

HRESULT CFilterGraph::put_MessageDrain(HWND drain) {
    m_hDrain = drain;
    return S_OK;
}

HRESULT CFilterGraph::put_Visible(long visible) {
    m_bVisible = visible != 0;
    m_player.SetVisible(m_bVisible);
    return S_OK;
}

HRESULT CFilterGraph::GetDuration(LONGLONG* duration) {
    if (!duration) return E_POINTER;
    if (!m_bRendered) return E_FAIL;
    *duration = static_cast<LONGLONG>(m_player.DurationMs() * kUnitsPerMs);
    return S_OK;
}

HRESULT CFilterGraph::GetCurrentPosition(LONGLONG* position) {
    if (!position) return E_POINTER;
    if (!m_bRendered) return E_FAIL;
    *position = static_cast<LONGLONG>(m_player.PositionMs() * kUnitsPerMs);
    return S_OK;
}
