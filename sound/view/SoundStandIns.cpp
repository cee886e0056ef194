// What the sound subsystem does not build yet: each records its name where it is traced and does
// nothing else.
#include "host/StepTrace.h"
#include "sound/view/Sound.h"

void OpenSoundArchives(CVornithView&) {}
void CreateSoundDevice(CVornithView&) { TraceStep("CreateSoundDevice"); }
void OpenCdAudio(CVornithView&) { TraceStep("OpenCdAudio"); }
void ReleaseSound(CVornithView&) {}
void CloseCdAudio(CVornithView&) { TraceStep("CloseCdAudio"); }
void RestoreCdVolume(CVornithView&) { TraceStep("RestoreCdVolume"); }
void EndMovie(CVornithView&) { TraceStep("EndMovie"); }
void UpdateVolumes(CVornithView&) { TraceStep("UpdateVolumes"); }
BOOL IsMainSEPlaying(CVornithView&) { return FALSE; }
BOOL IsVoicePlaying(CVornithView&) { return FALSE; }
void CdStop(CVornithView&) { TraceStep("CdStop"); }
void CdReplayTrack(CVornithView&) {}
void PollMovieGraph(CVornithView&) {}
void PollMovie(CVornithView&) {}
