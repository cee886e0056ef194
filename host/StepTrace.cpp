/*
 * Keeps a single process-wide sink, built on first use, and passes step names to it only while one
 * is set.
 */
#include "host/StepTrace.h"

namespace {

StepTraceSink& sinkSlot() {
    static StepTraceSink sink;
    return sink;
}

}  // namespace

StepTraceSink SetStepTraceSink(StepTraceSink sink) {
    StepTraceSink old = std::move(sinkSlot());
    sinkSlot() = std::move(sink);
    return old;
}

void TraceStep(const char* step) {
    if (auto& sink = sinkSlot()) sink(step);
}
