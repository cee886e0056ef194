#pragma once
// AVI movies made by ffmpeg for the movie tests (the first half of the frames red, the second half
// blue, and a 440 Hz tone, in the codecs the player is to read) and CD track files.
#include <filesystem>
#include <string>

#include "tests/support/ExternalTools.h"

namespace tessel::test {

struct TestMovie {
    const char* video = "mpeg4";              // ffmpeg's encoder
    const char* videoOptions = "-vtag XVID";  // more options for it
    const char* audio = "pcm_s16le";          // null: no sound stream
    int width = 320;
    int height = 240;
    int rate = 10;
    int halfSeconds = 1;  // of red, then as long of blue
    int audioRate = 22050;
    int channels = 1;
};

// The ffmpeg command line that writes the movie to path.
inline std::string TestMovieCommand(const std::string& path, const TestMovie& m) {
    const std::string size = std::to_string(m.width) + "x" + std::to_string(m.height);
    const std::string colour = ":s=" + size + ":r=" + std::to_string(m.rate) + ":d=" + std::to_string(m.halfSeconds);
    std::string cmd = "ffmpeg -v error -y -f lavfi -i color=c=red" + colour + " -f lavfi -i color=c=blue" + colour;
    if (m.audio)
        cmd += " -f lavfi -i sine=f=440:r=" + std::to_string(m.audioRate) + ":d=" + std::to_string(2 * m.halfSeconds);
    cmd += " -filter_complex '[0][1]concat=n=2:v=1:a=0[v]' -map '[v]'";
    if (m.audio) cmd += std::string(" -map 2 -c:a ") + m.audio + " -ac " + std::to_string(m.channels);
    cmd += std::string(" -c:v ") + m.video + " " + m.videoOptions + " -f avi '" + path + "'";
    return cmd;
}

// True when ffmpeg wrote it.
inline bool MakeTestMovie(const std::string& path, const TestMovie& m = {}) {
    return RunQuietly(TestMovieCommand(path, m));
}

// A CD track of a stereo sine tone, in the container its extension names; true when ffmpeg made it.
inline bool MakeCdTrack(const std::string& path, int hz, int seconds) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return RunQuietly("ffmpeg -v error -y -f lavfi -i sine=f=" + std::to_string(hz) + ":r=44100:d=" +
                      std::to_string(seconds) + " -ac 2 '" + path + "'");
}

}  // namespace tessel::test
