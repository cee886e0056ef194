/*
 * Lays the track files of a folder end to end as one disc and plays it from a given position
 * through a single audio stream. Load builds the track table, Play starts a decoder thread that
 * walks it and feeds the stream, and Stop ends both. The table has no lock: it changes only after
 * Stop has joined that thread. The folder setting is shared by the whole process under its own
 * mutex and is read again only by Load.
 */
#include "platform/audio/CdDrive.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioStream.h"
#include "platform/audio/CdTrackFile.h"
#include "platform/core/Paths.h"

namespace {

struct DriveFolder {
    std::mutex mutex;
    CString folder;
};

DriveFolder& Folder() {
    static DriveFolder f;
    return f;
}

// Output frames of one CD frame.
constexpr size_t kOutputFramesPerCdFrame = size_t{kAudioOutputRate} / kCdFramesPerSecond;
// With a remainder, the skip computed in Decode would fall short of the requested position, by
// more the further into the track it lies.
static_assert(kOutputFramesPerCdFrame * kCdFramesPerSecond == size_t{kAudioOutputRate}, "a CD frame is whole output frames");
// Half a second of sound decoded ahead.
constexpr size_t kAheadFrames = size_t{kAudioOutputRate} / 2;

// The track file of a number, or empty.
std::string FindTrackFile(const CString& folder, int track) {
    static const char* const kExtensions[] = {".ogg", ".flac", ".wav"};
    for (const char* ext : kExtensions) {
        const CString name = JoinPath(folder, CString::Formatted("track%02d%s", track, ext));
        if (FileExists(name)) return ToNativePath(name);
    }
    return {};
}

}  // namespace

void SetCdDriveFolder(const CString& enginePath) {
    std::lock_guard lock(Folder().mutex);
    Folder().folder = enginePath;
}

CString CdDriveFolder() {
    std::lock_guard lock(Folder().mutex);
    return Folder().folder;
}

CCdDrive::CCdDrive() = default;
CCdDrive::~CCdDrive() { Stop(); }

bool CCdDrive::Load() {
    Stop();
    m_tracks.clear();
    const CString folder = CdDriveFolder();
    if (folder.IsEmpty() || !DirectoryExists(folder)) return false;
    std::vector<Track> tracks;
    int last = 0;
    for (int n = 1; n <= kMaxCdTracks; ++n) {
        Track t;
        t.path = FindTrackFile(folder, n);
        if (!t.path.empty()) {
            CCdTrackFile file;
            // A file that does not open is kept as a track of unknown length: playing it fails.
            if (file.Open(t.path)) t.frames = static_cast<DWORD>(std::floor(file.Duration() * kCdFramesPerSecond));
            last = n;
        }
        // A number without a file gets an entry too, so that track n stays at index n - 1; the
        // resize below cuts the empty entries after the last file.
        tracks.push_back(t);
    }
    if (last == 0) return false;
    tracks.resize(static_cast<size_t>(last));
    DWORD at = 0;
    // With no file for track 1, and tracks 2 and 3 of 10 and 20 seconds, the starts are 0, 0 and
    // 750 and the disc has 2250 CD frames.
    for (Track& t : tracks) {
        t.start = at;
        at += t.frames;
    }
    m_tracks = std::move(tracks);
    return true;
}

DWORD CCdDrive::TrackFrames(int track) const {
    return track >= 1 && track <= TrackCount() ? m_tracks[static_cast<size_t>(track - 1)].frames : 0;
}

DWORD CCdDrive::TrackStart(int track) const {
    return track >= 1 && track <= TrackCount() ? m_tracks[static_cast<size_t>(track - 1)].start : 0;
}

DWORD CCdDrive::DiscFrames() const { return m_tracks.empty() ? 0 : m_tracks.back().start + m_tracks.back().frames; }

bool CCdDrive::Play(DWORD from, std::function<void(bool ok)> onEnd) {
    Stop();
    if (m_tracks.empty() || from > DiscFrames()) return false;
    m_pStream = std::make_unique<CAudioStream>(AudioOwner::CdAudio, kAheadFrames);
    m_pFailed = std::make_shared<std::atomic<bool>>(false);
    m_thread = std::thread([this, from] { Decode(from); });
    // The callback holds its own reference to the flag, so it needs nothing of the drive when it
    // runs on the mixing thread.
    std::shared_ptr<std::atomic<bool>> failed = m_pFailed;
    m_pStream->Start([failed, onEnd = std::move(onEnd)] {
        if (onEnd) onEnd(!*failed);
    });
    return true;
}

void CCdDrive::Stop() {
    // The abort comes first because the decoder may be blocked in Write on a full ring, and the
    // join would then wait forever. The stream goes last because the thread uses it until it is
    // joined.
    if (m_pStream) m_pStream->Abort();
    if (m_thread.joinable()) m_thread.join();
    m_pStream.reset();
}

bool CCdDrive::IsPlaying() { return m_pStream && !m_pStream->Ended(); }

// The decoder thread: every track from the one holding from to the end of the disc.
void CCdDrive::Decode(DWORD from) {
    std::vector<std::int16_t> chunk;
    for (const Track& t : m_tracks) {
        if (t.path.empty() || (t.start < from && t.start + t.frames <= from)) continue;
        // From position 1000, a track covering 0 to 750 is passed over, and one starting at 750
        // drops its first 250 CD frames. The skip may span many chunks, so it is used up bit by
        // bit below.
        size_t skip = from > t.start ? (from - t.start) * kOutputFramesPerCdFrame : 0;
        CCdTrackFile file;
        if (!file.Open(t.path)) {
            *m_pFailed = true;
            break;
        }
        bool aborted = false;
        while (!aborted) {
            chunk.clear();
            if (!file.Next(chunk)) break;
            size_t frames = chunk.size() / 2;
            const std::int16_t* p = chunk.data();
            const size_t dropped = std::min(skip, frames);
            skip -= dropped;
            frames -= dropped;
            p += dropped * 2;
            if (frames > 0 && !m_pStream->Write(p, frames)) aborted = true;
        }
        if (aborted) return;
        if (file.Failed()) {
            *m_pFailed = true;
            break;
        }
    }
    // Reached after a failure too: what was written still plays out, and the flag is already set
    // when the end is reported. An aborted run returns earlier and leaves the data without an end.
    m_pStream->EndOfData();
}
