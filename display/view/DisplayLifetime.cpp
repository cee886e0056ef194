// The display's start-up steps that are built.
#include "display/WipeStep.h"
#include "display/view/Display.h"
#include "host/StepTrace.h"

void BuildTileOrder(CVornithView&) {
    TraceStep("BuildTileOrder");
    ::BuildTileOrder();
}
