// Starting and stopping timer slots and mapping a tick back to its slot.
#include <algorithm>

#include "host/HostMessages.h"
#include "host/VornithView.h"
#include "platform/ui/MessageBox.h"

UINT g_nTimerId[kTimerSlotCount];

namespace {

// Runs on the timer's own thread: touches nothing but the window handle and the queue.
void MMTimerProc(UINT timerId, UINT, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
    PostMessage(static_cast<HWND>(user), WM_MMTIMER, timerId, 0);
}

// Slots whose ticks run a job; ticks of any other slot are dropped.
bool slotHasJob(int slot) {
    switch (slot) {
        case TMR_WAIT: case TMR_TEXT_WAIT: case TMR_SE_WAIT:
        case TMR_BGM_FADE_OUT: case TMR_BGM_FADE_IN: case TMR_BGM_FADE_OUT_WAIT: case TMR_BGM_FADE_IN_WAIT:
        case TMR_BGM_LEVEL_FADE: case TMR_SE_LEVEL_FADE: case TMR_BG_ANIM: case TMR_LAYER_ANIM:
        case TMR_CLICK_WAIT_ICON: case TMR_STARTUP: case TMR_GRAPH_POLL: case TMR_VOICE_POLL:
        case TMR_TALK_ANIM: case TMR_CD_LOOP: case TMR_MAP_SCREEN: case TMR_MAP_ANIM: case TMR_MOVIE_POLL:
            return true;
        default:
            return slot >= TMR_CHARA_ANIM && slot < TMR_CHARA_ANIM + kCharaAnimSlots;
    }
}

}  // namespace

UINT CVornithView::StartTimer(int slot, UINT ms) {
    if (slot < 0 || slot >= kTimerSlotCount) return 0;
    if (g_nTimerId[slot] != kFreeTimerId) StopTimer(slot);
    const UINT period = ms == 0 ? 1 : ms;
    m_nSlotPeriod[slot] = period;
    UINT id = timeSetEvent(period, m_timeCaps.wPeriodMin, MMTimerProc, GetSafeHwnd(), TIME_PERIODIC);
    if (id == 0) {
        // The timer could not be created. A wait on this slot must still end: the slot gets a
        // stand-in id whose tick is posted at once; that tick retries the timer and runs the job.
        id = m_nNextStandInId++;
        PostMessage(GetSafeHwnd(), WM_MMTIMER, id, 0);
    }
    g_nTimerId[slot] = id;
    return id;
}

void CVornithView::StopTimer(int slot) {
    if (slot < 0 || slot >= kTimerSlotCount) return;
    const UINT id = g_nTimerId[slot];
    if (id == kFreeTimerId) return;
    if (!IsStandInId(id)) timeKillEvent(id);
    g_nTimerId[slot] = kFreeTimerId;
}

BOOL CVornithView::IsTimerRunning(int slot) const {
    return slot >= 0 && slot < kTimerSlotCount && g_nTimerId[slot] != kFreeTimerId;
}

bool CVornithView::IsStandInId(UINT id) { return id >= kFirstStandInId && id != kFreeTimerId; }

void CVornithView::OnMMTimer(WPARAM timerId) {
    if (g_bShutdown) return;
    OnScriptTimer(static_cast<UINT>(timerId));
}

void CVornithView::OnTimer(UINT timerId) { OnScriptTimer(timerId); }

int CVornithView::FindTimerSlot(UINT timerId) {
    for (int slot = 0; slot < kTimerSlotCount; ++slot)
        if (g_nTimerId[slot] == timerId) return slot;
    return -1;
}

void CVornithView::OnScriptTimer(UINT timerId) {
    if (g_bShutdown || timerId == kFreeTimerId) return;
    int slot = FindTimerSlot(timerId);
    // A tick of a timer stopped after it had posted its message finds no slot.
    if (slot < 0 || !slotHasJob(slot)) return;
    if (IsStandInId(timerId)) {
        // Try the real timer again; if it still cannot be made another stand-in tick is queued.
        StartTimer(slot, m_nSlotPeriod[slot]);
    }
    RunSlotJob(slot);
}

void CVornithView::KillScriptTimers() {
    static constexpr int kScriptSlots[] = {
        TMR_WAIT, TMR_TEXT_WAIT, TMR_SE_WAIT, TMR_BGM_FADE_OUT, TMR_BGM_FADE_IN, TMR_BGM_FADE_OUT_WAIT,
        TMR_BGM_FADE_IN_WAIT, TMR_BGM_LEVEL_FADE, TMR_SE_LEVEL_FADE, TMR_BG_ANIM, TMR_LAYER_ANIM,
        TMR_CLICK_WAIT_ICON, TMR_STARTUP, TMR_GRAPH_POLL, TMR_UNUSED_42, TMR_VOICE_POLL, TMR_TALK_ANIM};
    for (int slot : kScriptSlots) StopTimer(slot);
    for (int i = 0; i < kCharaAnimSlots; ++i) StopTimer(TMR_CHARA_ANIM + i);
}

void CVornithView::StopAllTimers() {
    for (int slot = 0; slot < kTimerSlotCount; ++slot) StopTimer(slot);
}

void CVornithView::FreeTimerTable() { std::fill(std::begin(g_nTimerId), std::end(g_nTimerId), kFreeTimerId); }
