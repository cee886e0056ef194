#pragma once
// The table of 100 timer slots. Each running slot holds the id of one periodic timer whose
// callback posts WM_MMTIMER to the view; the view maps the id back to the slot and runs its job.
#include "platform/msg/Messages.h"

enum TimerSlot : int {
    TMR_WAIT = 2,
    TMR_TEXT_WAIT = 4,
    TMR_SE_WAIT = 6,
    TMR_BGM_FADE_OUT = 7,
    TMR_BGM_FADE_IN = 8,
    TMR_BGM_FADE_OUT_WAIT = 9,
    TMR_BGM_FADE_IN_WAIT = 10,
    TMR_BGM_LEVEL_FADE = 11,
    TMR_SE_LEVEL_FADE = 12,
    TMR_BG_ANIM = 14,
    TMR_CHARA_ANIM = 20,  // + character 0 to 9
    TMR_LAYER_ANIM = 30,
    TMR_CLICK_WAIT_ICON = 31,
    TMR_STARTUP = 40,
    TMR_GRAPH_POLL = 41,
    TMR_UNUSED_42 = 42,  // never started, only stopped
    TMR_VOICE_POLL = 43,
    TMR_TALK_ANIM = 44,
    TMR_CD_LOOP = 46,
    TMR_MAP_SCREEN = 47,
    TMR_MAP_ANIM = 48,
    TMR_MOVIE_POLL = 49,
};

constexpr int kTimerSlotCount = 100;
constexpr int kCharaAnimSlots = 10;
// The id a free slot holds.
constexpr UINT kFreeTimerId = 0xFFFFFFFFu;

// Posted to the view by the timer callback: wParam = timer id, lParam = 0.
constexpr UINT WM_MMTIMER = WM_USER + 10;

// UI thread only.
extern UINT g_nTimerId[kTimerSlotCount];
