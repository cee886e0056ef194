#pragma once
// Test side of the output: what the memory sink pulled, and faults on demand.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Types.h"

// The memory sink keeps at most this many frames of its mix (the newest).
constexpr size_t kAudioCaptureFrames = size_t{1} << 20;

// Starts the memory sink's count at the clock's present time with nothing pulled and empties
// what it kept.
void RestartAudioCapture();
// Mixes up to the clock's time (a virtual timer tick and every buffer call do it too): since the
// restart, floor(22050 * elapsed ms / 1000) frames in all.
void PullAudioToNow();
std::uint64_t AudioFramesPulled();
// Interleaved left/right samples pulled since the last take (the newest kAudioCaptureFrames
// frames at most); what is taken is dropped.
std::vector<std::int16_t> TakeAudioCapture();

// The open sound device behaves as if it had been unplugged.
void SimulateAudioDeviceRemoval();
// The next n buffer Locks answer DSERR_BUFFERLOST.
void LoseNextAudioLocks(int n);

// The number of virtual mixers (MixerControls.h; 1 at start), each control back at its start
// value and every handle closed.
void SetVirtualMixerCount(UINT count);
// Mixer handles opened and not closed.
size_t OpenMixerHandles();
// The next n CAudioDevice::Create calls answer DSERR_NODRIVER.
void FailNextAudioDeviceCreations(int n);

// From now on the FFmpeg library of that base name ("libavcodec", "libswscale", ...) counts as
// missing: every reader that needs it behaves as on a system without it, whatever was loaded
// before. Null gives the libraries back.
void SimulateMissingFfmpegLibrary(const char* baseName);
