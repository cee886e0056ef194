#pragma once
// The sound subsystem's engine functions used by the host and the other subsystems.
#include "platform/core/Types.h"

class CVornithView;
struct CEngineRegistry;

// Registers the sound commands and the slots of the effect wait, the fades, the voice poll, the
// CD loop and the movie polls.
void RegisterSound(CEngineRegistry& registry);

// The view's construction: the sound folder's archives "03" (effects and music) and "02" (voices).
void OpenSoundArchives(CVornithView& v);
// Start-up: the sound device on the view's window at 22050 Hz.
void CreateSoundDevice(CVornithView& v);
// Start-up when "aecfg" asks for CD audio: the CD device and its volume controls.
void OpenCdAudio(CVornithView& v);
// The engine's release: every channel stopped and its buffer released.
void ReleaseSound(CVornithView& v);
// The engine's release when "aecfg" asks for CD audio.
void CloseCdAudio(CVornithView& v);
// Shutdown: the CD volume as it was before start-up.
void RestoreCdVolume(CVornithView& v);
// Shutdown while a movie plays.
void EndMovie(CVornithView& v);
// A click while a movie plays: the movie ends and the script goes on.
void EndMovieAndResume(CVornithView& v);

// Applies the settings, levels and fade to every channel's volume.
void UpdateVolumes(CVornithView& v);
BOOL IsMainSEPlaying(CVornithView& v);
BOOL IsVoicePlaying(CVornithView& v);
void CdStop(CVornithView& v);
// Reads the looping track's length, starts TMR_CD_LOOP with it and plays the track again.
void CdReplayTrack(CVornithView& v);
// Slot 41 (the movie-graph player) and slot 49 (the movie command's player).
void PollMovieGraph(CVornithView& v);
void PollMovie(CVornithView& v);
