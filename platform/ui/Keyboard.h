#pragma once
// The keyboard poll: a 256-byte state indexed by scan code (DIK_), bit 7 set while a key is
// held, read from the window backend. And the key-message details the backends share.
#include "platform/core/Types.h"

enum : BYTE {
    DIK_ESCAPE = 0x01,
    DIK_RETURN = 0x1C,
    DIK_LCONTROL = 0x1D,
    DIK_LSHIFT = 0x2A,
    DIK_RSHIFT = 0x36,
    DIK_SPACE = 0x39,
    DIK_NUMPADENTER = 0x9C,
    DIK_RCONTROL = 0x9D,
    DIK_UP = 0xC8,
    DIK_LEFT = 0xCB,
    DIK_RIGHT = 0xCD,
    DIK_DOWN = 0xD0,
};

// The system keyboard as the engine polls it.
class CKeyboardDevice {
public:
    // Reads the state into data (size must be 256). FALSE when not acquired or size is wrong;
    // the buffer then keeps what it held.
    BOOL GetDeviceState(DWORD size, void* data);
    BOOL Acquire();
    void Unacquire();
    bool IsAcquired() const { return m_bAcquired; }

private:
    bool m_bAcquired = false;
};

// lParam of WM_KEYDOWN / WM_KEYUP: repeat count 1, the scan code, bit 30 the previous state,
// bit 31 set for a release.
LPARAM KeyMessageLParam(UINT vk, bool down, bool wasDown);
// The scan code (DIK_) of a virtual key the backends report, 0 for others.
BYTE ScanCodeOfKey(UINT vk);

// Key repeat for keys the system does not repeat itself (Ctrl): the first repeat follows the
// press after the delay, the next ones every interval, as long as the key is held.
class CKeyRepeat {
public:
    explicit CKeyRepeat(DWORD delayMs = 500, DWORD intervalMs = 33) : m_delay(delayMs), m_interval(intervalMs) {}
    void Press(DWORD now);
    void Release() { m_bHeld = false; }
    bool Held() const { return m_bHeld; }
    // Number of repeats due by now (0 or 1 at a time: a late poll does not burst).
    int Due(DWORD now);
    // Milliseconds until the next repeat is due (0 when it is), or maxMs when not held.
    DWORD MsToNext(DWORD now, DWORD maxMs) const;

private:
    DWORD m_delay;
    DWORD m_interval;
    bool m_bHeld = false;
    DWORD m_next = 0;
};
