// What the text subsystem does not build yet: each records its name where it is traced and does
// nothing else.
#include "display/view/MessageWindow.h"
#include "host/EngineConfig.h"
#include "host/StepTrace.h"
#include "platform/core/Paths.h"
#include "scene/PortraitBoard.h"
#include "text/view/Backlog.h"
#include "text/view/Text.h"

// The small font and the message font are made; the bold fonts come with the text commands.
void CreateFonts(CVornithView& v) {
    TraceStep("CreateFonts");
    CreateSmallFont();
    CreateMessageFont(v);
}
void ReleaseText(CVornithView&) { DeleteSmallFont(); }
void ContinueMessage(CVornithView&) { TraceStep("ContinueMessage"); }
void DrawChoices(CVornithView&) {}
const CDibImage* GetClickMapImage(CVornithView&) { return nullptr; }
