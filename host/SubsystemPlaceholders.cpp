// Call sites of steps that belong to subsystems not built yet. Each definition here moves to its
// subsystem's folder when that subsystem is built (and is deleted from this file); until then it
// records its name so that the order of the steps can be checked, and does nothing else.
#include "host/StepTrace.h"
#include "host/VornithView.h"

// ---- Input routing ----
void CVornithView::ContinueMessage() { TraceStep("ContinueMessage"); }

// ---- Display ----
void CVornithView::PresentRect(const RECT&) {}
void CVornithView::AnimateWaitIcon() { TraceStep("AnimateWaitIcon"); }

// ---- Scenes and animation ----
int CVornithView::StepDrawSceneAnim(int, RECT*, int) { return kAnimEnded; }
int CVornithView::DrawSceneAnimFirstFrameTime(int) { return -1; }
void CVornithView::RewindDrawSceneAnims() {}
void CVornithView::StepTalkAnim() {}
BOOL CVornithView::RewindTalkAnim() { return FALSE; }
void CVornithView::AdvanceWaitIconFrame() {}

// ---- Sound and movies ----
void CVornithView::UpdateVolumes() { TraceStep("UpdateVolumes"); }
BOOL CVornithView::IsMainSEPlaying() { return FALSE; }
BOOL CVornithView::IsVoicePlaying() { return FALSE; }
void CVornithView::CdStop() { TraceStep("CdStop"); }
void CVornithView::CdReplayTrack() {}
void CVornithView::PollMovieGraph() {}
void CVornithView::PollMovie() {}

// ---- Town map ----
void CVornithView::MapScreenStep() {}
BOOL CVornithView::IsMapAnimPlaying() { return FALSE; }
BOOL CVornithView::AdvanceMapAnim() { return TRUE; }
void CVornithView::StopMapAnim() {}
void CVornithView::MapRedraw(int) {}
