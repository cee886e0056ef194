/*
 * Finds the CD volume controls of the system's mixers and scales them with the music volume.
 * FindCDVolumeControls fills parallel tables that share one index, with g_nCdMixerCount as the
 * number of entries in use. ApplyCDVolume and RestoreCDVolume walk those entries, so before a
 * search they do nothing. No mixer stays open between calls: each entry keeps its mixer id, and
 * SetControl opens that mixer anew.
 */
#include "sound/CdVolume.h"

#include <algorithm>
#include <vector>

int g_nCdMixerCount = 0;
UINT g_cdMixerId[kMaxCdMixers] = {};
MIXERCONTROLDETAILS g_cdMixerDetails[kMaxCdMixers] = {};
DWORD g_cdMixerValue[kMaxCdMixers] = {};
DWORD g_cdMixerStartValue[kMaxCdMixers] = {};

namespace {

// The single-precision 0.2 of the original arithmetic, widened.
constexpr double kFifth = 0.2f;

// The vol_bgm setting as the volume arithmetic reads it: unsigned, above 5 counting as 5.
double Setting(int setting) { return static_cast<double>(std::min<DWORD>(static_cast<DWORD>(setting), 5)); }

// Stores the first volume control of the line; false when the table is full.
bool StoreLineVolume(HMIXER mixer, UINT id, const MIXERLINE& line, int setting) {
    // True means that the search goes on, so a line without controls or with unreadable ones is
    // merely passed over.
    if (line.cControls == 0) return true;
    std::vector<MIXERCONTROL> controls(line.cControls);
    MIXERLINECONTROLS lc;
    lc.dwLineID = line.dwLineID;
    lc.cControls = line.cControls;
    lc.pamxctrl = controls.data();
    if (mixerGetLineControls(mixer, &lc, MIXER_GETLINECONTROLSF_ALL) != MMSYSERR_NOERROR) return true;
    for (const MIXERCONTROL& c : controls) {
        if (c.dwControlType != MIXERCONTROL_CONTROLTYPE_VOLUME) continue;
        // The slot exists because the search stops as soon as the table is full.
        const int n = g_nCdMixerCount;
        MIXERCONTROLDETAILS& d = g_cdMixerDetails[n];
        d = MIXERCONTROLDETAILS{};
        d.dwControlID = c.dwControlID;
        d.cChannels = 1;
        d.cMultipleItems = c.cMultipleItems;
        d.cbDetails = sizeof(MIXERCONTROLDETAILS_UNSIGNED);
        MIXERCONTROLDETAILS_UNSIGNED value;
        d.paDetails = &value;
        // The count rises only after a successful read, so a control that cannot be read leaves
        // its slot to the next one.
        if (mixerGetControlDetails(mixer, &d, MIXER_GETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR) {
            g_cdMixerId[n] = id;
            g_cdMixerStartValue[n] = value.dwValue;
            // With setting 3 and a start value of 65535 the reference is 39321. The
            // single-precision factor lies slightly above 0.2, so the truncation does not lose a
            // unit here.
            g_cdMixerValue[n] = static_cast<DWORD>(Setting(setting) * kFifth * value.dwValue);
            ++g_nCdMixerCount;
        }
        // The pointer leads to a local variable and must not stay in the table; SetControl
        // supplies its own.
        d.paDetails = nullptr;
        break;
    }
    return g_nCdMixerCount < kMaxCdMixers;
}

// Every compact-disc source of the mixer; false once the table is full.
bool SearchMixer(HMIXER mixer, UINT id, int setting) {
    MIXERCAPS caps;
    // A mixer, destination or source that cannot be queried is skipped without ending the search.
    if (mixerGetDevCaps(id, &caps) != MMSYSERR_NOERROR) return true;
    for (DWORD dest = 0; dest < caps.cDestinations; ++dest) {
        MIXERLINE line;
        line.dwDestination = dest;
        if (mixerGetLineInfo(mixer, &line, MIXER_GETLINEINFOF_DESTINATION) != MMSYSERR_NOERROR) continue;
        const DWORD sources = line.cConnections;
        for (DWORD src = 0; src < sources; ++src) {
            MIXERLINE source;
            source.dwDestination = dest;
            source.dwSource = src;
            if (mixerGetLineInfo(mixer, &source, MIXER_GETLINEINFOF_SOURCE) != MMSYSERR_NOERROR) continue;
            if (!(source.fdwLine & MIXERLINE_LINEF_SOURCE) ||
                source.dwComponentType != MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC)
                continue;
            MIXERLINE byId;
            byId.dwLineID = source.dwLineID;
            if (mixerGetLineInfo(mixer, &byId, MIXER_GETLINEINFOF_LINEID) != MMSYSERR_NOERROR) continue;
            if (!StoreLineVolume(mixer, id, byId, setting)) return false;
        }
    }
    return true;
}

// Sets control n of the table to value through a copy of its details block.
void SetControl(int n, DWORD value) {
    HMIXER mixer = 0;
    // A mixer that no longer opens leaves its control as it is, and the caller goes on with the
    // next.
    if (mixerOpen(&mixer, g_cdMixerId[n], MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR) return;
    MIXERCONTROLDETAILS d = g_cdMixerDetails[n];
    MIXERCONTROLDETAILS_UNSIGNED v{value};
    d.paDetails = &v;
    mixerSetControlDetails(mixer, &d, MIXER_SETCONTROLDETAILSF_VALUE);
    mixerClose(mixer);
}

}  // namespace

void FindCDVolumeControls(int setting) {
    g_nCdMixerCount = 0;
    const UINT mixers = mixerGetNumDevs();
    // The count is tested here too, since a full table ends SearchMixer early and its result is
    // not read.
    for (UINT id = 0; id < mixers && g_nCdMixerCount < kMaxCdMixers; ++id) {
        HMIXER mixer = 0;
        if (mixerOpen(&mixer, id, MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR) continue;
        SearchMixer(mixer, id, setting);
        mixerClose(mixer);
    }
}

void ApplyCDVolume(int v) {
    const std::uint64_t level = static_cast<std::uint64_t>(std::clamp(v, 0, 100000));
    for (int n = 0; n < g_nCdMixerCount; ++n) {
        const DWORD reference = g_cdMixerValue[n];
        // Half volume, v 50000, turns a reference of 39321 into 19660. The result always comes
        // from the stored reference and not from the current level, so repeated calls do not add
        // up.
        const DWORD value = static_cast<DWORD>(static_cast<double>(reference) * static_cast<double>(level) * 0.00001);
        SetControl(n, std::min(value, reference));
    }
}

void RestoreCDVolume() {
    // The start value is used unscaled, not the reference that ApplyCDVolume works from.
    for (int n = 0; n < g_nCdMixerCount; ++n) SetControl(n, g_cdMixerStartValue[n]);
}
