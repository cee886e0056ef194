// What the saves do not build yet: each records its name where it is traced.
#include "host/StepTrace.h"
#include "save/view/Save.h"

void RegisterSave(CEngineRegistry&) {}
void InitSystemSave(CVornithView&) { TraceStep("SystemSave"); }
