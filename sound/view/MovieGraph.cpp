// The second movie player, on the filter graph: a command no opcode leads to, its timer job, its
// notification and its end.
#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "script/ScriptLine.h"
#include "script/view/RunLoop.h"
#include "sound/view/Movie.h"
#include "sound/view/Sound.h"

// Plays a movie through a filter graph whose interfaces are kept in these globals from the command
// until the end. CmdPlayMovieGraph fills them, starts the graph and leaves the script waiting on
// its line; then either the timer poll, when the position reaches the length, or a completion
// event calls StopMovie. That releases the interfaces and runs the script on. The poll and the
// notification both test their pointer first, so one that comes after the end does nothing.
std::shared_ptr<IGraphBuilder> g_pGraph;
std::shared_ptr<IMediaControl> g_pMediaControl;
std::shared_ptr<IMediaEventEx> g_pMediaEvent;
std::shared_ptr<IVideoWindow> g_pVideoWindow;
std::shared_ptr<IMediaSeeking> g_pMediaSeeking;
LONGLONG g_llMovieDuration = 0;

namespace {

constexpr UINT kGraphPollMs = 100;

}  // namespace

int CmdPlayMovieGraph(CVornithView& v, const CScriptLine& line) {
    // The graph comes first because the four other interfaces are queried from it.
    CreateFilterGraph(&g_pGraph);
    QueryInterface(g_pGraph, &g_pMediaControl);
    QueryInterface(g_pGraph, &g_pMediaEvent);
    QueryInterface(g_pGraph, &g_pVideoWindow);
    QueryInterface(g_pGraph, &g_pMediaSeeking);
    const CString path = MoviePath(line.m_astrArg[0]);
    g_nGameState = GS_MOVIE;
    g_pGraph->RenderFile(path);
    CWinApp* app = AfxGetApp();
    CFrameWnd* main = app ? app->m_pMainWnd : nullptr;
    // In full screen the main frame owns the video window, if there is one; otherwise the view
    // does.
    const HWND owner = g_bFullScreen && main ? main->GetSafeHwnd() : v.GetSafeHwnd();
    g_pVideoWindow->put_Owner(owner);
    g_pVideoWindow->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER);
    g_pVideoWindow->put_AutoShow(-1);
    // Starting at -1 with 642 x 482 leaves the 640 x 480 picture area inside a one-pixel edge,
    // which puts the WS_BORDER frame outside it.
    g_pVideoWindow->SetWindowPosition(-1, -1, 642, 482);
    g_pMediaControl->Run();
    // A graph that could not render has no length: the first poll ends it.
    g_llMovieDuration = 0;
    g_pMediaSeeking->GetDuration(&g_llMovieDuration);
    // Mouse and keyboard messages of the video window go to the view, which would not see them
    // otherwise.
    g_pVideoWindow->put_MessageDrain(v.GetSafeHwnd());
    StartTimer(v, TMR_GRAPH_POLL, kGraphPollMs);
    return 0;
}

void PollMovieGraph(CVornithView& v) {
    if (!g_pMediaSeeking) return;
    LONGLONG position = 0;
    g_pMediaSeeking->GetCurrentPosition(&position);
    // Both values are in 100 ns units, so a 10 second movie ends at 100000000. With a length of 0
    // the test holds at position 0 already.
    if (position >= g_llMovieDuration) StopMovie(v);
}

LRESULT OnGraphNotify(CVornithView& v) {
    if (!g_pMediaEvent) return 0;
    bool complete = false;
    long code = 0;
    LONG_PTR param1 = 0, param2 = 0;
    // The timeout of 0 makes GetEvent return at once when the queue is empty, which ends the loop.
    while (g_pMediaEvent->GetEvent(&code, &param1, &param2, 0) == S_OK) {
        // Each event's parameters must be freed after GetEvent; the code stays usable for the test
        // below.
        g_pMediaEvent->FreeEventParams(code, param1, param2);
        if (code == EC_COMPLETE) complete = true;
    }
    // StopMovie waits until the queue is empty because it resets g_pMediaEvent, which the loop is
    // still calling.
    if (complete) StopMovie(v);
    return 0;
}

void ReleaseMovieGraph() {
    // Resetting an empty pointer does nothing, so this may run when no movie was started or after
    // StopMovie.
    g_pVideoWindow.reset();
    g_pMediaControl.reset();
    g_pMediaEvent.reset();
    g_pGraph.reset();
    g_pMediaSeeking.reset();
}

void StopMovie(CVornithView& v) {
    // Stopped first, so that no further poll is due while the movie is taken down.
    StopTimer(v, TMR_GRAPH_POLL);
    if (g_pMediaEvent) g_pMediaEvent->SetNotifyWindow(0, WM_GRAPHNOTIFY, 0);
    if (g_pVideoWindow) {
        g_pVideoWindow->put_Visible(0);
        // The window is hidden and its messages detached from the view while the interface is
        // still held.
        g_pVideoWindow->put_MessageDrain(0);
    }
    ReleaseMovieGraph();
    g_nGameState = GS_RUN;
    RebuildAfterLostPrimary(v);
    // Steps past the movie line, which the command left current; RunScript comes last, when the
    // state is GS_RUN and the interfaces are gone.
    NextLine(v);
    RunScript(v);
}
