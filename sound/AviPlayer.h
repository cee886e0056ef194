#pragma once
// The movie command's player: one AVI file shown in the parent window through the "avivideo"
// device (platform/video/Mci.h), its end notified to the parent as MM_MCINOTIFY. One object
// lives for the whole run (g_aviPlayer).
#include "platform/msg/Window.h"
#include "platform/video/Mci.h"

constexpr int kMaxMoviePath = 260;

class CAviPlayer {
public:
    CAviPlayer();
    ~CAviPlayer();
    CAviPlayer(const CAviPlayer&) = delete;
    CAviPlayer& operator=(const CAviPlayer&) = delete;

    // Closes first, then opens the file (an engine path, refused from 260 bytes on) on the
    // parent; TRUE when it is open.
    BOOL Open(HWND parent, const char* path);
    // Shows it in the parent at the rectangle and starts it, its end to be notified. When one of
    // the three steps fails the device is closed and the player is no longer open (the movie
    // timer then ends the movie); FALSE.
    BOOL Play(int left, int top, int right, int bottom);
    // Stops and closes the device; FALSE when that fails (the device then stays).
    BOOL Close();
    // MM_MCINOTIFY: a notification from this movie's device (its end, or its failure) closes it;
    // one from any other device (the CD, an earlier movie) is left alone. 0.
    LRESULT OnNotify(HWND window, WPARAM code, LPARAM device);

    HWND m_hWndParent = 0;
    MCIDEVICEID m_nDeviceId = 0;
    BOOL m_bOpen = FALSE;
    RECT m_rcDest{};
};

extern CAviPlayer g_aviPlayer;
