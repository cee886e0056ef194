#pragma once
// The program's main function, callable in-process so that end-to-end tests run the whole engine
// on a game folder with the headless backend and the virtual clock.
#include <functional>

#include "platform/msg/Clock.h"

class CVornithApp;

struct TesselRunOptions {
    // Open a real window; otherwise the backend the caller installed is used.
    bool useSdl = true;
    ClockKind clock = ClockKind::Real;
    // Called after a successful start-up, before the message loop.
    std::function<void(CVornithApp&)> onStarted;
};

// The options the environment asks for: TESSEL_BACKEND=headless (a headless backend is installed
// for the run), TESSEL_CLOCK=virtual.
TesselRunOptions RunOptionsFromEnvironment();

// Runs the program: argv[1], when given, is the game folder (else the program's own folder).
// Returns the exit code: 0 after a normal end or when another copy runs, 1 when start-up failed.
int TesselMain(int argc, char** argv, const TesselRunOptions& options);
