#pragma once
// The small part of the old media control interface the engine uses, with its two device types:
// "cdaudio" (the CD stand-in of platform/audio/CdDrive.h, opened by the type number
// MCI_DEVTYPE_CD_AUDIO) and "avivideo" (the movie player of MoviePlayer.h, opened with a file as
// its element). Commands run on the UI thread and complete before they return; a command given
// MCI_NOTIFY posts MM_MCINOTIFY to its callback window (wParam the code, lParam the device id)
// when it completes: at once for every command but play, whose notification comes when playing
// reaches its end (SUCCESSFUL), fails (FAILURE), is cut by stop, close or a new play without
// notify (ABORTED) or replaced by a new play with notify (SUPERSEDED). Device ids are never
// reused in a run, so a late notification never names a later device.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/Types.h"
#include "platform/msg/Window.h"

using MCIDEVICEID = UINT;
using MCIERROR = DWORD;

// Commands.
enum : UINT {
    MCI_OPEN = 0x0803,
    MCI_CLOSE = 0x0804,
    MCI_PLAY = 0x0806,
    MCI_STOP = 0x0808,
    MCI_SET = 0x080D,
    MCI_STATUS = 0x0814,
    MCI_WINDOW = 0x0841,
    MCI_PUT = 0x0842,
};

// Flags.
enum : DWORD {
    MCI_NOTIFY = 0x00000001,
    MCI_WAIT = 0x00000002,
    MCI_FROM = 0x00000004,
    MCI_TO = 0x00000008,
    MCI_TRACK = 0x00000010,
    MCI_OPEN_SHAREABLE = 0x00000100,
    MCI_OPEN_ELEMENT = 0x00000200,
    MCI_OPEN_TYPE_ID = 0x00001000,
    MCI_OPEN_TYPE = 0x00002000,
    MCI_SET_TIME_FORMAT = 0x00000400,
    MCI_STATUS_ITEM = 0x00000100,
    MCI_ANIM_OPEN_PARENT = 0x00020000,
    MCI_ANIM_WINDOW_HWND = 0x00010000,
    MCI_ANIM_RECT = 0x00010000,
    MCI_ANIM_PUT_DESTINATION = 0x00040000,
};

// Status items and answers.
enum : DWORD {
    MCI_STATUS_LENGTH = 0x00000001,
    MCI_STATUS_POSITION = 0x00000002,
    MCI_STATUS_NUMBER_OF_TRACKS = 0x00000003,
    MCI_STATUS_MODE = 0x00000004,
    MCI_MODE_NOT_READY = 524,
    MCI_MODE_STOP = 525,
    MCI_MODE_PLAY = 526,
};

// Time formats.
enum : DWORD { MCI_FORMAT_MILLISECONDS = 0, MCI_FORMAT_MSF = 2, MCI_FORMAT_TMSF = 10 };

constexpr DWORD MCI_DEVTYPE_CD_AUDIO = 516;

// Notification codes (MM_MCINOTIFY's wParam).
enum : WPARAM {
    MCI_NOTIFY_SUCCESSFUL = 1,
    MCI_NOTIFY_SUPERSEDED = 2,
    MCI_NOTIFY_ABORTED = 4,
    MCI_NOTIFY_FAILURE = 8,
};

// Errors (0 is success).
enum : MCIERROR {
    MCIERR_INVALID_DEVICE_ID = 257,
    MCIERR_UNRECOGNIZED_COMMAND = 261,
    MCIERR_HARDWARE = 262,
    MCIERR_INVALID_DEVICE_NAME = 263,
    MCIERR_UNSUPPORTED_FUNCTION = 274,
    MCIERR_FILE_NOT_FOUND = 275,
    MCIERR_DEVICE_NOT_READY = 276,
    MCIERR_OUTOFRANGE = 282,
    MCIERR_FLAGS_NOT_COMPATIBLE = 284,
    MCIERR_BAD_TIME_FORMAT = 293,
    MCIERR_INVALID_FILE = 296,
    MCIERR_NULL_PARAMETER_BLOCK = 297,
    MCIERR_DEVICE_NOT_INSTALLED = 306,
    MCIERR_NO_WINDOW = 346,
};

// Positions in the time formats: TMSF is track | minute << 8 | second << 16 | frame << 24, MSF
// minute | second << 8 | frame << 16.
constexpr DWORD MCI_MAKE_TMSF(int t, int m, int s, int f) {
    return static_cast<DWORD>((t & 0xFF) | (m & 0xFF) << 8 | (s & 0xFF) << 16 | (f & 0xFF) << 24);
}
constexpr DWORD MCI_MAKE_MSF(int m, int s, int f) {
    return static_cast<DWORD>((m & 0xFF) | (s & 0xFF) << 8 | (f & 0xFF) << 16);
}
constexpr int MCI_TMSF_TRACK(DWORD v) { return static_cast<int>(v & 0xFF); }
constexpr int MCI_TMSF_MINUTE(DWORD v) { return static_cast<int>((v >> 8) & 0xFF); }
constexpr int MCI_TMSF_SECOND(DWORD v) { return static_cast<int>((v >> 16) & 0xFF); }
constexpr int MCI_TMSF_FRAME(DWORD v) { return static_cast<int>((v >> 24) & 0xFF); }
constexpr int MCI_MSF_MINUTE(DWORD v) { return static_cast<int>(v & 0xFF); }
constexpr int MCI_MSF_SECOND(DWORD v) { return static_cast<int>((v >> 8) & 0xFF); }
constexpr int MCI_MSF_FRAME(DWORD v) { return static_cast<int>((v >> 16) & 0xFF); }

