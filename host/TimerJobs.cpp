// The job each timer slot runs on its tick (UI thread).
#include <cmath>

#include "host/StepTrace.h"
#include "host/VornithView.h"

namespace {

// A level fade covers its distance in 30 ticks. A music fade over the full range from 0 to 1 takes
// 133 ticks of 0.0075.
constexpr double kLevelFadeSteps = 30.0;
constexpr double kLevelFadeClose = 0.0075;
constexpr double kMusicFadeStep = 0.0075;

}  // namespace

// Slot timers are periodic, so a job meant to run once stops its own slot. It does so before
// resuming the script, which may start the same slot again; stopping afterwards would end that new
// wait.
void CVornithView::RunSlotJob(int slot) {
    switch (slot) {
        case TMR_WAIT:
            StopTimer(TMR_WAIT);
            m_bPaused = FALSE;
            ResumeScript(TRUE);
            return;
        case TMR_TEXT_WAIT:
            StopTimer(TMR_TEXT_WAIT);
            ContinueMessage();
            return;
        case TMR_SE_WAIT:
            StopTimer(TMR_SE_WAIT);
            if (IsMainSEPlaying()) {
                // Still playing: look again in 100 ms, with the game state left as it is.
                StartTimer(TMR_SE_WAIT, 100);
            } else {
                g_nGameState = GS_RUN;
                ResumeScript(TRUE);
            }
            return;
        case TMR_BGM_FADE_OUT:
        case TMR_BGM_FADE_OUT_WAIT:
            MusicFadeStepDown(slot);
            return;
        case TMR_BGM_FADE_IN:
        case TMR_BGM_FADE_IN_WAIT:
            MusicFadeStepUp(slot);
            return;
        case TMR_BGM_LEVEL_FADE:
            LevelFadeStep(m_dBGMLevel);
            return;
        case TMR_SE_LEVEL_FADE:
            LevelFadeStep(m_dSELevel);
            return;
        case TMR_CLICK_WAIT_ICON:
            if (!m_bWindowHidden) {
                AdvanceWaitIconFrame();
                AnimateWaitIcon();
            }
            return;
        case TMR_STARTUP:
            StopTimer(TMR_STARTUP);
            TraceStep("StartupLoad");
            LoadScripts();
            return;
        case TMR_GRAPH_POLL:
            PollMovieGraph();
            return;
        case TMR_VOICE_POLL:
            VoicePollStep();
            return;
        case TMR_TALK_ANIM:
            // Only the frame is skipped; the slot keeps ticking, so the mouth moves on once the
            // menu closes or the key is released.
            if (g_nGameState == GS_SYSTEM_MENU || IsSkipKeyHeld()) return;
            StepTalkAnim();
            return;
        case TMR_CD_LOOP:
            CdLoopStep();
            return;
        case TMR_MAP_SCREEN:
            MapScreenStep();
            return;
        case TMR_MAP_ANIM:
            MapAnimStep();
            return;
        case TMR_MOVIE_POLL:
            PollMovie();
            return;
        default:
            // Character slots are 20 to 29; a slot without a job falls through and does nothing.
            if (slot == TMR_BG_ANIM || slot == TMR_LAYER_ANIM ||
                (slot >= TMR_CHARA_ANIM && slot < TMR_CHARA_ANIM + kCharaAnimSlots))
                AnimStep(slot);
            return;
    }
}

// Every job that ends a wait comes through here (the text pause through ContinueMessage), so a
// resume that must not run under the open system menu is decided in this one place.
void CVornithView::ResumeScript(BOOL advance) {
    TraceStep("ResumeScript");
    if (advance) NextLine();
    RunScript();
}

void CVornithView::EndOneFade() {
    if (m_nLevelFades > 0) --m_nLevelFades;
}

void CVornithView::LevelFadeStep(double& level) {
    const double target = m_nLevelFadeTarget;
    // Both level slots are stopped, whichever of them ticked, but only one fade is counted off.
    auto endFade = [&] {
        StopTimer(TMR_SE_LEVEL_FADE);
        StopTimer(TMR_BGM_LEVEL_FADE);
        EndOneFade();
    };
    // With equal ends the step would be 0 and the level would never arrive, so the fade ends at
    // once. A level of 50.7 with both ends at 50 stays as it is.
    if (m_nLevelFadeStart == m_nLevelFadeTarget) {
        endFade();
        if (std::fabs(level - target) < kLevelFadeClose) level = target;
    } else {
        const bool rising = m_nLevelFadeStart < m_nLevelFadeTarget;
        const double step = std::abs(m_nLevelFadeTarget - m_nLevelFadeStart) / kLevelFadeSteps;
        level += rising ? step : -step;
        // The fade starts from the level truncated to a whole number, so a fractional level can
        // step past the target without ever coming close to it: passing it ends the fade too.
        const bool passed = rising ? level > target : level < target;
        // From 50 to 80 the step is 1. A level that began at 50.7 reads 79.7 after 29 ticks and
        // 80.7 after 30: never within 0.0075, but past the target, so it is set to 80.
        if (std::fabs(level - target) < kLevelFadeClose || passed) {
            endFade();
            level = target;
        }
    }
    UpdateVolumes();
}

