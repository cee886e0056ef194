// The movie command and its end.
#include "sound/view/Movie.h"

#include "display/view/Display.h"
#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/EngineRegistry.h"
#include "host/StepTrace.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "platform/core/Paths.h"
#include "platform/msg/MessageBox.h"
#include "script/Opcodes.h"
#include "script/ScriptLine.h"
#include "script/view/RunLoop.h"
#include "sound/AviPlayer.h"
#include "sound/SoundMessages.h"
#include "sound/view/Sound.h"

namespace {

// The end of a movie is noticed by polling, so the script may resume up to about a second after
// the player closes.
constexpr UINT kMoviePollMs = 1000;

}  // namespace

CString MoviePath(const CString& name) {
    // The name comes from the script, so it is checked before it is joined to the data folder.
    if (!StaysInsideFolder(name)) return CString();
    return g_strDataDir + name + ".amd";
}

int CmdPlayMovie(CVornithView& v, const CScriptLine& line) {
    const CString path = MoviePath(line.m_astrArg[0]);
    g_nGameState = GS_MOVIE;
    // The channels' buffers are released before the device they belong to; EndMovie makes the
    // device again but does not refill the channels.
    ReleaseSound(v);
    v.m_sound.m_device.Release();
    g_aviPlayer.Open(v.GetSafeHwnd(), path);
    g_aviPlayer.Play(0, 0, 640, 480);
    StartTimer(v, TMR_MOVIE_POLL, kMoviePollMs);
    // Returning without Advance leaves the script on this line until EndMovieAndResume steps past
    // it.
    return 0;
}

void PollMovie(CVornithView& v) {
    // A player that is not open at the first tick ends the movie there, so the script does not
    // hang on it.
    if (!g_aviPlayer.m_bOpen) EndMovieAndResume(v);
}

void RebuildAfterLostPrimary(CVornithView& v) {
    const SurfacePtr& primary = v.m_display.m_pPrimary;
    if (!primary || primary->IsLost() != DDERR_SURFACELOST) return;
    // Setting the flag first makes the toggle go from full screen to a window, whichever mode was
    // in use before.
    g_bFullScreen = TRUE;
    ToggleScreenMode(v);
}

void EndMovie(CVornithView& v) {
    TraceStep("EndMovie");
    // The poll stops before the player closes, as a tick that finds it closed would end the movie
    // a second time.
    StopTimer(v, TMR_MOVIE_POLL);
    g_aviPlayer.Close();
    g_nGameState = GS_RUN;
    RebuildAfterLostPrimary(v);
    // A failure is reported and the engine goes on without a sound device; the scene is still
    // presented below.
    if (!v.m_sound.m_device.Create(v.GetSafeHwnd(), kSoundDeviceRate)) AfxMessageBox(kMsgDirectSoundRecreateFailed, MB_OK);
    // The movie drew over the view: the scene goes back up at once, not at the next change (an
    // animation frame would otherwise land on the movie's last picture).
    v.m_display.m_nDirtyMode = 0;
    PresentScreen(v);
}

void EndMovieAndResume(CVornithView& v) {
    TraceStep("EndMovieAndResume");
    EndMovie(v);
    // CmdPlayMovie did not advance, so without this step RunScript would run the movie line again.
    NextLine(v);
    RunScript(v);
}

LRESULT OnMciNotify(CVornithView& v, WPARAM wParam, LPARAM lParam) {
    return g_aviPlayer.OnNotify(v.GetSafeHwnd(), wParam, lParam);
}

void RegisterMovies(CEngineRegistry& registry) { registry.commands.Set(OP_MOVIE, CmdPlayMovie); }
