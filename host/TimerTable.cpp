// Starting and stopping timer slots and mapping a tick back to its slot.
#include "host/TimerTable.h"

#include <algorithm>

#include "host/EngineGlobals.h"
#include "host/EngineRegistry.h"
#include "host/HostMessages.h"
#include "host/ResumeHold.h"
#include "host/VornithView.h"
#include "platform/msg/MessageBox.h"

UINT g_nTimerId[kTimerSlotCount];

namespace {

// The id a slot holds while its timer waits for a retry; the clock never gives out 0.
constexpr UINT kStandInId = 0;
// Retries of a refused timer back off up to this delay (or the slot's period when shorter).
constexpr UINT kMaxRetryDelayMs = 1000;

// Runs on the timer's own thread: touches nothing but the window handle and the queue.
void MMTimerProc(UINT timerId, UINT, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
    PostMessage(static_cast<HWND>(user), WM_MMTIMER, timerId, 0);
}

UINT ClockMaxPeriod(const CVornithView& view) {
    return std::max<UINT>(1, view.m_host.m_timeCaps.wPeriodMax);
}

// The retry tick of a refused timer names its slot and the retry it belongs to, so a retry of a
// slot stopped or restarted since then is recognised and dropped.
LPARAM StandInTag(UINT generation) { return static_cast<LPARAM>((static_cast<std::uint64_t>(generation) << 1) | 1); }

void PostStandInRetry(CVornithView& view, int slot, DWORD delayMs) {
    CHostPart& h = view.m_host;
    PostMessageAfter(view.GetSafeHwnd(), WM_MMTIMER, static_cast<WPARAM>(slot), StandInTag(h.m_nStandInGeneration[slot]),
                     delayMs);
}

// Creates the clock timer for the slot's next stretch: the whole period, or as much of it as the
// clock takes. FALSE when the clock refuses.
BOOL ArmSlot(CVornithView& view, int slot) {
    CHostPart& h = view.m_host;
    const UINT chunk = std::min(h.m_nSlotRemaining[slot], ClockMaxPeriod(view));
    const UINT id = timeSetEvent(chunk, h.m_timeCaps.wPeriodMin, MMTimerProc, view.GetSafeHwnd(), TIME_PERIODIC);
    if (id == 0) return FALSE;
    h.m_nSlotChunk[slot] = chunk;
    g_nTimerId[slot] = id;
    return TRUE;
}

// The clock refused: the slot waits for a retry, which comes at once and then less and less
// often, so a wait on this slot still ends once a timer can be made.
void EnterStandIn(CVornithView& view, int slot) {
    CHostPart& h = view.m_host;
    g_nTimerId[slot] = kStandInId;
    ++h.m_nStandInGeneration[slot];
    h.m_nStandInDelay[slot] = 0;
    PostStandInRetry(view, slot, 0);
}

void ArmOrRetry(CVornithView& view, int slot) {
    if (!ArmSlot(view, slot)) EnterStandIn(view, slot);
}

void KillSlotTimer(int slot) {
    const UINT id = g_nTimerId[slot];
    if (id != kFreeTimerId && id != kStandInId) timeKillEvent(id);
}

}  // namespace

UINT StartTimer(CVornithView& view, int slot, UINT ms) {
    if (slot < 0 || slot >= kTimerSlotCount) return 0;
    if (g_nTimerId[slot] != kFreeTimerId) StopTimer(view, slot);
    CHostPart& h = view.m_host;
    const UINT period = ms == 0 ? 1 : ms;
    h.m_nSlotPeriod[slot] = period;
    h.m_nSlotRemaining[slot] = period;
    ArmOrRetry(view, slot);
    return g_nTimerId[slot];
}

void StopTimer(CVornithView& view, int slot) {
    if (slot < 0 || slot >= kTimerSlotCount) return;
    if (g_nTimerId[slot] == kFreeTimerId) return;
    KillSlotTimer(slot);
    g_nTimerId[slot] = kFreeTimerId;
    ++view.m_host.m_nStandInGeneration[slot];
}

BOOL IsTimerRunning(int slot) { return slot >= 0 && slot < kTimerSlotCount && g_nTimerId[slot] != kFreeTimerId; }

int FindTimerSlot(UINT timerId) {
    if (timerId == kStandInId || timerId == kFreeTimerId) return -1;
    for (int slot = 0; slot < kTimerSlotCount; ++slot)
        if (g_nTimerId[slot] == timerId) return slot;
    return -1;
}

