#pragma once
// The choice of the window backend: SDL (a real window) or headless (everything in memory).
#include <memory>

#include "platform/ui/WindowBackend.h"

enum class BackendKind { Sdl, Headless };

// TESSEL_BACKEND=headless asks for the headless backend; anything else for SDL.
BackendKind BackendKindFromEnvironment();
// Whether the backend can show its window: the headless one always; SDL only with a display
// server set in the environment that answers, on a video driver that shows windows.
bool DisplayAvailable(BackendKind kind);
std::unique_ptr<IWindowBackend> CreateWindowBackend(BackendKind kind);
