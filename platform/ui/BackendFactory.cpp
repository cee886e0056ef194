/*
 * Picks the window backend from the environment, tells whether it can show a window, and creates
 * it.
 */
#include "platform/ui/BackendFactory.h"

#include <cstdlib>
#include <cstring>

#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/SdlBackend.h"

BackendKind BackendKindFromEnvironment() {
    const char* v = std::getenv("TESSEL_BACKEND");
    // The match is exact and case-sensitive: an unset variable, or "Headless", selects SDL.
    return v && std::strcmp(v, "headless") == 0 ? BackendKind::Headless : BackendKind::Sdl;
}

bool DisplayAvailable(BackendKind kind) {
    if (kind == BackendKind::Headless) return true;
    // Without a display server named, SDL would only find drivers that open no visible window.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) return false;
    // Naming a display is not enough; the SDL backend's own check decides.
    return CSdlBackend::VideoAvailable();
}

std::unique_ptr<IWindowBackend> CreateWindowBackend(BackendKind kind) {
    if (kind == BackendKind::Headless) return std::make_unique<CHeadlessBackend>();
    return std::make_unique<CSdlBackend>();
}
