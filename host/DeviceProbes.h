#pragma once
// The start-up checks that the display, the sound device and the keyboard can be opened.
#include <functional>

enum class ProbeDevice { Video, Audio, Keyboard };

// Asks the platform layer whether the device can be opened. The keyboard is let go again; SDL's
// video stays initialised for the window that follows, and the sound output opened stays open as
// the one the engine plays through.
bool ProbeDeviceAvailable(ProbeDevice device);

// Tests: a hook that answers in place of the layer (true = available). Returns the one it
// replaces; an empty hook restores the layer's answer.
using DeviceProbeHook = std::function<bool(ProbeDevice)>;
DeviceProbeHook SetDeviceProbeHook(DeviceProbeHook hook);