void CVornithView::MusicFadeStepDown(int slot) {
    m_dBGMFade -= kMusicFadeStep;
    // From 1.0, tick 132 leaves 0.01 and tick 133 leaves 0.0025, which ends the fade; the
    // remainder is dropped by setting 0. Only the waiting slot has a script to resume.
    if (m_dBGMFade < kMusicFadeStep) {
        if (slot == TMR_BGM_FADE_OUT_WAIT) {
            StopTimer(TMR_BGM_FADE_OUT_WAIT);
            g_nGameState = GS_RUN;
            ResumeScript(TRUE);
        }
        StopTimer(TMR_BGM_FADE_OUT);
        EndOneFade();
        m_dBGMFade = 0.0;
    }
    UpdateVolumes();
}

void CVornithView::MusicFadeStepUp(int slot) {
    m_dBGMFade += kMusicFadeStep;
    // The mirror of the fade-out: from 0, tick 133 reaches 0.9975, above 0.9925, and the value is
    // set to exactly 1.
    if (m_dBGMFade > 1.0 - kMusicFadeStep) {
        if (slot == TMR_BGM_FADE_IN_WAIT) {
            StopTimer(TMR_BGM_FADE_IN_WAIT);
            g_nGameState = GS_RUN;
            ResumeScript(TRUE);
        }
        StopTimer(TMR_BGM_FADE_IN);
        m_dBGMFade = 1.0;
        EndOneFade();
    }
    UpdateVolumes();
}

void CVornithView::AnimStep(int slot) {
    // Slot 23 gives character 3; the background and the layer use -1 and -2, which no character
    // slot can produce.
    const int layer = slot == TMR_BG_ANIM ? -1 : slot == TMR_LAYER_ANIM ? -2 : slot - TMR_CHARA_ANIM;
    RECT rc{};
    const int next = StepDrawSceneAnim(layer, &rc, g_nGameState);
    // The step returns the delay to its next frame: 120 restarts the slot at 120 ms, kAnimEnded
    // leaves it stopped, and kAnimPeriodUnchanged lets the running timer go on.
    if (next != kAnimPeriodUnchanged) {
        StopTimer(slot);
        if (next != kAnimEnded) StartTimer(slot, static_cast<UINT>(next));
    }
    // Under the menu or a box the animation still advances but is not presented, as it would draw
    // over them.
    if (g_nGameState != GS_SYSTEM_MENU && !m_bModalBusy) PresentRect(rc);
}

void CVornithView::VoicePollStep() {
    StopTimer(TMR_VOICE_POLL);
    if (IsVoicePlaying()) {
        m_bTalkAnimating = TRUE;
        StartTimer(TMR_VOICE_POLL, 200);
    } else if (m_bTalkAnimating) {
        StopTalkAnim();
    } else {
        // A first silent tick sets the flag and grants one more poll 200 ms later; a second silent
        // tick in a row ends the talk animation and leaves the slot stopped.
        m_bTalkAnimating = TRUE;
        StartTimer(TMR_VOICE_POLL, 200);
    }
}

void CVornithView::CdLoopStep() {
    StopTimer(TMR_CD_LOOP);
    if (m_bCdStopped) return;
    CdStop();
    // Without looping, the track's end leaves the CD stopped and the slot free.
    if (!m_bCdLoop) return;
    m_bCdPlaying = TRUE;
    CdReplayTrack();
}

void CVornithView::MapAnimStep() {
    if (!IsMapAnimPlaying()) return;
    // FALSE means frames are left: the map is redrawn and the slot keeps ticking.
    if (!AdvanceMapAnim()) {
        MapRedraw(0);
        return;
    }
    g_nGameState = GS_RUN;
    // Stopped before the sleep, because the timer posts from its own thread and its ticks would
    // pile up while this one is blocked for half a second.
    StopTimer(TMR_MAP_ANIM);
    Sleep(500);
    StopMapAnim();
    MapRedraw(0);
    ResumeScript(TRUE);
}
