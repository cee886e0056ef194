#pragma once
// The sound tool: decodes a WAVE file or an archive entry to PCM exactly as the engine converts it
// (compressed data becomes 16-bit PCM; PCM stays as it is), and tells what the engine makes of a
// sound. Only the data the file holds is decoded: where a "data" chunk states more, the engine
// plays silence for the rest, and info says how long it plays; decode refuses a sound the engine
// would refuse to play, as info does. Paths are native (UTF-8) and opened as given; entry names
// are Shift-JIS. Each command returns 0 on success and 1 after writing why to err, 2 for a wrong
// command line.
#include <filesystem>
#include <ostream>
#include <vector>

#include "platform/audio/WaveFormat.h"

namespace soundtool {

// A PCM WAVE file of the format and bytes ("RIFF", "fmt " of 16 bytes, "data").
std::vector<BYTE> BuildPcmWave(const WAVEFORMATEX& format, const std::vector<BYTE>& pcm);

// decode <file.wav> <out.wav> | decode <archive> <entry> <out.wav>
// info <file.wav> | info <archive> <entry>
int Main(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace soundtool
