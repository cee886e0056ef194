// What the sound subsystem does not build yet (CD audio and movies): each records its name where
// it is traced and does nothing else.
#include "host/StepTrace.h"
#include "sound/view/Sound.h"

void OpenCdAudio(CVornithView&) { TraceStep("OpenCdAudio"); }
void CloseCdAudio(CVornithView&) { TraceStep("CloseCdAudio"); }
void RestoreCdVolume(CVornithView&) { TraceStep("RestoreCdVolume"); }
void EndMovie(CVornithView&) { TraceStep("EndMovie"); }
void EndMovieAndResume(CVornithView&) { TraceStep("EndMovieAndResume"); }
void CdStop(CVornithView&) { TraceStep("CdStop"); }
void CdReplayTrack(CVornithView&) {}
void PollMovieGraph(CVornithView&) {}
void PollMovie(CVornithView&) {}
