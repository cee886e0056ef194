// The movie reader on arbitrary files: the AVI container, the picture decoders with their
// conversion to the display format and the sound decoders with theirs, all without threads.
#include <cstdlib>

#include "fuzz/InputFile.h"
#include "platform/video/MoviePlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz::WriteInput(data, size, ".amd");
    MovieDecodeCount n;
    if (DecodeMovieFile(path, 64, 48, &n) && n.frames < 0) std::abort();
    return 0;
}
