#pragma once
// The sound subsystem's engine functions used by the host and the other subsystems.
#include "platform/core/Types.h"

class CVornithView;
struct CEngineRegistry;

// The rate the engine's sound device is made at.
constexpr int kSoundDeviceRate = 22050;

// Registers the sound commands and the slots of the effect wait, the fades, the voice poll, the
// CD loop and the movie polls.
void RegisterSound(CEngineRegistry& registry);

// The view's construction: the sound folder's archives "03" (effects and music) and "02" (voices).
void OpenSoundArchives(CVornithView& v);
// Start-up: the sound device on the view's window at 22050 Hz.
void CreateSoundDevice(CVornithView& v);
// The device object and its primary buffer released (a restart, before start-up makes them again).
void ReleaseSoundDevice(CVornithView& v);
// Start-up when "aecfg" asks for CD audio: the CD device (the disc is the game folder's "cd"
// folder), the CD flags cleared, the volume controls found and the volumes applied.
void OpenCdAudio(CVornithView& v);
// The engine's release: every channel stopped and its buffer released.
void ReleaseSound(CVornithView& v);
// The engine's release when "aecfg" asks for CD audio.
void CloseCdAudio(CVornithView& v);
// Shutdown: the CD volume as it was before start-up.
void RestoreCdVolume(CVornithView& v);
// Leaves the movie state: slot 49 stopped, the player closed, GS_RUN, the display rebuilt when
// its surfaces were lost, and the engine's sound device made again ("DirectSoundの初期化に
// 失敗しました。" when it cannot be). The channels stay empty. Also the shutdown's end of a movie.
void EndMovie(CVornithView& v);
// A click while a movie plays: the movie ends and the script goes on.
void EndMovieAndResume(CVornithView& v);

// Applies the settings, levels and fade to every channel's volume.
void UpdateVolumes(CVornithView& v);
BOOL IsMainSEPlaying(CVornithView& v);
BOOL IsVoicePlaying(CVornithView& v);
// Stops the CD (MCI_STOP with MCI_WAIT); a failure is not reported.
void CdStop(CVornithView& v);
// Reads the looping track's length, starts TMR_CD_LOOP with it and plays the track again.
void CdReplayTrack(CVornithView& v);
// Slot 41 (the movie-graph player) and slot 49 (the movie command's player).
void PollMovieGraph(CVornithView& v);
void PollMovie(CVornithView& v);
