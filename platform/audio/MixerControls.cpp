/*
 * Keeps a table of virtual mixers in memory and answers line, control and volume requests from it.
 * A caller opens a handle, finds the disc line and its control, then reads or writes the value by
 * control id. The public functions hold one mutex while they use the table. Setting the first
 * mixer's value also passes it on to the audio mixer as a gain.
 */
#include "platform/audio/MixerControls.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioTestHooks.h"

namespace {

constexpr DWORD kStartValue = 65535;
constexpr DWORD kMaxValue = 65535;
// Line ids of every mixer: the destination, then its two sources.
constexpr DWORD kSpeakersLine = 0x00000000;
constexpr DWORD kWaveLine = 0x00000001;
constexpr DWORD kCdLine = 0x00000002;
constexpr DWORD kCdVolumeControl = 1;

struct VirtualMixers {
    std::mutex mutex;
    // One value per mixer, indexed by device number; the vector's size is also the number of
    // mixers.
    std::vector<DWORD> cdVolume = std::vector<DWORD>(1, kStartValue);
    std::map<HMIXER, UINT> open;  // handle -> mixer
    // Counts on when the mixers are replaced, so a stale handle does not match a new one. Starting
    // above 0 keeps clear of the value for no mixer.
    HMIXER next = 0x100;

    // Needs the lock: the first mixer's value becomes the CD audio's gain.
    void ApplyGain() {
        const DWORD v = cdVolume.empty() ? kStartValue : cdVolume[0];
        // Maps 0 to 65535 linearly onto 0 to 32768, rounding down: 65535 gives 32768 and 32767
        // gives 16383.
        TheAudioMixer().SetOwnerGain(AudioOwner::CdAudio, static_cast<int>(std::uint64_t{v} * 32768 / kMaxValue));
    }
};

VirtualMixers& Mixers() {
    static VirtualMixers mixers;
    return mixers;
}

void CopyName(char* dst, size_t size, const char* name) {
    // strncpy writes no terminator when the name fills the space, so the last byte is set by hand;
    // size must be at least 1.
    std::strncpy(dst, name, size - 1);
    dst[size - 1] = 0;
}

// Describes the line with this id; an unknown id returns false and leaves line untouched. It needs
// no lock, since the lines are the same for every mixer.
bool FillLine(DWORD id, MIXERLINE* line) {
    switch (id) {
        case kSpeakersLine:
            line->dwDestination = 0;
            line->dwSource = 0;
            line->fdwLine = MIXERLINE_LINEF_ACTIVE;
            line->dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
            line->cConnections = 2;
            line->cControls = 0;
            CopyName(line->szName, sizeof line->szName, "Speakers");
            break;
        case kWaveLine:
        case kCdLine:
            line->dwDestination = 0;
            line->dwSource = id - 1;
            line->fdwLine = MIXERLINE_LINEF_ACTIVE | MIXERLINE_LINEF_SOURCE;
            line->dwComponentType = id == kCdLine ? MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC : MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
            line->cConnections = 0;
            line->cControls = id == kCdLine ? 1 : 0;
            CopyName(line->szName, sizeof line->szName, id == kCdLine ? "CD Audio" : "Wave");
            break;
        default: return false;
    }
    line->dwLineID = id;
    line->cChannels = 2;
    return true;
}

// The mixer of an open handle, or -1. Needs the lock.
int MixerOf(HMIXER h) {
    auto& m = Mixers();
    auto it = m.open.find(h);
    return it == m.open.end() ? -1 : static_cast<int>(it->second);
}

// Checks the block's shape before the value behind paDetails is read or written.
bool DetailsUsable(const MIXERCONTROLDETAILS* d) {
    return d && d->cbStruct == kMixerControlDetailsSize && d->cChannels == 1 && d->cMultipleItems == 0 &&
           d->cbDetails == sizeof(MIXERCONTROLDETAILS_UNSIGNED) && d->paDetails;
}

}  // namespace

UINT mixerGetNumDevs() {
    std::lock_guard lock(Mixers().mutex);
    return static_cast<UINT>(Mixers().cdVolume.size());
}

