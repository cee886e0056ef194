#pragma once
// The names of start-up, shutdown and subsystem steps as they run. Nothing listens in a normal run;
// tests install a sink to check the order of the steps.
#include <functional>

using StepTraceSink = std::function<void(const char* step)>;

// Installs the sink; returns the one it replaces. An empty sink stops tracing.
StepTraceSink SetStepTraceSink(StepTraceSink sink);
void TraceStep(const char* step);
