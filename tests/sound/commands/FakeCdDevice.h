#pragma once
// A "cdaudio" device that plays nothing and records what it is asked: its tracks' lengths are set
// by the test, a missing length is a track whose status fails.
#include <map>
#include <string>
#include <vector>

#include "platform/video/Mci.h"

namespace tessel::test {

struct FakeCdLog {
    std::vector<std::string> calls;  // "open", "play 5", "stop", "status 4", "close"
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

class CFakeCdDevice : public CMciDevice {
public:
    CFakeCdDevice(FakeCdLog& log, std::map<int, DWORD> lengths) : m_log(log), m_lengths(std::move(lengths)) {}
    ~CFakeCdDevice() override { m_log.calls.push_back("close"); }

    MCIERROR Play(DWORD flags, const MCI_PLAY_PARMS& p) override {
        if (!(flags & MCI_FROM) || m_nFormat != MCI_FORMAT_TMSF) return MCIERR_FLAGS_NOT_COMPATIBLE;
        m_log.calls.push_back("play " + std::to_string(MCI_TMSF_TRACK(p.dwFrom)));
        m_bPlaying = true;
        return 0;
    }
    MCIERROR Stop() override {
        m_log.calls.push_back("stop");
        m_bPlaying = false;
        return 0;
    }
    MCIERROR Set(DWORD flags, const MCI_SET_PARMS& p) override {
        if (!(flags & MCI_SET_TIME_FORMAT)) return MCIERR_UNSUPPORTED_FUNCTION;
        m_nFormat = p.dwTimeFormat;
        return 0;
    }
    MCIERROR Status(DWORD flags, MCI_STATUS_PARMS& p) override {
        if (p.dwItem == MCI_STATUS_MODE) {
            p.dwReturn = m_bPlaying ? MCI_MODE_PLAY : MCI_MODE_STOP;
            return 0;
        }
        if (p.dwItem != MCI_STATUS_LENGTH || !(flags & MCI_TRACK)) return MCIERR_UNSUPPORTED_FUNCTION;
        m_log.calls.push_back("status " + std::to_string(p.dwTrack));
        auto it = m_lengths.find(static_cast<int>(p.dwTrack));
        if (it == m_lengths.end()) {
            // A failed request says nothing about what the answer holds.
            p.dwReturn = 0xDEADBEEF;
            return MCIERR_OUTOFRANGE;
        }
        p.dwReturn = it->second;
        return 0;
    }

private:
    FakeCdLog& m_log;
    std::map<int, DWORD> m_lengths;
    DWORD m_nFormat = MCI_FORMAT_MSF;
    bool m_bPlaying = false;
};

// Installs the fake as the "cdaudio" device for its lifetime; without tracks the open fails as a
// machine without a drive does.
class FakeCdDrive {
public:
    explicit FakeCdDrive(std::map<int, DWORD> lengths, bool present = true) {
        m_old = SetMciDeviceFactory("cdaudio", [this, lengths, present](const MCI_ANIM_OPEN_PARMS&, DWORD,
                                                                     std::unique_ptr<CMciDevice>* device) -> MCIERROR {
            log.calls.push_back("open");
            if (!present) return MCIERR_DEVICE_NOT_INSTALLED;
            *device = std::make_unique<CFakeCdDevice>(log, lengths);
            return 0;
        });
    }
    ~FakeCdDrive() { SetMciDeviceFactory("cdaudio", std::move(m_old)); }
    FakeCdDrive(const FakeCdDrive&) = delete;
    FakeCdDrive& operator=(const FakeCdDrive&) = delete;

    FakeCdLog log;

private:
    MciDeviceFactory m_old;
};

}  // namespace tessel::test
