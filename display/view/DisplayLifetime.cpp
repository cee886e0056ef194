// The display's start-up steps that are not display modes, and its table entries (its commands
// come with the transitions and tints).
#include "display/WipeStep.h"
#include "display/view/Display.h"
#include "host/StepTrace.h"

void RegisterDisplay(CEngineRegistry&) {}

void BuildTileOrder(CVornithView&) {
    TraceStep("BuildTileOrder");
    ::BuildTileOrder();
}
