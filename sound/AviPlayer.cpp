/*
 * Plays one movie at a time through MCI string-free commands, keeping the device id between calls.
 * Open must succeed before Play, which returns while the movie runs; the notification then reaches
 * OnNotify, which closes the device. The id tells whether there is a device to close, while
 * m_bOpen tells others whether a movie is open.
 */
#include "sound/AviPlayer.h"

#include <cstring>

CAviPlayer g_aviPlayer;

CAviPlayer::CAviPlayer() {
    SetRectEmpty(&m_rcDest);
    // The device table is made first, so that it outlives the player at exit.
    OpenMciDeviceCount();
}

CAviPlayer::~CAviPlayer() {
    if (m_nDeviceId != 0) Close();
}

BOOL CAviPlayer::Open(HWND parent, const char* path) {
    // The current movie ends even when the new path is then refused.
    Close();
    m_hWndParent = parent;
    char element[kMaxMoviePath];
    if (!path || std::strlen(path) >= sizeof element) return FALSE;
    std::strcpy(element, path);
    MCI_ANIM_OPEN_PARMS open;
    open.lpstrDeviceType = "avivideo";
    open.lpstrElementName = element;
    open.dwStyle = 0;
    open.hWndParent = parent;
    if (mciSendCommand(0, MCI_OPEN, MCI_WAIT | MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_ANIM_OPEN_PARENT, &open) != 0)
        return FALSE;
    m_nDeviceId = open.wDeviceID;
    m_bOpen = TRUE;
    return TRUE;
}

BOOL CAviPlayer::Play(int left, int top, int right, int bottom) {
    MCI_ANIM_WINDOW_PARMS window;
    window.hWnd = m_hWndParent;
    MCI_ANIM_RECT_PARMS put;
    SetRect(&put.rc, left, top, right, bottom);
    MCI_PLAY_PARMS play;
    play.dwCallback = m_hWndParent;
    // The order matters: window and rectangle are set, each waited for, before playback starts,
    // and the first failure skips the rest.
    if (mciSendCommand(m_nDeviceId, MCI_WINDOW, MCI_WAIT | MCI_ANIM_WINDOW_HWND, &window) == 0 &&
        mciSendCommand(m_nDeviceId, MCI_PUT, MCI_WAIT | MCI_ANIM_PUT_DESTINATION | MCI_ANIM_RECT, &put) == 0 &&
        mciSendCommand(m_nDeviceId, MCI_PLAY, MCI_NOTIFY, &play) == 0)
        return TRUE;
    MCI_GENERIC_PARMS close;
    // Close is not called here because it returns early when the stop fails and would then keep
    // the id.
    mciSendCommand(m_nDeviceId, MCI_CLOSE, MCI_WAIT, &close);
    // Nothing will end a movie that never started: the movie timer does once it sees the player
    // closed.
    m_nDeviceId = 0;
    m_bOpen = FALSE;
    return FALSE;
}

BOOL CAviPlayer::Close() {
    // Cleared before the commands, so the player reads as closed even if the device refuses; the
    // id is cleared only once the device is gone.
    m_bOpen = FALSE;
    MCI_GENERIC_PARMS generic;
    if (mciSendCommand(m_nDeviceId, MCI_STOP, MCI_WAIT, &generic) != 0) return FALSE;
    if (mciSendCommand(m_nDeviceId, MCI_CLOSE, MCI_WAIT, &generic) != 0) return FALSE;
    m_nDeviceId = 0;
    return TRUE;
}

LRESULT CAviPlayer::OnNotify(HWND, WPARAM, LPARAM device) {
    if (m_nDeviceId != 0 && static_cast<MCIDEVICEID>(device) == m_nDeviceId) Close();
    return 0;
}
