// CD audio through the CD device, the CD commands and the loop slot's restart.
#include "sound/view/CdAudio.h"

#include "host/EngineConfig.h"
#include "host/EngineRegistry.h"
#include "host/StepTrace.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "platform/audio/CdDrive.h"
#include "platform/core/Numbers.h"
#include "script/Opcodes.h"
#include "script/ScriptLine.h"
#include "script/view/RunLoop.h"
#include "sound/CdVolume.h"
#include "sound/view/Sound.h"

namespace {

// Slot 46 with the length of the stored track.
void StartCdLoop(CVornithView& v) {
    // Both values are overwritten by CdTrackLength, which gives 0 and 0 on a failed request; the
    // slot then gets the retry period instead of a zero one.
    int minutes = 0, seconds = 0;
    CdTrackLength(v, v.m_sound.m_nCdTrack, minutes, seconds);
    StartTimer(v, TMR_CD_LOOP, CdLoopPeriod(minutes, seconds));
}

}  // namespace

// The result covers both requests: a failed open returns early with m_bCdOpen still FALSE, while a
// failed time format returns its error with the device left open.
MCIERROR CdOpen(CVornithView& v) {
    CSoundPart& s = v.m_sound;
    if (s.m_bCdOpen) CdClose(v);
    MCI_OPEN_PARMS open;
    open.dwDeviceTypeId = MCI_DEVTYPE_CD_AUDIO;
    if (const MCIERROR err =
            mciSendCommand(0, MCI_OPEN, MCI_WAIT | MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_SHAREABLE, &open))
        return err;
    s.m_cdDevice = open.wDeviceID;
    // Set before the time format is asked for, so that CdClose still closes the device when that
    // second request fails.
    s.m_bCdOpen = TRUE;
    MCI_SET_PARMS set;
    // CdPlayTrack packs its start position as TMSF and CdTrackLength unpacks minutes from the
    // lowest byte, so both depend on this format.
    set.dwTimeFormat = MCI_FORMAT_TMSF;
    return mciSendCommand(s.m_cdDevice, MCI_SET, MCI_WAIT | MCI_SET_TIME_FORMAT, &set);
}

void CdPlayTrack(CVornithView& v, int track) {
    CSoundPart& s = v.m_sound;
    s.m_cdPlay.dwCallback = v.GetSafeHwnd();
    s.m_cdPlay.dwFrom = MCI_MAKE_TMSF(track & 0xFF, 0, 0, 0);
    // Without MCI_WAIT the call returns while the track plays, and without MCI_TO nothing ends it
    // at the track's last frame. The loop slot does that: CdLoopJob stops the disc after the
    // track's length and calls CdReplayTrack.
    mciSendCommand(s.m_cdDevice, MCI_PLAY, MCI_NOTIFY | MCI_FROM, &s.m_cdPlay);
}

void CdStop(CVornithView& v) {
    MCI_GENERIC_PARMS stop;
    mciSendCommand(v.m_sound.m_cdDevice, MCI_STOP, MCI_WAIT, &stop);
}

void CdClose(CVornithView& v) {
    CSoundPart& s = v.m_sound;
    if (!s.m_bCdOpen) return;
    MCI_GENERIC_PARMS close;
    // The flag falls only when the close succeeds; after a failure the device still counts as
    // open.
    if (mciSendCommand(s.m_cdDevice, MCI_CLOSE, MCI_WAIT, &close) == 0) s.m_bCdOpen = FALSE;
}

DWORD CdStatus(CVornithView& v, DWORD item, int track) {
    MCI_STATUS_PARMS status;
    status.dwItem = item;
    DWORD flags = MCI_WAIT | MCI_STATUS_ITEM;
    // Track -1 asks about the device as a whole, as IsCdPlaying does for the mode; MCI_TRACK must
    // be set for dwTrack to be used.
    if (track != -1) {
        status.dwTrack = static_cast<DWORD>(track);
        flags |= MCI_TRACK;
    }
    if (mciSendCommand(v.m_sound.m_cdDevice, MCI_STATUS, flags, &status) != 0) return 0;
    return status.dwReturn;
}

