// Preloaded into a program under measurement: the first time a frame goes to the screen (a window
// surface update, or a renderer's present) the clock is written, as nanoseconds of CLOCK_MONOTONIC,
// to the file descriptor named by TESSEL_FIRST_PRESENT_FD. The real SDL functions run as ever.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::atomic<bool> g_reported{false};

void ReportOnce() {
    if (g_reported.exchange(true)) return;
    const char* fd = std::getenv("TESSEL_FIRST_PRESENT_FD");
    if (!fd) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::string line = std::to_string(static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec) + "\n";
    if (write(std::atoi(fd), line.data(), line.size()) < 0) std::perror("first present");
}

template <typename Fn>
Fn Real(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int n) {
    static const auto real = Real<int (*)(void*, const void*, int)>("SDL_UpdateWindowSurfaceRects");
    const int result = real(window, rects, n);
    ReportOnce();
    return result;
}

extern "C" int SDL_UpdateWindowSurface(void* window) {
    static const auto real = Real<int (*)(void*)>("SDL_UpdateWindowSurface");
    const int result = real(window);
    ReportOnce();
    return result;
}

extern "C" void SDL_RenderPresent(void* renderer) {
    static const auto real = Real<void (*)(void*)>("SDL_RenderPresent");
    real(renderer);
    ReportOnce();
}
