/*
 * Supplies the polled keyboard state, the lParam of key messages and a timer for key repeats.
 * Polling copies a snapshot from the backend, while CKeyRepeat only does arithmetic on the tick
 * values its caller passes in.
 */
#include "platform/ui/Keyboard.h"

#include <algorithm>
#include <cstring>

#include "platform/msg/Messages.h"
#include "platform/ui/WindowBackend.h"

BOOL CKeyboardDevice::GetDeviceState(DWORD size, void* data) {
    if (!m_bAcquired || size != 256 || !data) return FALSE;
    // Starts zeroed, so without a backend all keys read as up.
    BYTE state[256]{};
    if (IWindowBackend* b = GetWindowBackend()) b->ReadKeyboard(state);
    std::memcpy(data, state, sizeof state);
    return TRUE;
}

BOOL CKeyboardDevice::Acquire() {
    m_bAcquired = true;
    return TRUE;
}

void CKeyboardDevice::Unacquire() { m_bAcquired = false; }

BYTE ScanCodeOfKey(UINT vk) {
    switch (vk) {
        case VK_RETURN: return DIK_RETURN;
        case VK_CONTROL: return DIK_LCONTROL;
        case VK_ESCAPE: return DIK_ESCAPE;
        case VK_SPACE: return DIK_SPACE;
        case VK_SHIFT: return DIK_LSHIFT;
        case VK_LEFT: return DIK_LEFT;
        case VK_UP: return DIK_UP;
        case VK_RIGHT: return DIK_RIGHT;
        case VK_DOWN: return DIK_DOWN;
        default: return 0;
    }
}

LPARAM KeyMessageLParam(UINT vk, bool down, bool wasDown) {
    const BYTE scan = ScanCodeOfKey(vk);
    // A first press of VK_LEFT (scan 0xCB) gives 0x014B0001: the low seven bits 0x4B in the scan
    // field and the high bit as the extended flag. Its release gives 0xC14B0001.
    DWORD lp = 1u | (static_cast<DWORD>(scan & 0x7F) << 16);
    if (scan & 0x80) lp |= 1u << 24;  // extended key
    if (wasDown) lp |= 1u << 30;
    if (!down) lp |= 1u << 31;
    return static_cast<LPARAM>(lp);
}

void CKeyRepeat::Press(DWORD now) {
    m_bHeld = true;
    m_next = now + m_delay;
}

int CKeyRepeat::Due(DWORD now) {
    // The signed difference keeps the comparison right across a tick count wrap.
    if (!m_bHeld || static_cast<std::int32_t>(now - m_next) < 0) return 0;
    // Counted from now, not from the missed time: due at 1500 but polled at 1600, with an interval
    // of 33, the next repeat is at 1633.
    m_next = now + m_interval;
    return 1;
}

DWORD CKeyRepeat::MsToNext(DWORD now, DWORD maxMs) const {
    if (!m_bHeld) return maxMs;
    const auto left = static_cast<std::int32_t>(m_next - now);
    return left <= 0 ? 0 : std::min<DWORD>(static_cast<DWORD>(left), maxMs);
}
