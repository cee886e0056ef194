// The "avivideo" device over the movie player: shown in the window MCI_WINDOW names (the parent
// at first) at the rectangle MCI_PUT gives; times in milliseconds.
#include "platform/core/Paths.h"
#include "platform/video/MciDevices.h"
#include "platform/video/MoviePlayer.h"

namespace {

class CAviVideoDevice : public CMciDevice {
public:
    // The parent is only the first choice of window; it may be 0 until MCI_WINDOW names one.
    explicit CAviVideoDevice(HWND parent) : m_hWindow(parent) {}
    // A running play's callback holds this device, so the player is stopped, which drops the
    // callback, before the members go.
    ~CAviVideoDevice() override { m_player.Stop(); }

    bool Open(const std::string& nativePath) { return m_player.Open(nativePath); }

    MCIERROR Play(DWORD flags, const MCI_PLAY_PARMS&) override {
        // A play starts at the beginning of the file and runs to its end, so a start or end
        // position is refused, not ignored.
        if (flags & (MCI_FROM | MCI_TO)) return MCIERR_UNSUPPORTED_FUNCTION;
        // The callback runs only when the movie ends or fails by itself. A stop drops it uncalled,
        // so a play that is cut sends nothing from here.
        if (!m_player.Play(m_hWindow, [this](bool ok) { NotifyPlayEnd(ok); })) return MCIERR_HARDWARE;
        return 0;
    }

    MCIERROR Stop() override {
        m_player.Stop();
        return 0;
    }

    MCIERROR Set(DWORD flags, const MCI_SET_PARMS& p) override {
        if (!(flags & MCI_SET_TIME_FORMAT)) return MCIERR_UNSUPPORTED_FUNCTION;
        // Nothing is stored, since milliseconds are the one format this device answers in.
        return p.dwTimeFormat == MCI_FORMAT_MILLISECONDS ? MCIERROR{0} : MCIERROR{MCIERR_BAD_TIME_FORMAT};
    }

    MCIERROR Status(DWORD flags, MCI_STATUS_PARMS& p) override {
        if (!(flags & MCI_STATUS_ITEM)) return MCIERR_UNSUPPORTED_FUNCTION;
        switch (p.dwItem) {
            case MCI_STATUS_LENGTH: p.dwReturn = static_cast<DWORD>(m_player.DurationMs()); return 0;
            case MCI_STATUS_POSITION: p.dwReturn = static_cast<DWORD>(m_player.PositionMs()); return 0;
            case MCI_STATUS_MODE: p.dwReturn = m_player.IsPlaying() ? MCI_MODE_PLAY : MCI_MODE_STOP; return 0;
            default: return MCIERR_UNSUPPORTED_FUNCTION;
        }
    }

    MCIERROR Window(DWORD flags, const MCI_ANIM_WINDOW_PARMS& p) override {
        if (!(flags & MCI_ANIM_WINDOW_HWND)) return MCIERR_UNSUPPORTED_FUNCTION;
        if (!IsWindow(p.hWnd)) return MCIERR_NO_WINDOW;
        // The window reaches the player at the next Play; a movie already running keeps the one it
        // has.
        m_hWindow = p.hWnd;
        return 0;
    }

    MCIERROR Put(DWORD flags, const MCI_ANIM_RECT_PARMS& p) override {
        if (!(flags & MCI_ANIM_PUT_DESTINATION) || !(flags & MCI_ANIM_RECT)) return MCIERR_UNSUPPORTED_FUNCTION;
        if (p.rc.right <= 0 || p.rc.bottom <= 0) return MCIERR_OUTOFRANGE;
        // The block carries a size in right and bottom, the player wants edges: 10, 20, 320, 240
        // becomes 10, 20, 330, 260.
        m_player.SetDestination(RECT{p.rc.left, p.rc.top, p.rc.left + p.rc.right, p.rc.top + p.rc.bottom});
        return 0;
    }

private:
    CMoviePlayer m_player;
    HWND m_hWindow;
};

}  // namespace

MCIERROR OpenAviVideoDevice(const MCI_ANIM_OPEN_PARMS& p, DWORD flags, std::unique_ptr<CMciDevice>* device) {
    if (!(flags & MCI_OPEN_ELEMENT) || !p.lpstrElementName || !*p.lpstrElementName) return MCIERR_FILE_NOT_FOUND;
    if (!FileExists(p.lpstrElementName)) return MCIERR_FILE_NOT_FOUND;
    auto d = std::make_unique<CAviVideoDevice>((flags & MCI_ANIM_OPEN_PARENT) ? p.hWndParent : 0);
    // The device is handed over only once its file is open; on an error the caller's pointer is
    // left as it was.
    if (!d->Open(ToNativePath(p.lpstrElementName))) return MCIERR_INVALID_FILE;
    *device = std::move(d);
    return 0;
}
