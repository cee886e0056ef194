#pragma once
// The tables each subsystem fills with its own entries: opcode -> command handler and timer slot
// -> timer job. Built once, on first use, by RegisterSubsystems (host/Registration.cpp), which
// calls one Register... function per subsystem; the dispatcher and the timer table only look up.
#include <array>
#include <cstddef>

#include "platform/core/Types.h"

class CScriptLine;
class CVornithView;

// A command handler: 0 or a negative value, which the run loop ignores (a fatal error may still
// return 0, a wait may return -1); it goes by the game state instead. A handler that completes
// moves the program counter itself; one that waits sets a game state or the pause flag and
// returns.
using ScriptCommand = int (*)(CVornithView& view, const CScriptLine& line);
// The job of a timer slot, run on the UI thread for each tick of the slot's timer.
using TimerJob = void (*)(CVornithView& view, int slot);

class CCommandTable {
public:
    void Set(BYTE nOpcode, ScriptCommand fn) { m_handlers[nOpcode] = fn; }
    ScriptCommand Get(BYTE nOpcode) const { return m_handlers[nOpcode]; }

private:
    std::array<ScriptCommand, 256> m_handlers{};
};

class CTimerJobTable {
public:
    static constexpr int kSlots = 100;
    void Set(int slot, TimerJob job) {
        if (slot >= 0 && slot < kSlots) m_jobs[static_cast<size_t>(slot)] = job;
    }
    TimerJob Get(int slot) const { return slot >= 0 && slot < kSlots ? m_jobs[static_cast<size_t>(slot)] : nullptr; }

private:
    std::array<TimerJob, kSlots> m_jobs{};
};

struct CEngineRegistry {
    CCommandTable commands;
    CTimerJobTable jobs;
};

// The tables, filled by every subsystem on first use.
const CEngineRegistry& EngineRegistry();