void CdTrackLength(CVornithView& v, int track, int& minutes, int& seconds) {
    const DWORD msf = CdStatus(v, MCI_STATUS_LENGTH, track);
    // Minutes are in the lowest byte and seconds in the next: 0x101903 gives 3 minutes and 0x19 =
    // 25 seconds, and the 0x10 frames are dropped.
    minutes = static_cast<int>(msf & 0xFF);
    seconds = static_cast<int>((msf >> 8) & 0xFF);
}

BOOL IsCdPlaying(CVornithView& v) { return CdStatus(v, MCI_STATUS_MODE, -1) == MCI_MODE_PLAY; }

UINT CdLoopPeriod(int minutes, int seconds) {
    // A track of 3:25 gives (25 + 180) x 1000 = 205000 ms. The sum is made in 64 bits so that
    // large arguments do not overflow int before the test below.
    const long long ms = (static_cast<long long>(seconds) + 60LL * minutes) * 1000;
    return ms < 1000 ? kCdRetryPeriodMs : static_cast<UINT>(ms);
}

void CdReplayTrack(CVornithView& v) {
    if (g_bCdAudio != 1) return;
    // The length is read anew at each restart, so a track that got the retry period takes its real
    // one as soon as the length can be read.
    StartCdLoop(v);
    CdPlayTrack(v, v.m_sound.m_nCdTrack);
}

int CmdCdPlay(CVornithView& v, const CScriptLine& line) {
    if (g_bCdAudio != 1) return Advance(v);
    CSoundPart& s = v.m_sound;
    // The number is cut to its low byte, so 257 selects track 1.
    const BYTE track = static_cast<BYTE>(ParseAtoi(line.m_astrExpr[0]) & 0xFF);
    // The slot has to be tested as well as the flags: CmdCdStop kills the slot but leaves
    // m_bCdLoop and m_nCdTrack as they were, and a play of the same track after it must start
    // again.
    if (s.m_bCdLoop && !s.m_bCdStopped && s.m_nCdTrack == track && IsTimerRunning(TMR_CD_LOOP)) return Advance(v);
    StopTimer(v, TMR_CD_LOOP);
    if (s.m_bCdPlaying) CdStop(v);
    s.m_bCdStopped = FALSE;
    s.m_nCdTrack = track;
    // m_nCdTrack must already hold the new track here, since StartCdLoop takes the length from it.
    StartCdLoop(v);
    CdPlayTrack(v, track);
    s.m_bCdPlaying = TRUE;
    // CdLoopJob replays the track only while this is TRUE and m_bCdStopped is FALSE.
    s.m_bCdLoop = TRUE;
    return Advance(v);
}

int CmdCdStop(CVornithView& v, const CScriptLine&) {
    if (g_bCdAudio == 1) {
        // The slot goes first: with the loop flag still TRUE, its next tick would start the track
        // again.
        StopTimer(v, TMR_CD_LOOP);
        CdStop(v);
    }
    return Advance(v);
}

void OpenCdAudio(CVornithView& v) {
    TraceStep("OpenCdAudio");
    // The stand-in's disc is the "cd" folder of the game folder.
    SetCdDriveFolder(g_strExeDir + "cd");
    CdStop(v);
    CdOpen(v);
    CSoundPart& s = v.m_sound;
    // With the flags cleared, the first CmdCdPlay cannot take the early way out for a track that
    // loops already.
    s.m_bCdPlaying = s.m_bCdLoop = s.m_bCdStopped = FALSE;
    FindCDVolumeControls(v.m_host.m_nVolBGM);
    s.SetCDVolumeHandler(ApplyCDVolume);
    s.ApplyVolumes();
    s.SetBGMVolume(s.GetBGMVolume());
}

void CloseCdAudio(CVornithView& v) {
    TraceStep("CloseCdAudio");
    // CdClose sends no stop of its own, so the disc is stopped while the device is still open.
    CdStop(v);
    CdClose(v);
}

void RestoreCdVolume(CVornithView&) {
    TraceStep("RestoreCdVolume");
    RestoreCDVolume();
}

void RegisterCdAudio(CEngineRegistry& registry) {
    registry.commands.Set(OP_CD_PLAY, CmdCdPlay);
    registry.commands.Set(OP_CD_STOP, CmdCdStop);
}