MMRESULT mixerOpen(HMIXER* mixer, UINT deviceId, DWORD flags) {
    if (!mixer) return MMSYSERR_INVALPARAM;
    if (flags != MIXER_OBJECTF_MIXER) return MMSYSERR_INVALFLAG;
    auto& m = Mixers();
    std::lock_guard lock(m.mutex);
    // This bound keeps the stored device number a valid index into cdVolume, which later calls use
    // without checking again.
    if (deviceId >= m.cdVolume.size()) return MMSYSERR_BADDEVICEID;
    *mixer = m.next++;
    m.open[*mixer] = deviceId;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerClose(HMIXER mixer) {
    std::lock_guard lock(Mixers().mutex);
    // Closing removes just the handle, and the volume set through it stays. A second close finds
    // nothing and is refused.
    return Mixers().open.erase(mixer) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
}

MMRESULT mixerGetDevCaps(UINT deviceId, MIXERCAPS* caps) {
    if (!caps) return MMSYSERR_INVALPARAM;
    std::lock_guard lock(Mixers().mutex);
    if (deviceId >= Mixers().cdVolume.size()) return MMSYSERR_BADDEVICEID;
    CopyName(caps->szPname, sizeof caps->szPname, "Tessel Mixer");
    caps->cDestinations = 1;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineInfo(HMIXER mixer, MIXERLINE* line, DWORD flags) {
    if (!line) return MMSYSERR_INVALPARAM;
    std::lock_guard lock(Mixers().mutex);
    if (MixerOf(mixer) < 0) return MMSYSERR_INVALHANDLE;
    DWORD id = 0;
    switch (flags) {
        case MIXER_GETLINEINFOF_DESTINATION:
            if (line->dwDestination != 0) return MIXERR_INVALLINE;
            id = kSpeakersLine;
            break;
        case MIXER_GETLINEINFOF_SOURCE:
            if (line->dwDestination != 0 || line->dwSource > 1) return MIXERR_INVALLINE;
            id = line->dwSource + 1;
            break;
        case MIXER_GETLINEINFOF_LINEID: id = line->dwLineID; break;
        default: return MMSYSERR_INVALFLAG;
    }
    return FillLine(id, line) ? MMSYSERR_NOERROR : MIXERR_INVALLINE;
}

MMRESULT mixerGetLineControls(HMIXER mixer, MIXERLINECONTROLS* controls, DWORD flags) {
    if (!controls) return MMSYSERR_INVALPARAM;
    if (flags != MIXER_GETLINECONTROLSF_ALL) return MMSYSERR_INVALFLAG;
    std::lock_guard lock(Mixers().mutex);
    if (MixerOf(mixer) < 0) return MMSYSERR_INVALHANDLE;
    MIXERLINE line;
    if (!FillLine(controls->dwLineID, &line)) return MIXERR_INVALLINE;
    // The caller has to know the count beforehand, for instance from mixerGetLineInfo: 1 for the
    // disc line and 0 for the others, which need no array.
    if (controls->cControls != line.cControls || (line.cControls > 0 && !controls->pamxctrl)) return MMSYSERR_INVALPARAM;
    if (line.cControls == 0) return MMSYSERR_NOERROR;
    MIXERCONTROL& c = controls->pamxctrl[0];
    // Clearing first gives the fields not set below their defaults, such as a minimum of 0,
    // whatever the caller's array held.
    c = MIXERCONTROL{};
    c.dwControlID = kCdVolumeControl;
    c.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    c.dwMaximum = kMaxValue;
    CopyName(c.szName, sizeof c.szName, "CD Volume");
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetControlDetails(HMIXER mixer, MIXERCONTROLDETAILS* details, DWORD flags) {
    if (flags != MIXER_GETCONTROLDETAILSF_VALUE) return MMSYSERR_INVALFLAG;
    if (!DetailsUsable(details)) return MMSYSERR_INVALPARAM;
    std::lock_guard lock(Mixers().mutex);
    const int id = MixerOf(mixer);
    if (id < 0) return MMSYSERR_INVALHANDLE;
    if (details->dwControlID != kCdVolumeControl) return MIXERR_INVALCONTROL;
    details->paDetails->dwValue = Mixers().cdVolume[static_cast<size_t>(id)];
    return MMSYSERR_NOERROR;
}

MMRESULT mixerSetControlDetails(HMIXER mixer, const MIXERCONTROLDETAILS* details, DWORD flags) {
    if (flags != MIXER_SETCONTROLDETAILSF_VALUE) return MMSYSERR_INVALFLAG;
    if (!DetailsUsable(details)) return MMSYSERR_INVALPARAM;
    auto& m = Mixers();
    std::lock_guard lock(m.mutex);
    const int id = MixerOf(mixer);
    if (id < 0) return MMSYSERR_INVALHANDLE;
    if (details->dwControlID != kCdVolumeControl) return MIXERR_INVALCONTROL;
    // A value too high is refused, not clamped, so the stored value stays within kMaxValue and the
    // gain does not pass unity.
    if (details->paDetails->dwValue > kMaxValue) return MMSYSERR_INVALPARAM;
    m.cdVolume[static_cast<size_t>(id)] = details->paDetails->dwValue;
    // The other mixers keep their value for reading back but do not affect the sound.
    if (id == 0) m.ApplyGain();
    return MMSYSERR_NOERROR;
}

// Starts over with count mixers at full volume. Open handles must go too, since their device
// numbers could lie past the new end. With a count of 0 the gain returns to unity and mixerOpen
// refuses every device.
void SetVirtualMixerCount(UINT count) {
    auto& m = Mixers();
    std::lock_guard lock(m.mutex);
    m.cdVolume.assign(count, kStartValue);
    m.open.clear();
    m.ApplyGain();
}

size_t OpenMixerHandles() {
    std::lock_guard lock(Mixers().mutex);
    return Mixers().open.size();
}
