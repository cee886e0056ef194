#pragma once
// WAVE files built chunk by chunk (so that every field can be damaged), archives of them in a
// temporary folder, the sound manager on the memory output, and the command-line tools sox and
// ffmpeg for fixtures made independently of our code.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "archive/ArcWriter.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioTestHooks.h"
#include "platform/audio/WaveFormat.h"
#include "platform/core/ByteOrder.h"
#include "platform/msg/Clock.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TempDir.h"

namespace tessel::test {

using Bytes = std::vector<BYTE>;

struct Chunk {
    std::string id;
    Bytes data;
    long long claimedSize = -1;  // the size field, when it is to differ from the data
};

inline Bytes FmtBytes(const WAVEFORMATEX& f, const Bytes& extra = {}, bool withCbSize = true) {
    BYTE record[kWaveFormatSize];
    WAVEFORMATEX g = f;
    g.cbSize = static_cast<WORD>(extra.size());
    WriteWaveFormat(g, record);
    Bytes b(record, record + (withCbSize ? kWaveFormatSize : kWaveFormatPcmSize));
    b.insert(b.end(), extra.begin(), extra.end());
    return b;
}

inline Chunk Fmt(const WAVEFORMATEX& f, const Bytes& extra = {}) {
    const bool pcm = f.wFormatTag == WAVE_FORMAT_PCM && extra.empty();
    return {"fmt ", FmtBytes(f, extra, !pcm)};
}

inline Chunk Data(const Bytes& d) { return {"data", d}; }

// "RIFF", R (the true size unless given), "WAVE", the chunks; no pad bytes.
inline Bytes Wave(const std::vector<Chunk>& chunks, long long riffSize = -1) {
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Chunk& c : chunks) {
        const size_t at = body.size();
        body.resize(at + 8);
        std::memcpy(&body[at], c.id.data(), 4);
        WriteLE32(&body[at + 4], static_cast<DWORD>(c.claimedSize >= 0 ? c.claimedSize : static_cast<long long>(c.data.size())));
        body.insert(body.end(), c.data.begin(), c.data.end());
    }
    Bytes w(8 + body.size());
    std::memcpy(w.data(), "RIFF", 4);
    WriteLE32(&w[4], static_cast<DWORD>(riffSize >= 0 ? riffSize : static_cast<long long>(body.size())));
    std::memcpy(w.data() + 8, body.data(), body.size());
    return w;
}

inline Bytes PcmWave(const Bytes& data, DWORD rate = 22050, WORD bits = 16, WORD channels = 1) {
    return Wave({Fmt(MakePcmFormat(rate, bits, channels)), Data(data)});
}

inline Bytes Counting(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<BYTE>(i * 7 + 3);
    return b;
}

// An archive of the entries written into the temp folder; its path.
inline std::string WriteArchive(const TempDir& dir, const std::string& name,
                                const std::vector<std::pair<std::string, Bytes>>& entries) {
    std::vector<ArcWriteEntry> list;
    for (const auto& [entryName, data] : entries) list.push_back({CString(entryName.c_str()), data});
    return dir.write(name, BuildArchive(list));
}

// The memory output counting from a fresh virtual clock.
inline void StartVirtualAudio() {
    UseClock(ClockKind::Virtual);
    OpenAudioOutput(AudioOutputKind::Memory);
    RestartAudioCapture();
}

// While it lives, the FFmpeg library of that name counts as missing.
class MissingFfmpegLibrary {
public:
    explicit MissingFfmpegLibrary(const char* baseName) { SimulateMissingFfmpegLibrary(baseName); }
    ~MissingFfmpegLibrary() { SimulateMissingFfmpegLibrary(nullptr); }
    MissingFfmpegLibrary(const MissingFfmpegLibrary&) = delete;
    MissingFfmpegLibrary& operator=(const MissingFfmpegLibrary&) = delete;
};

}  // namespace tessel::test
