#pragma once
// The movie player: an AVI file decoded through FFmpeg and drawn into the program's window
// (platform/ui/WindowBackend.h) at a destination rectangle, the picture scaled to its size, with
// its sound through the process's mix as the movie's voice (owner Movie). Three threads read the
// file, decode the pictures and decode the sound; the pictures are shown on the UI thread, each
// when the sound played so far reaches its time (by the clock when there is no sound); a picture
// whose time has passed when a later one is due is dropped and counted. On the virtual clock
// the player waits for every picture and the memory output for every sound, so that a run shows
// the same frames every time. Only the file protocol is used, and only the AVI container read.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Types.h"
#include "platform/msg/Window.h"

struct MoviePlayerState;

struct MovieStats {
    int presented = 0;
    int dropped = 0;
    // How far the clock was from a shown picture's time when it was shown.
    double maxDriftMs = 0;
    double meanDriftMs = 0;
};

class CMoviePlayer {
public:
    CMoviePlayer();
    // Stops it first.
    ~CMoviePlayer();
    CMoviePlayer(const CMoviePlayer&) = delete;
    CMoviePlayer& operator=(const CMoviePlayer&) = delete;

    // The file (a native path); false when it is missing or no AVI file with a picture stream.
    bool Open(const std::string& nativePath);
    bool IsOpen() const;
    // Client coordinates of the picture (0, 0, 640, 480 at first); parts outside the client area
    // are cut off.
    void SetDestination(const RECT& rc);
    // A hidden movie plays on without drawing.
    void SetVisible(bool visible);

    // Plays from the start (again after a stop); owner is the window whose child receives the
    // player's own messages (0: a window of its own). onEnd runs on the UI thread once the last
    // picture and sound have played (true) or reading the file failed (false). False when nothing
    // is open, the file no longer opens, or the picture decoder or the player's window cannot be
    // made; a sound that cannot be decoded is left out and the pictures play without it.
    bool Play(HWND owner, std::function<void(bool ok)> onEnd);
    // Synchronous: once it returns no thread runs, nothing more is drawn and onEnd will not run.
    void Stop();
    bool IsPlaying() const;

    double DurationMs() const;
    // The clock of the playing movie (its length once it has ended, 0 before it plays).
    double PositionMs();
    MovieStats Stats() const;

private:
    std::unique_ptr<MoviePlayerState> m_p;
};

// Decodes a whole file the way the player does, without threads or drawing: every picture
// converted at width x height, every sound converted. False when it does not open.
struct MovieDecodeCount {
    int frames = 0;
    std::size_t soundFrames = 0;
};
bool DecodeMovieFile(const std::string& nativePath, int width, int height, MovieDecodeCount* count);