// Parameter blocks; dwCallback is the window a notification goes to.
struct MCI_GENERIC_PARMS {
    HWND dwCallback = 0;
};

struct MCI_OPEN_PARMS : MCI_GENERIC_PARMS {
    MCIDEVICEID wDeviceID = 0;  // set by the open
    const char* lpstrDeviceType = nullptr;  // with MCI_OPEN_TYPE and without MCI_OPEN_TYPE_ID
    DWORD dwDeviceTypeId = 0;               // with MCI_OPEN_TYPE_ID
    const char* lpstrElementName = nullptr;  // with MCI_OPEN_ELEMENT: the file (an engine path)
    const char* lpstrAlias = nullptr;
};

struct MCI_ANIM_OPEN_PARMS : MCI_OPEN_PARMS {
    DWORD dwStyle = 0;
    HWND hWndParent = 0;  // with MCI_ANIM_OPEN_PARENT
};

struct MCI_PLAY_PARMS : MCI_GENERIC_PARMS {
    DWORD dwFrom = 0;
    DWORD dwTo = 0;
};

struct MCI_SET_PARMS : MCI_GENERIC_PARMS {
    DWORD dwTimeFormat = 0;
    DWORD dwAudio = 0;
};

struct MCI_STATUS_PARMS : MCI_GENERIC_PARMS {
    DWORD dwReturn = 0;
    DWORD dwItem = 0;
    DWORD dwTrack = 0;
};

struct MCI_ANIM_WINDOW_PARMS : MCI_GENERIC_PARMS {
    HWND hWnd = 0;  // with MCI_ANIM_WINDOW_HWND: the window the movie is shown in
    UINT nCmdShow = 0;
    const char* lpstrText = nullptr;
};

// MCI_PUT's rectangle: left and top, then the width and height in right and bottom.
struct MCI_ANIM_RECT_PARMS : MCI_GENERIC_PARMS {
    RECT rc{};
};

// One command for each parameter block; a block that does not go with the command answers
// MCIERR_UNRECOGNIZED_COMMAND, a missing one MCIERR_NULL_PARAMETER_BLOCK. MCI_OPEN is sent to
// device 0 and sets wDeviceID.
MCIERROR mciSendCommand(MCIDEVICEID id, UINT command, DWORD flags, MCI_OPEN_PARMS* parms);
MCIERROR mciSendCommand(MCIDEVICEID id, UINT command, DWORD flags, MCI_ANIM_OPEN_PARMS* parms);
MCIERROR mciSendCommand(MCIDEVICEID id, UINT command, DWORD flags, MCI_GENERIC_PARMS* parms);
MCIERROR mciSendCommand(MCIDEVICEID id, UINT command, DWORD flags, MCI_PLAY_PARMS* parms);
MCIERROR mciSendCommand(MCIDEVICEID id, UINT command, DWORD flags, MCI_SET_PARMS* parms);
MCIERROR mciSendCommand(MCIDEVICEID id, UINT command, DWORD flags, MCI_STATUS_PARMS* parms);
MCIERROR mciSendCommand(MCIDEVICEID id, UINT command, DWORD flags, MCI_ANIM_WINDOW_PARMS* parms);
MCIERROR mciSendCommand(MCIDEVICEID id, UINT command, DWORD flags, MCI_ANIM_RECT_PARMS* parms);

// Posts MM_MCINOTIFY to the window: wParam the code, lParam the device.
void PostMciNotify(HWND callback, WPARAM code, MCIDEVICEID device);

// One open device. A play that notifies later reports through NotifyPlayEnd; the table takes
// care of SUPERSEDED and ABORTED for the commands it sees.
class CMciDevice {
public:
    virtual ~CMciDevice() = default;
    // Called by the table once the device has its id.
    void Attach(MCIDEVICEID id) { m_nId = id; }
    MCIDEVICEID Id() const { return m_nId; }

    virtual MCIERROR Play(DWORD flags, const MCI_PLAY_PARMS& parms) = 0;
    virtual MCIERROR Stop() = 0;
    virtual MCIERROR Set(DWORD flags, const MCI_SET_PARMS& parms) = 0;
    virtual MCIERROR Status(DWORD flags, MCI_STATUS_PARMS& parms) = 0;
    virtual MCIERROR Window(DWORD, const MCI_ANIM_WINDOW_PARMS&) { return MCIERR_UNSUPPORTED_FUNCTION; }
    virtual MCIERROR Put(DWORD, const MCI_ANIM_RECT_PARMS&) { return MCIERR_UNSUPPORTED_FUNCTION; }

    // The play that was to notify has ended (ok) or failed: SUCCESSFUL or FAILURE, once; from any
    // thread.
    void NotifyPlayEnd(bool ok);
    // The table's side: a play that is to notify the window, and a pending notification cut with
    // the code (nothing when none is pending).
    void ArmPlayNotify(HWND callback);
    void CancelPlayNotify(WPARAM code);
    void DisarmPlayNotify();

private:
    MCIDEVICEID m_nId = 0;
    std::mutex m_notifyMutex;
    HWND m_hNotify = 0;
    bool m_bNotifyArmed = false;
};

// Makes the device an open of the type asks for: 0 and the device, or the error.
using MciDeviceFactory = std::function<MCIERROR(const MCI_ANIM_OPEN_PARMS& parms, DWORD flags,
                                                std::unique_ptr<CMciDevice>* device)>;
// Test hook: replaces the factory of a device type ("cdaudio", "avivideo"); an empty one gives the
// built-in device back. Returns the one it replaces.
MciDeviceFactory SetMciDeviceFactory(const std::string& type, MciDeviceFactory factory);
// Devices open now.
int OpenMciDeviceCount();
