// A CD track file on arbitrary bytes, as WAVE, Ogg or FLAC by the first byte: opened and decoded
// to its end into the output's form, whole frames only.
#include <cstdlib>
#include <vector>

#include "fuzz/InputFile.h"
#include "platform/audio/CdTrackFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char* const kExtensions[] = {".wav", ".ogg", ".flac"};
    const std::string& path = fuzz::WriteInput(data + 1, size - 1, kExtensions[data[0] % 3]);
    CCdTrackFile track;
    if (track.Open(path)) {
        std::vector<std::int16_t> out;
        size_t total = 0;
        while (track.Next(out) && total < (size_t{1} << 26)) {
            if (out.size() % 2) std::abort();
            total += out.size();
            out.clear();
        }
    }
    return 0;
}
