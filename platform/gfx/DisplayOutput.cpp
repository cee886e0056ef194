/*
 * Keeps the installed output in one function-local static, and reads it back as null while present
 * is empty.
 */
#include "platform/gfx/DisplayOutput.h"

#include <utility>

namespace {

DisplayOutput& Slot() {
    static DisplayOutput output;
    return output;
}

}  // namespace

void SetDisplayOutput(DisplayOutput output) { Slot() = std::move(output); }

const DisplayOutput* GetDisplayOutput() { return Slot().present ? &Slot() : nullptr; }
