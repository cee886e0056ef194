// The WAVE reader on arbitrary entries: open, prepare, and reads that cross the end of the data.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sound/WaveSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CWaveSource source;
    if (!source.OpenBytes(std::vector<BYTE>(data, data + size))) return 0;
    const WAVEFORMATEX* pcm = source.GetDstFormat();
    if (!pcm || pcm->nChannels < 1 || pcm->nChannels > 2) std::abort();
    source.SourceBytes(100, 0);
    source.SourceBytes(100, 1);
    if (!source.Prepare()) return 0;
    // A stated size may be far beyond the bytes present: read a bounded part of it, in pieces.
    const DWORD total = std::min<DWORD>(source.GetOutSize(), 1 << 20);
    std::vector<BYTE> out(total + 64);
    const DWORD first = total / 3;
    source.Read(out.data(), first);
    source.Read(out.data() + first, total - first + 64);
    source.Rewind();
    source.Read(out.data(), std::min<DWORD>(total, 4096));
    return 0;
}
