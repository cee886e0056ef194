#pragma once
// The small part of the old audio-mixer interface the engine uses to find and set the compact-disc
// volume. There is no system mixer behind it: the process has virtual mixers of its own, each with
// one destination (the speakers) and two source lines, wave output (no controls) and compact disc
// (one volume control, 0 to 65535). The first mixer's compact-disc volume is the CD audio's gain in
// the process's mix, linear (65535 is unity). Every control starts each run at 65535 and nothing is
// kept between runs.
#include <cstddef>

#include "platform/core/Types.h"

using MMRESULT = UINT;
using HMIXER = UINT;  // 0 is no mixer

enum : MMRESULT {
    MMSYSERR_NOERROR = 0,
    MMSYSERR_BADDEVICEID = 2,
    MMSYSERR_INVALHANDLE = 5,
    MMSYSERR_INVALFLAG = 10,
    MMSYSERR_INVALPARAM = 11,
    MIXERR_INVALLINE = 1024,
    MIXERR_INVALCONTROL = 1025,
};

enum : DWORD {
    MIXER_OBJECTF_MIXER = 0x00000000,
    MIXER_GETLINEINFOF_DESTINATION = 0x00000000,
    MIXER_GETLINEINFOF_SOURCE = 0x00000001,
    MIXER_GETLINEINFOF_LINEID = 0x00000002,
    MIXER_GETLINECONTROLSF_ALL = 0x00000000,
    MIXER_GETCONTROLDETAILSF_VALUE = 0x00000000,
    MIXER_SETCONTROLDETAILSF_VALUE = 0x00000000,
};

enum : DWORD {
    MIXERLINE_LINEF_ACTIVE = 0x00000001,
    MIXERLINE_LINEF_SOURCE = 0x80000000,
    MIXERLINE_COMPONENTTYPE_DST_SPEAKERS = 4,
    MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC = 0x1000 + 5,
    MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT = 0x1000 + 8,
    MIXERCONTROL_CONTROLTYPE_VOLUME = 0x50030001,
};

// The size the engine gives a details block (the old layout's).
constexpr DWORD kMixerControlDetailsSize = 24;

struct MIXERCAPS {
    char szPname[32] = {};
    DWORD cDestinations = 0;
};

struct MIXERLINE {
    DWORD dwDestination = 0;
    DWORD dwSource = 0;
    DWORD dwLineID = 0;
    DWORD fdwLine = 0;
    DWORD dwComponentType = 0;
    DWORD cChannels = 0;
    DWORD cConnections = 0;
    DWORD cControls = 0;
    char szName[64] = {};
};

struct MIXERCONTROL {
    DWORD dwControlID = 0;
    DWORD dwControlType = 0;
    DWORD cMultipleItems = 0;
    DWORD dwMinimum = 0;
    DWORD dwMaximum = 0;
    char szName[64] = {};
};

struct MIXERLINECONTROLS {
    DWORD dwLineID = 0;
    DWORD cControls = 0;              // the array's length
    MIXERCONTROL* pamxctrl = nullptr;  // filled with the line's controls
};

struct MIXERCONTROLDETAILS_UNSIGNED {
    DWORD dwValue = 0;
};

struct MIXERCONTROLDETAILS {
    DWORD cbStruct = kMixerControlDetailsSize;
    DWORD dwControlID = 0;
    DWORD cChannels = 0;
    DWORD cMultipleItems = 0;
    DWORD cbDetails = 0;
    MIXERCONTROLDETAILS_UNSIGNED* paDetails = nullptr;
};

UINT mixerGetNumDevs();
MMRESULT mixerOpen(HMIXER* mixer, UINT deviceId, DWORD flags);
MMRESULT mixerClose(HMIXER mixer);
MMRESULT mixerGetDevCaps(UINT deviceId, MIXERCAPS* caps);
// By destination (line->dwDestination), by source (dwDestination and dwSource) or by line id.
MMRESULT mixerGetLineInfo(HMIXER mixer, MIXERLINE* line, DWORD flags);
// Every control of the line: controls->cControls must equal the line's count.
MMRESULT mixerGetLineControls(HMIXER mixer, MIXERLINECONTROLS* controls, DWORD flags);
// One channel of one unsigned value (cbStruct 24, 1 channel, 4 bytes a value); a value beyond the
// control's maximum is refused.
MMRESULT mixerGetControlDetails(HMIXER mixer, MIXERCONTROLDETAILS* details, DWORD flags);
MMRESULT mixerSetControlDetails(HMIXER mixer, const MIXERCONTROLDETAILS* details, DWORD flags);