void RunSlotJob(CVornithView& view, int slot) {
    if (HoldResumingTick(view, slot)) return;
    if (TimerJob job = EngineRegistry().jobs.Get(slot)) job(view, slot);
}

namespace {

// The retry of a refused timer (lParam, the retry's tag; wParam, the slot); the job runs when the
// new timer's period has passed.
void RetryRefusedTimer(CVornithView& view, WPARAM wParam, LPARAM lParam) {
    CHostPart& h = view.m_host;
    const int slot = static_cast<int>(wParam);
    if (slot < 0 || slot >= kTimerSlotCount || g_nTimerId[slot] != kStandInId ||
        lParam != StandInTag(h.m_nStandInGeneration[slot]))
        return;
    if (ArmSlot(view, slot)) return;
    h.m_nStandInDelay[slot] =
        std::min({std::max<UINT>(1, h.m_nStandInDelay[slot] * 2), kMaxRetryDelayMs, h.m_nSlotPeriod[slot]});
    PostStandInRetry(view, slot, h.m_nStandInDelay[slot]);
}

bool IsAnimSlot(int slot) {
    return slot == TMR_BG_ANIM || slot == TMR_LAYER_ANIM ||
           (slot >= TMR_CHARA_ANIM && slot < TMR_CHARA_ANIM + kCharaAnimSlots);
}

}  // namespace

void OnMMTimer(CVornithView& view, WPARAM wParam, LPARAM lParam) {
    if (g_bShutdown) return;
    if (lParam != 0)
        RetryRefusedTimer(view, wParam, lParam);
    else
        OnScriptTimer(view, static_cast<UINT>(wParam));
}

int FindAnimTimerSlot(UINT timerId) {
    const int slot = FindTimerSlot(timerId);
    if (slot < 0) AfxMessageBox(kMsgTimerIdNotConverted, MB_OK);
    return slot;
}

void OnScriptTimer(CVornithView& view, UINT timerId) {
    if (g_bShutdown) return;
    CHostPart& h = view.m_host;
    int slot = FindTimerSlot(timerId);
    // A tick of a timer stopped after it had posted its message finds no slot.
    if (slot < 0 || !EngineRegistry().jobs.Get(slot)) return;
    if (IsAnimSlot(slot) && (slot = FindAnimTimerSlot(timerId)) < 0) return;
    if (h.m_nSlotPeriod[slot] > ClockMaxPeriod(view)) {
        // A period longer than the clock takes: count its stretches down before the job runs.
        h.m_nSlotRemaining[slot] -= std::min(h.m_nSlotRemaining[slot], h.m_nSlotChunk[slot]);
        if (h.m_nSlotRemaining[slot] > 0) {
            if (h.m_nSlotRemaining[slot] < h.m_nSlotChunk[slot]) {
                KillSlotTimer(slot);
                ArmOrRetry(view, slot);
            }
            return;
        }
        RunSlotJob(view, slot);
        // The job may have stopped or restarted the slot; otherwise the next period begins.
        if (g_nTimerId[slot] != timerId) return;
        h.m_nSlotRemaining[slot] = h.m_nSlotPeriod[slot];
        if (h.m_nSlotChunk[slot] != std::min(h.m_nSlotRemaining[slot], ClockMaxPeriod(view))) {
            KillSlotTimer(slot);
            ArmOrRetry(view, slot);
        }
        return;
    }
    RunSlotJob(view, slot);
}

void KillScriptTimers(CVornithView& view) {
    static constexpr int kScriptSlots[] = {
        TMR_WAIT, TMR_TEXT_WAIT, TMR_SE_WAIT, TMR_BGM_FADE_OUT, TMR_BGM_FADE_IN, TMR_BGM_FADE_OUT_WAIT,
        TMR_BGM_FADE_IN_WAIT, TMR_BGM_LEVEL_FADE, TMR_SE_LEVEL_FADE, TMR_BG_ANIM, TMR_LAYER_ANIM,
        TMR_CLICK_WAIT_ICON, TMR_STARTUP, TMR_GRAPH_POLL, TMR_UNUSED_42, TMR_VOICE_POLL, TMR_TALK_ANIM};
    for (int slot : kScriptSlots) StopTimer(view, slot);
    for (int i = 0; i < kCharaAnimSlots; ++i) StopTimer(view, TMR_CHARA_ANIM + i);
}

void StopAllTimers(CVornithView& view) {
    for (int slot = 0; slot < kTimerSlotCount; ++slot) StopTimer(view, slot);
}

void FreeTimerTable() { std::fill(std::begin(g_nTimerId), std::end(g_nTimerId), kFreeTimerId); }
