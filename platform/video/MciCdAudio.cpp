// The "cdaudio" device over the CD stand-in: positions in milliseconds, MSF (the default) or TMSF;
// a play runs from its start position (the disc's start without MCI_FROM) to the end of the disc.
#include "platform/audio/CdDrive.h"
#include "platform/video/MciDevices.h"

namespace {

// With the CD standard's 75 frames a second this is 4500.
constexpr DWORD kFramesPerMinute = kCdFramesPerSecond * 60;

// Splits a frame count into the packed form: 10000 frames are 2 minutes (9000), 13 seconds (975)
// and 25 frames.
DWORD ToMsf(DWORD frames) {
    return MCI_MAKE_MSF(static_cast<int>(frames / kFramesPerMinute),
                        static_cast<int>(frames / kCdFramesPerSecond % 60), static_cast<int>(frames % kCdFramesPerSecond));
}

// The inverse of ToMsf: 2, 13, 25 gives 9000 + 975 + 25 = 10000. The parts are not range checked;
// 75 seconds simply count as 1 minute 15.
DWORD FromMsf(int m, int s, int f) {
    return static_cast<DWORD>(m) * kFramesPerMinute + static_cast<DWORD>(s) * kCdFramesPerSecond + static_cast<DWORD>(f);
}

class CCdAudioDevice : public CMciDevice {
public:
    // The drive's callback holds this device, so playing stops before the device goes.
    ~CCdAudioDevice() override { m_drive.Stop(); }

    bool Load() { return m_drive.Load(); }

    MCIERROR Play(DWORD flags, const MCI_PLAY_PARMS& p) override {
        if (flags & MCI_TO) return MCIERR_UNSUPPORTED_FUNCTION;
        DWORD from = 0;
        if (flags & MCI_FROM) {
            // The position is worked out before the drive is called, so a bad track number never
            // reaches it.
            if (!Position(p.dwFrom, &from)) return MCIERR_OUTOFRANGE;
        }
        if (!m_drive.Play(from, [this](bool ok) { NotifyPlayEnd(ok); })) return MCIERR_OUTOFRANGE;
        return 0;
    }

    MCIERROR Stop() override {
        m_drive.Stop();
        return 0;
    }

    MCIERROR Set(DWORD flags, const MCI_SET_PARMS& p) override {
        if (!(flags & MCI_SET_TIME_FORMAT)) return MCIERR_UNSUPPORTED_FUNCTION;
        // Only these three values are ever stored, which lets Position take its default case as
        // milliseconds.
        if (p.dwTimeFormat != MCI_FORMAT_MILLISECONDS && p.dwTimeFormat != MCI_FORMAT_MSF && p.dwTimeFormat != MCI_FORMAT_TMSF)
            return MCIERR_BAD_TIME_FORMAT;
        m_nFormat = p.dwTimeFormat;
        return 0;
    }

    MCIERROR Status(DWORD flags, MCI_STATUS_PARMS& p) override {
        if (!(flags & MCI_STATUS_ITEM)) return MCIERR_UNSUPPORTED_FUNCTION;
        switch (p.dwItem) {
            case MCI_STATUS_LENGTH: {
                DWORD frames = m_drive.DiscFrames();
                if (flags & MCI_TRACK) {
                    const int track = static_cast<int>(p.dwTrack);
                    // Tracks count from 1; 0 or one past the last is out of range.
                    if (track < 1 || track > m_drive.TrackCount()) return MCIERR_OUTOFRANGE;
                    frames = m_drive.TrackFrames(track);
                }
                // A length has no track to name, so TMSF answers in MSF too. In milliseconds, 4500
                // frames give 60000.
                p.dwReturn = m_nFormat == MCI_FORMAT_MILLISECONDS ? frames * 1000 / kCdFramesPerSecond : ToMsf(frames);
                return 0;
            }
            case MCI_STATUS_MODE: p.dwReturn = m_drive.IsPlaying() ? MCI_MODE_PLAY : MCI_MODE_STOP; return 0;
            case MCI_STATUS_NUMBER_OF_TRACKS: p.dwReturn = static_cast<DWORD>(m_drive.TrackCount()); return 0;
            default: return MCIERR_UNSUPPORTED_FUNCTION;
        }
    }

private:
    // A position in the current format as a disc position in CD frames.
    bool Position(DWORD v, DWORD* frames) const {
        switch (m_nFormat) {
            case MCI_FORMAT_TMSF: {
                // In TMSF the time counts from the start of the track: track 2 with 0:10:00 is 750
                // frames into track 2, and a bare 2 is that track's first frame.
                const int track = MCI_TMSF_TRACK(v);
                if (track < 1 || track > m_drive.TrackCount()) return false;
                *frames = m_drive.TrackStart(track) + FromMsf(MCI_TMSF_MINUTE(v), MCI_TMSF_SECOND(v), MCI_TMSF_FRAME(v));
                return true;
            }
            case MCI_FORMAT_MSF: *frames = FromMsf(MCI_MSF_MINUTE(v), MCI_MSF_SECOND(v), MCI_MSF_FRAME(v)); return true;
            // The product is taken in 64 bits, as a large millisecond value times 75 would not fit
            // in 32. The division rounds down: 1001 ms is frame 75.
            default: *frames = static_cast<DWORD>(std::uint64_t{v} * kCdFramesPerSecond / 1000); return true;
        }
    }

    CCdDrive m_drive;
    // Kept from one command to the next; it decides how MCI_FROM is read and how lengths are
    // answered.
    DWORD m_nFormat = MCI_FORMAT_MSF;
};

}  // namespace

MCIERROR OpenCdAudioDevice(const MCI_ANIM_OPEN_PARMS&, DWORD flags, std::unique_ptr<CMciDevice>* device) {
    // This device plays a disc, not a file, so an element name contradicts the type.
    if (flags & MCI_OPEN_ELEMENT) return MCIERR_FLAGS_NOT_COMPATIBLE;
    auto d = std::make_unique<CCdAudioDevice>();
    // Without a loaded disc no device is made, and the caller's pointer is untouched.
    if (!d->Load()) return MCIERR_DEVICE_NOT_INSTALLED;
    *device = std::move(d);
    return 0;
}
