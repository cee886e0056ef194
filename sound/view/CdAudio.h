#pragma once
// CD audio: the CD device of the view, the two CD commands and the loop of slot 46. Used only in
// CD-audio mode ("aecfg"); the music commands then do nothing.
#include "platform/core/Types.h"
#include "platform/video/Mci.h"

class CScriptLine;
class CVornithView;
struct CEngineRegistry;

// The loop period of a track whose length cannot be read, or is under a second: the track is
// tried again this often, neither in a tight cycle nor never again.
constexpr UINT kCdRetryPeriodMs = 5000;

// Registers ops 109 and 110.
void RegisterCdAudio(CEngineRegistry& registry);

// Closes an open device first; opens the CD device (shareable, by its type number) and sets the
// TMSF time format. The MCI error, 0 on success.
MCIERROR CdOpen(CVornithView& v);
// Plays from the start of the track (its low 8 bits) on into the following tracks, notifying the
// view at the end.
void CdPlayTrack(CVornithView& v, int track);
void CdClose(CVornithView& v);
// The status item (of the track unless it is -1); 0 when the request fails.
DWORD CdStatus(CVornithView& v, DWORD item, int track);
// Minutes and seconds of the track (frames dropped); 0 and 0 when the length cannot be read.
void CdTrackLength(CVornithView& v, int track, int& minutes, int& seconds);
BOOL IsCdPlaying(CVornithView& v);
// Slot 46's period for a track length: (seconds + 60 x minutes) x 1000 ms, or kCdRetryPeriodMs
// under a second.
UINT CdLoopPeriod(int minutes, int seconds);

// Op 109: plays track atoi(B0) looping (CD-audio mode; otherwise it only advances). A track that
// loops already goes on; any other call stops what plays and starts its own track.
int CmdCdPlay(CVornithView& v, const CScriptLine& line);
// Op 110: stops slot 46 and the CD (CD-audio mode); the flags keep their values.
int CmdCdStop(CVornithView& v, const CScriptLine& line);
