#pragma once
// Starting and stopping timer slots, and mapping a tick back to its slot and its job. Every
// subsystem that waits or animates starts its slots here; the jobs come from the subsystems'
// registrations (host/EngineRegistry.h).
#include "host/TimerSlots.h"

class CVornithView;

// Starts a periodic timer on slot (a running slot is replaced; 0 ms runs at 1 ms). Returns the id
// the slot holds. A period longer than the clock takes runs on shorter timers until it has
// passed; a timer the clock refuses is retried (backing off) until it runs.
UINT StartTimer(CVornithView& view, int slot, UINT ms);
// Stops the slot's timer; a free slot is left alone.
void StopTimer(CVornithView& view, int slot);
BOOL IsTimerRunning(int slot);
// WM_MMTIMER: wParam is the timer id; lParam is non-zero for the retry of a refused timer.
void OnMMTimer(CVornithView& view, WPARAM wParam, LPARAM lParam);
// The dispatch of a tick: runs the job of the slot holding the id; an id no slot holds is dropped.
void OnScriptTimer(CVornithView& view, UINT timerId);
// The slot of an animation tick's id, scanned from slot 0; -1, told to the player, when no slot
// holds it.
int FindAnimTimerSlot(UINT timerId);
// Runs the job registered for the slot (a tick whose slot has no job is dropped).
void RunSlotJob(CVornithView& view, int slot);
// Stops every slot 0 to 99 (the destructor's last word on timers).
void StopAllTimers(CVornithView& view);
// Marks every slot free without touching timers (the constructor).
void FreeTimerTable();
// The slot holding the id, or -1.
int FindTimerSlot(UINT timerId);
// Stops the script's slots (2, 4, 6-12, 14, 20-31, 40-44); 46 to 49 keep running.
void KillScriptTimers(CVornithView& view);
// The animation slots of the drawing scene around effects and loads.
void StopAnimTimers(CVornithView& view);
void RestartAnimTimers(CVornithView& view);
