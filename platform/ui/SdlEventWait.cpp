#include "platform/ui/SdlEventWait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

}  // namespace

CSdlEventWait::CSdlEventWait() : m_wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    // Registered once here: Wake reads it from other threads.
    m_wakeEvent = SDL_RegisterEvents(1);
    if (m_wakeEvent == static_cast<Uint32>(-1)) m_wakeEvent = 0;
}

CSdlEventWait::~CSdlEventWait() {
    if (m_wakeFd >= 0) ::close(m_wakeFd);
}

void CSdlEventWait::Watch(SDL_Window* window) {
    m_display = nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) m_display = info.info.x11.display;
}

void CSdlEventWait::Wait(int ms) {
    if (!m_display && !OnX11()) {
        SDL_WaitEventTimeout(nullptr, ms);
        return;
    }
    int displayFd = -1;
    if (m_display) {
        // What the display sent so far is taken in, and what was drawn sent out, first: input
        // already read from the connection would not end the wait.
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || XEventsQueued(m_display, QueuedAlready) > 0) return;
        displayFd = ConnectionNumber(m_display);
    } else {
        // An X display with no window watched yet: its input is looked at every millisecond.
        ms = std::min(ms, 1);
    }
    pollfd fds[] = {{displayFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    ::poll(fds, 2, ms);
    std::uint64_t wakes;
    [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &wakes, sizeof wakes);
}

void CSdlEventWait::Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    // SDL's own wait, on other displays; on X it never runs, so the event is sent to no window.
    if (!m_wakeEvent || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Event e{};
    e.type = m_wakeEvent;
    SDL_PushEvent(&e);
}
