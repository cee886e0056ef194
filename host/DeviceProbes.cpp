#include "host/DeviceProbes.h"

#include "platform/audio/AudioOutput.h"
#include "platform/ui/BackendFactory.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/WindowBackend.h"

namespace {

DeviceProbeHook& hookSlot() {
    static DeviceProbeHook hook;
    return hook;
}

}  // namespace

bool ProbeDeviceAvailable(ProbeDevice device) {
    if (auto& hook = hookSlot()) return hook(device);
    switch (device) {
        case ProbeDevice::Video:
            // A backend chosen up front (headless) always has its display.
            if (GetWindowBackend() != nullptr) return true;
            return DisplayAvailable(BackendKind::Sdl);
        case ProbeDevice::Audio: {
            // The window backend exists by now (the application installs it once the video check
            // has passed) and says where the sound goes; the output opened here is the one the
            // engine plays through.
            IWindowBackend* backend = GetWindowBackend();
            return backend != nullptr &&
                   OpenAudioOutput(backend->PlaysSoundOnDevice() ? AudioOutputKind::Device : AudioOutputKind::Memory);
        }
        case ProbeDevice::Keyboard: {
            CKeyboardDevice keyboard;
            const bool ok = keyboard.Acquire() != FALSE;
            keyboard.Unacquire();
            return ok;
        }
    }
    return false;
}

DeviceProbeHook SetDeviceProbeHook(DeviceProbeHook hook) {
    DeviceProbeHook old = std::move(hookSlot());
    hookSlot() = std::move(hook);
    return old;
}
