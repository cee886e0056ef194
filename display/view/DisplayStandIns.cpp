// What the display does not build yet: each records its name and does nothing else.
#include "display/view/Display.h"
#include "host/StepTrace.h"

void RegisterDisplay(CEngineRegistry&) {}
void InitDisplay(CVornithView&) { TraceStep("InitDisplay"); }
void ReleaseDisplay(CVornithView&) { TraceStep("ReleaseDisplay"); }
void PresentScreen(CVornithView&) { TraceStep("PresentScreen"); }
void PresentRect(CVornithView&, const RECT&) {}
void UpdateMessageWindowBack(CVornithView&) { TraceStep("UpdateMessageWindowBack"); }
void AnimateWaitIcon(CVornithView&) { TraceStep("AnimateWaitIcon"); }
BOOL IsPrimarySurfaceLost(CVornithView&) { return FALSE; }
void ToggleScreenMode(CVornithView&) { TraceStep("ToggleScreenMode"); }
