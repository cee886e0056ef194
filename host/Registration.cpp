// The engine's tables, filled once by every subsystem: one line per subsystem.
#include "display/view/Display.h"
#include "host/EngineRegistry.h"
#include "host/StepTrace.h"
#include "host/TimerTable.h"
#include "save/view/Save.h"
#include "scene/view/SceneLifetime.h"
#include "script/view/RunLoop.h"
#include "script/view/ScriptCommands.h"
#include "sound/view/Sound.h"
#include "text/view/Text.h"
#include "townmap/view/TownMap.h"

namespace {

// Slot 40: the start-up load, on the first tick after the display is ready.
void StartupJob(CVornithView& v, int) {
    StopTimer(v, TMR_STARTUP);
    TraceStep("StartupLoad");
    LoadScripts(v);
}

void RegisterHost(CEngineRegistry& registry) { registry.jobs.Set(TMR_STARTUP, StartupJob); }

CEngineRegistry BuildRegistry() {
    CEngineRegistry registry;
    RegisterHost(registry);
    RegisterScript(registry);
    RegisterDisplay(registry);
    RegisterScene(registry);
    RegisterText(registry);
    RegisterSound(registry);
    RegisterSave(registry);
    RegisterTownMap(registry);
    return registry;
}

}  // namespace

const CEngineRegistry& EngineRegistry() {
    static const CEngineRegistry registry = BuildRegistry();
    return registry;
}
