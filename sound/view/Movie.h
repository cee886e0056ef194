#pragma once
// Movies: the movie command over the AVI player (g_aviPlayer), its end, and the second player on
// the filter graph, which no opcode reaches.
#include <memory>

#include "platform/core/Types.h"
#include "platform/msg/Messages.h"
#include "platform/video/FilterGraph.h"

class CScriptLine;
class CVornithView;
struct CEngineRegistry;

// The graph player's notification to the view.
constexpr UINT WM_GRAPHNOTIFY = WM_APP + 1;

// The graph player's interfaces, null while none plays, and its movie's length (100 ns units).
extern std::shared_ptr<IGraphBuilder> g_pGraph;
extern std::shared_ptr<IMediaControl> g_pMediaControl;
extern std::shared_ptr<IMediaEventEx> g_pMediaEvent;
extern std::shared_ptr<IVideoWindow> g_pVideoWindow;
extern std::shared_ptr<IMediaSeeking> g_pMediaSeeking;
extern LONGLONG g_llMovieDuration;

// Registers op 56.
void RegisterMovies(CEngineRegistry& registry);

// g_strDataDir + name + ".amd"; empty for a name that leaves the data folder (absolute, a drive,
// a ".." component), which then opens nothing.
CString MoviePath(const CString& name);

// Op 56: GS_MOVIE; the engine's sound stopped, its buffers and device released; the movie opened
// and started at (0, 0, 640, 480); slot 49 every second. It does not advance.
int CmdPlayMovie(CVornithView& v, const CScriptLine& line);
// EndMovie, then the script goes on with the next line. Slot 49 calls it once the player is
// closed, and the input routing on a click in GS_MOVIE.
void EndMovieAndResume(CVornithView& v);
// MM_MCINOTIFY: the AVI player's notification; 0.
LRESULT OnMciNotify(CVornithView& v, WPARAM wParam, LPARAM lParam);
// After a movie: when the primary surface reports itself lost, the display is rebuilt in a window.
void RebuildAfterLostPrimary(CVornithView& v);

// The graph player (A0 the movie name): GS_MOVIE, the movie shown one pixel beyond the client
// area on every side with the engine's sound kept, slot 41 every 100 ms. It does not advance.
int CmdPlayMovieGraph(CVornithView& v, const CScriptLine& line);
// WM_GRAPHNOTIFY: takes every waiting event; a completed movie is stopped. 0.
LRESULT OnGraphNotify(CVornithView& v);
// The graph movie's end: slot 41 stopped, the video window hidden, every interface released,
// GS_RUN, the lost-surface step, and the script goes on with the next line.
void StopMovie(CVornithView& v);
// Releases the graph player's interfaces that are held (the view's destructor).
void ReleaseMovieGraph();
