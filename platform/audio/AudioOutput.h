#pragma once
// The process's one sound output: 22050 Hz, 16-bit stereo, opened once. Every voice (the static
// buffers of DSound.h) is resampled and mixed into it in one callback. Two kinds exist: the sound
// device through SDL (the window backend's), and a memory sink without a device (the headless
// backend's) that mixes up to the clock's time whenever sound is asked about and before every
// tick of the virtual clock, so that playing status follows the clock exactly; it keeps the last
// part of the mix in bounded memory for tests (AudioTestHooks.h). A device that goes away while
// open falls back to the memory sink on the real clock, so that waits for a sound still end.
#include <cstddef>

constexpr int kAudioOutputRate = 22050;
constexpr int kAudioOutputChannels = 2;

enum class AudioOutputKind { Device, Memory };

// Who a voice belongs to. Releasing a device detaches only its owner's voices: CD audio and
// movie sound can go on while the engine's own sound is shut down.
enum class AudioOwner { Engine, CdAudio, Movie };
constexpr int kAudioOwnerCount = 3;

// Opens the output of that kind; Device is false when no sound device opens (nothing else
// changes then), Memory always succeeds. Asking for the kind that is open does nothing; the other
// kind replaces it and the voices carry on in the new one.
bool OpenAudioOutput(AudioOutputKind kind);
// Closes the output (voices stay and are mixed again once an output opens).
void CloseAudioOutput();
bool IsAudioOutputOpen();
// The kind that runs now (Memory also after a removed device fell back); Memory when closed.
AudioOutputKind CurrentAudioOutputKind();
