#pragma once
// One audio track of the CD stand-in: a sound file (Ogg Vorbis, FLAC or WAVE, by its extension)
// decoded through FFmpeg into the output's form, 16-bit stereo at the output rate.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CdTrackFileState;

class CCdTrackFile {
public:
    CCdTrackFile();
    ~CCdTrackFile();
    CCdTrackFile(const CCdTrackFile&) = delete;
    CCdTrackFile& operator=(const CCdTrackFile&) = delete;

    // The container by the file's extension (".ogg", ".flac", ".wav", any letter case); false
    // for another extension or a file that does not open as that container with a sound stream.
    bool Open(const std::string& nativePath);
    // The length the container states, in seconds (0 when it states none).
    double Duration() const;
    // Decodes on and appends to out; false once the track has ended (Failed tells whether it
    // ended on a read or decode error).
    bool Next(std::vector<std::int16_t>& out);
    bool Failed() const;

private:
    std::unique_ptr<CdTrackFileState> m_p;
};

// The container name for a track file's extension, or null.
const char* CdTrackFormat(const std::string& nativePath);
