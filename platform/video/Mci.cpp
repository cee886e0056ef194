/*
 * Routes MCI commands to device objects. An open picks a factory by type name, gives the new
 * device an id and stores it in a table; the other commands find the device by that id. There is
 * one mciSendCommand overload per parameter block, and each refuses commands that do not belong to
 * its block. Quick commands notify through Done as they return, while a play arms a notification
 * on the device that is sent when the play ends or is cut short.
 */
#include "platform/video/Mci.h"

#include <cctype>
#include <map>

#include "platform/video/MciDevices.h"

namespace {

struct MciTable {
    // Guards replaced only; devices and next are used without a lock and so must stay on one
    // thread.
    std::mutex factoryMutex;
    std::map<std::string, MciDeviceFactory> replaced;
    std::map<MCIDEVICEID, std::unique_ptr<CMciDevice>> devices;  // UI thread
    // Ids count up and are not handed out again after a close, so an old id finds no device
    // instead of somebody else's.
    MCIDEVICEID next = 1;
};

MciTable& Table() {
    static MciTable table;
    return table;
}

std::string Lower(const char* s) {
    std::string out = s ? s : "";
    // The cast matters where char is signed: a byte above 127 would be negative, which tolower
    // does not accept.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The device type an open names; empty when none.
std::string TypeOf(const MCI_OPEN_PARMS& p, DWORD flags) {
    if (!(flags & MCI_OPEN_TYPE)) return {};
    // Only the low word holds the device type. Any id other than CD audio yields an empty type,
    // for which there is no built-in factory.
    if (flags & MCI_OPEN_TYPE_ID) return LOWORD(p.dwDeviceTypeId) == MCI_DEVTYPE_CD_AUDIO ? "cdaudio" : "";
    return Lower(p.lpstrDeviceType);
}

MciDeviceFactory FactoryOf(const std::string& type) {
    MciTable& t = Table();
    {
        std::lock_guard lock(t.factoryMutex);
        auto it = t.replaced.find(type);
        // A replacement wins over the built-in device of the same type. It is returned as a copy,
        // so it runs after the lock is released and may itself call SetMciDeviceFactory.
        if (it != t.replaced.end()) return it->second;
    }
    if (type == "cdaudio") return OpenCdAudioDevice;
    if (type == "avivideo") return OpenAviVideoDevice;
    return {};
}

CMciDevice* Find(MCIDEVICEID id) {
    auto& d = Table().devices;
    auto it = d.find(id);
    return it == d.end() ? nullptr : it->second.get();
}

// A command that completed notifies at once when asked.
MCIERROR Done(MCIDEVICEID id, DWORD flags, const MCI_GENERIC_PARMS* p, MCIERROR err) {
    if (err == 0 && (flags & MCI_NOTIFY) && p) PostMciNotify(p->dwCallback, MCI_NOTIFY_SUCCESSFUL, id);
    return err;
}

MCIERROR Open(UINT command, DWORD flags, MCI_ANIM_OPEN_PARMS& p) {
    if (command != MCI_OPEN) return MCIERR_UNRECOGNIZED_COMMAND;
    const MciDeviceFactory factory = FactoryOf(TypeOf(p, flags));
    if (!factory) return MCIERR_INVALID_DEVICE_NAME;
    std::unique_ptr<CMciDevice> device;
    // The id is taken only after the factory has delivered a device, so a failed open uses up no
    // id and adds nothing to the table.
    if (const MCIERROR err = factory(p, flags, &device)) return err;
    if (!device) return MCIERR_HARDWARE;
    MciTable& t = Table();
    const MCIDEVICEID id = t.next++;
    device->Attach(id);
    t.devices[id] = std::move(device);
    p.wDeviceID = id;
    return Done(id, flags, &p, 0);
}

}  // namespace

void PostMciNotify(HWND callback, WPARAM code, MCIDEVICEID device) {
    if (callback) PostMessage(callback, MM_MCINOTIFY, code, static_cast<LPARAM>(device));
}

// The notification is sent at most once per arming. The flag is tested and cleared under the
// mutex, so when the end of a play and a cancel meet, the first one posts and the other does
// nothing.
void CMciDevice::NotifyPlayEnd(bool ok) {
    std::lock_guard lock(m_notifyMutex);
    if (!m_bNotifyArmed) return;
    m_bNotifyArmed = false;
    PostMciNotify(m_hNotify, ok ? MCI_NOTIFY_SUCCESSFUL : MCI_NOTIFY_FAILURE, m_nId);
}

void CMciDevice::ArmPlayNotify(HWND callback) {
    std::lock_guard lock(m_notifyMutex);
    m_hNotify = callback;
    m_bNotifyArmed = true;
}

void CMciDevice::CancelPlayNotify(WPARAM code) {
    std::lock_guard lock(m_notifyMutex);
    if (!m_bNotifyArmed) return;
    m_bNotifyArmed = false;
    PostMciNotify(m_hNotify, code, m_nId);
}

// Drops the notification without posting, unlike CancelPlayNotify.
void CMciDevice::DisarmPlayNotify() {
    std::lock_guard lock(m_notifyMutex);
    m_bNotifyArmed = false;
}

MCIERROR mciSendCommand(MCIDEVICEID, UINT command, DWORD flags, MCI_ANIM_OPEN_PARMS* parms) {
    if (!parms) return MCIERR_NULL_PARAMETER_BLOCK;
    return Open(command, flags, *parms);
}

MCIERROR mciSendCommand(MCIDEVICEID, UINT command, DWORD flags, MCI_OPEN_PARMS* parms) {
    if (!parms) return MCIERR_NULL_PARAMETER_BLOCK;
    MCI_ANIM_OPEN_PARMS p;
    static_cast<MCI_OPEN_PARMS&>(p) = *parms;
    // The plain block has no parent window field, so the flag announcing one is removed before the
    // device sees it.
    const MCIERROR err = Open(command, flags & ~DWORD{MCI_ANIM_OPEN_PARENT}, p);
    // The open wrote the id into the local copy, so it has to be carried back to the caller's
    // block.
    parms->wDeviceID = p.wDeviceID;
    return err;
}

MCIERROR mciSendCommand(MCIDEVICEID id, UINT command, DWORD flags, MCI_GENERIC_PARMS* parms) {
    if (command != MCI_CLOSE && command != MCI_STOP) return MCIERR_UNRECOGNIZED_COMMAND;
    // Stop and close may come without a block, unless a notification is wanted, as the block holds
    // the window to notify.
    if (!parms && (flags & MCI_NOTIFY)) return MCIERR_NULL_PARAMETER_BLOCK;
    CMciDevice* d = Find(id);
    if (!d) return MCIERR_INVALID_DEVICE_ID;
    // The cancel comes before the stop or the erase, so a running play is reported as aborted; if
    // the device then reports its end, nothing is armed any more.
    d->CancelPlayNotify(MCI_NOTIFY_ABORTED);
    if (command == MCI_STOP) return Done(id, flags, parms, d->Stop());
    // The device stops as it goes.
    Table().devices.erase(id);
    return Done(id, flags, parms, 0);
}

MCIERROR mciSendCommand(MCIDEVICEID id, UINT command, DWORD flags, MCI_PLAY_PARMS* parms) {
    if (command != MCI_PLAY) return MCIERR_UNRECOGNIZED_COMMAND;
    if (!parms) return MCIERR_NULL_PARAMETER_BLOCK;
    CMciDevice* d = Find(id);
    if (!d) return MCIERR_INVALID_DEVICE_ID;
    const bool notify = (flags & MCI_NOTIFY) != 0;
    // This goes to the window of the earlier play, before arming replaces it. The code tells that
    // window whether a new notifying play took over or the old notification was simply dropped.
    d->CancelPlayNotify(notify ? MCI_NOTIFY_SUPERSEDED : MCI_NOTIFY_ABORTED);
    // Armed before Play starts, so that an end reported while Play is still running is not lost.
    if (notify) d->ArmPlayNotify(parms->dwCallback);
    const MCIERROR err = d->Play(flags, *parms);
    // A play that fails to start is reported by the return value alone. Success does not go
    // through Done either, because its message is due at the end of the movie or track, not at the
    // start.
    if (err) d->DisarmPlayNotify();
    return err;
}

MCIERROR mciSendCommand(MCIDEVICEID id, UINT command, DWORD flags, MCI_SET_PARMS* parms) {
    if (command != MCI_SET) return MCIERR_UNRECOGNIZED_COMMAND;
    if (!parms) return MCIERR_NULL_PARAMETER_BLOCK;
    CMciDevice* d = Find(id);
    if (!d) return MCIERR_INVALID_DEVICE_ID;
    return Done(id, flags, parms, d->Set(flags, *parms));
}

MCIERROR mciSendCommand(MCIDEVICEID id, UINT command, DWORD flags, MCI_STATUS_PARMS* parms) {
    if (command != MCI_STATUS) return MCIERR_UNRECOGNIZED_COMMAND;
    if (!parms) return MCIERR_NULL_PARAMETER_BLOCK;
    CMciDevice* d = Find(id);
    if (!d) return MCIERR_INVALID_DEVICE_ID;
    return Done(id, flags, parms, d->Status(flags, *parms));
}

MCIERROR mciSendCommand(MCIDEVICEID id, UINT command, DWORD flags, MCI_ANIM_WINDOW_PARMS* parms) {
    if (command != MCI_WINDOW) return MCIERR_UNRECOGNIZED_COMMAND;
    if (!parms) return MCIERR_NULL_PARAMETER_BLOCK;
    CMciDevice* d = Find(id);
    if (!d) return MCIERR_INVALID_DEVICE_ID;
    return Done(id, flags, parms, d->Window(flags, *parms));
}

MCIERROR mciSendCommand(MCIDEVICEID id, UINT command, DWORD flags, MCI_ANIM_RECT_PARMS* parms) {
    if (command != MCI_PUT) return MCIERR_UNRECOGNIZED_COMMAND;
    if (!parms) return MCIERR_NULL_PARAMETER_BLOCK;
    CMciDevice* d = Find(id);
    if (!d) return MCIERR_INVALID_DEVICE_ID;
    return Done(id, flags, parms, d->Put(flags, *parms));
}

MciDeviceFactory SetMciDeviceFactory(const std::string& type, MciDeviceFactory factory) {
    MciTable& t = Table();
    std::lock_guard lock(t.factoryMutex);
    MciDeviceFactory old;
    auto it = t.replaced.find(type);
    if (it != t.replaced.end()) {
        old = std::move(it->second);
        t.replaced.erase(it);
    }
    // An empty factory leaves the type without a replacement, which brings the built-in device
    // back. Passing the returned factory in again restores the earlier state.
    if (factory) t.replaced[type] = std::move(factory);
    return old;
}

int OpenMciDeviceCount() { return static_cast<int>(Table().devices.size()); }
