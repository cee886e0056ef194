#include "host/TesselMain.h"

#include <cstdlib>
#include <cstring>

#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "platform/core/ErrorOutput.h"
#include "platform/core/FileSizeLimit.h"
#include "platform/core/ProgramFolder.h"
#include "platform/msg/EndRequest.h"
#include "platform/msg/EndingSignals.h"
#include "host/VornithApp.h"
#include "platform/ui/BackendFactory.h"
#include "platform/ui/WindowBackend.h"

namespace {

bool envIs(const char* name, const char* value) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, value) == 0;
}

// Each run starts from the state a fresh process has.
void ResetEngineGlobals(const CString& gameFolder) {
    g_nGameState = GS_RUN;
    g_bShutdown = FALSE;
    g_bFullScreen = FALSE;
    g_strExeDir = gameFolder;
    g_strScriptDir.Empty();
    g_strDataDir.Empty();
    g_strSoundDir.Empty();
    g_strSaveDir.Empty();
    g_nSceneCount = 0;
    g_bCdAudio = FALSE;
}

}  // namespace

TesselRunOptions RunOptionsFromEnvironment() {
    TesselRunOptions options;
    options.useSdl = BackendKindFromEnvironment() == BackendKind::Sdl;
    options.clock = envIs("TESSEL_CLOCK", "virtual") ? ClockKind::Virtual : ClockKind::Real;
    return options;
}

int TesselMain(int argc, char** argv, const TesselRunOptions& options) {
    // The backlog and the saves are written while the game runs: past a file-size limit they fail
    // as on a full disk (a box, the game goes on) instead of ending the game.
    FailWritesPastFileSizeLimit();
    // Standard error may be a pipe nobody reads any more: a box's text written there is lost,
    // and the game goes on.
    PassOverClosedPipes();
    // Ctrl-C, a kill or a closed terminal close the game as its close box does, in either backend.
    ResetProgramEndRequest();
    const CEndingSignals endingSignals;
    UseClock(options.clock);
    ResetEngineGlobals(GetGameFolder(argc, argv));
    const bool ownBackend = !options.useSdl && !GetWindowBackend();
    if (ownBackend) SetWindowBackend(CreateWindowBackend(BackendKind::Headless));
    int code = 0;
    {
        CVornithApp app(options.useSdl);
        app.m_onStarted = options.onStarted;
        code = app.Main(argc, argv);
    }
    if (ownBackend) SetWindowBackend(nullptr);
    ResetProgramEndRequest();
    return code;
}
