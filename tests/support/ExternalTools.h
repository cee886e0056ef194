#pragma once
// The command-line tools some fixtures are made with (sox, ffmpeg): independent of our code.
#include <cstdlib>
#include <string>

namespace tessel::test {

// Runs a shell command quietly; true when it succeeded.
inline bool RunQuietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }
inline bool HaveSox() { return RunQuietly("sox --version"); }
inline bool HaveFfmpeg() { return RunQuietly("ffmpeg -version"); }

}  // namespace tessel::test
