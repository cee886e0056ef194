/*
 * Opens the default SDL playback device, whose audio thread then pulls sound from the shared mixer
 * until Close; after a loss, Close must come before Open, which does nothing while an id is held.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/audio/AudioMixer.h"

namespace {

void SDLCALL MixCallback(void*, Uint8* stream, int len) {
    // A stereo frame of 16-bit samples takes 4 bytes, so 4096 bytes ask for 1024 frames.
    TheAudioMixer().Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<size_t>(len) / 4);
}

}  // namespace

bool CSdlAudioDevice::Open() {
    if (m_id != 0) return true;
    // The ending signals are the program's own, as for the video (SDL would take SIGINT and SIGTERM).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kAudioOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = kAudioOutputChannels;
    want.samples = 1024;
    want.callback = MixCallback;
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (id == 0) {
        // Balances the SDL_InitSubSystem above, since SDL counts the uses of a subsystem.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_id = id;
    m_bSimulatedLoss = false;
    // SDL opens a device paused; this starts the callback.
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void CSdlAudioDevice::Close() {
    if (m_id == 0) return;
    SDL_CloseAudioDevice(m_id);
    m_id = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool CSdlAudioDevice::Lost() const {
    return m_id != 0 && (m_bSimulatedLoss || SDL_GetAudioDeviceStatus(m_id) == SDL_AUDIO_STOPPED);
}

void CSdlAudioDevice::SimulateLoss() {
    if (m_id == 0) return;
    // The id is kept, so IsOpen stays true while Lost reports the removal.
    SDL_PauseAudioDevice(m_id, 1);
    m_bSimulatedLoss = true;
}
