// What the text subsystem does not build yet: each records its name where it is traced and does
// nothing else.
#include "host/EngineConfig.h"
#include "host/StepTrace.h"
#include "platform/core/Paths.h"
#include "text/view/Backlog.h"
#include "text/view/Text.h"

void CreateFonts(CVornithView&) { TraceStep("CreateFonts"); }
void ReleaseText(CVornithView&) {}
void ContinueMessage(CVornithView&) { TraceStep("ContinueMessage"); }
void AdvanceWaitIconFrame(CVornithView&) {}
