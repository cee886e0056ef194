#pragma once
// The SDL backend's wait for input: it ends when the display sends something, when Wake is called
// (from any thread) or when the time is up. On an X display it watches the display's connection
// itself and is woken through a descriptor of its own, never through SDL's wait: SDL ends that by
// sending an event to one of its windows over a second connection, which the server may take
// after the UI thread has destroyed the window (an X error that ends the program). Other displays
// keep SDL's wait.
#include <SDL.h>

struct _XDisplay;

class CSdlEventWait {
public:
    CSdlEventWait();
    ~CSdlEventWait();
    CSdlEventWait(const CSdlEventWait&) = delete;
    CSdlEventWait& operator=(const CSdlEventWait&) = delete;

    // The display the window is on is watched from now on (UI thread); null forgets it.
    void Watch(SDL_Window* window);
    // UI thread: waits up to ms.
    void Wait(int ms);
    // Any thread: ends the wait that runs, or else the next one at once.
    void Wake();

private:
    int m_wakeFd = -1;
    _XDisplay* m_display = nullptr;
    Uint32 m_wakeEvent = 0;  // an event of ours that ends SDL's wait, on other displays
};
