#pragma once
// The compact-disc drive in place of a real one. The disc is a folder of track files named
// "track" and the track number in two digits, with the extension ".ogg", ".flac" or ".wav"
// (track02.ogg); a track number below the highest that has no file is a data track (no sound, no
// length). A folder without any track file, or none at all, is no drive. The tracks play one after
// another from a start position to the end of the disc through the process's mix, as the CD
// audio's voice (owner CdAudio, whose gain the CD volume control sets).
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/Types.h"

class CAudioStream;

constexpr DWORD kCdFramesPerSecond = 75;
constexpr int kMaxCdTracks = 99;

// The folder of the disc (an engine path); empty, the default, means there is no drive.
void SetCdDriveFolder(const CString& enginePath);
CString CdDriveFolder();

class CCdDrive {
public:
    CCdDrive();
    ~CCdDrive();
    CCdDrive(const CCdDrive&) = delete;
    CCdDrive& operator=(const CCdDrive&) = delete;

    // Reads the disc in the drive folder; false when there is no drive.
    bool Load();
    // The highest track number with a file.
    int TrackCount() const { return static_cast<int>(m_tracks.size()); }
    // Length and disc position, in CD frames (75 a second), of track 1..TrackCount().
    DWORD TrackFrames(int track) const;
    DWORD TrackStart(int track) const;
    DWORD DiscFrames() const;

    // Plays from a disc position (CD frames) to the end of the disc, after stopping what plays.
    // onEnd(true) when the last frame has played, onEnd(false) once a track could not be read; it
    // runs on the mixing thread and may only post messages. False when from lies beyond the disc.
    bool Play(DWORD from, std::function<void(bool ok)> onEnd);
    // Synchronous: once it returns nothing plays, no thread runs and onEnd will not run.
    void Stop();
    bool IsPlaying();

private:
    struct Track {
        std::string path;  // native; empty for a data track
        DWORD frames = 0;
        DWORD start = 0;
    };
    void Decode(DWORD from);

    std::vector<Track> m_tracks;
    std::unique_ptr<CAudioStream> m_pStream;
    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_pFailed;
};
