// The sound subsystem's timer slots: the effect wait, the music fades, the level fades, the voice
// poll, the CD loop and the movie polls.
#include <cmath>

#include "host/EngineGlobals.h"
#include "host/EngineRegistry.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "scene/view/SceneAnimation.h"
#include "script/view/RunLoop.h"
#include "sound/view/Sound.h"

namespace {

// A level fade takes 30 steps: each moves the level by this share of the distance.
constexpr double kLevelFadeStepShare = 0.03333333333333333;
constexpr double kLevelFadeClose = 0.0075;
constexpr double kMusicFadeStep = 0.0075;

// One fade fewer; the count never goes below 0.
void EndOneFade(CVornithView& v) {
    if (v.m_sound.m_nLevelFades > 0) --v.m_sound.m_nLevelFades;
}

void SEWaitJob(CVornithView& v, int) {
    StopTimer(v, TMR_SE_WAIT);
    if (IsMainSEPlaying(v)) {
        StartTimer(v, TMR_SE_WAIT, 100);
    } else {
        g_nGameState = GS_RUN;
        ResumeScript(v, TRUE);
    }
}

void LevelFadeStep(CVornithView& v, double& level) {
    CSoundPart& s = v.m_sound;
    const double target = s.m_nLevelFadeTarget;
    auto endFade = [&] {
        StopTimer(v, TMR_SE_LEVEL_FADE);
        StopTimer(v, TMR_BGM_LEVEL_FADE);
        EndOneFade(v);
    };
    if (s.m_nLevelFadeStart == s.m_nLevelFadeTarget) {
        endFade();
        if (std::fabs(level - target) < kLevelFadeClose) level = target;
    } else {
        const double before = level;
        const double step = std::abs(s.m_nLevelFadeTarget - s.m_nLevelFadeStart) * kLevelFadeStepShare;
        level += s.m_nLevelFadeStart < s.m_nLevelFadeTarget ? step : -step;
        // The fade starts from the level truncated to a whole number, so a fractional level can
        // step over the target without ever coming close to it: a step that crosses the target
        // ends the fade too. A level already past the target (the other level fade took the
        // shared pair over) is no crossing.
        const bool crossed = (before - target) * (level - target) < 0;
        if (std::fabs(level - target) < kLevelFadeClose || crossed) {
            endFade();
            level = target;
        }
    }
    UpdateVolumes(v);
}

void MusicLevelFadeJob(CVornithView& v, int) { LevelFadeStep(v, v.m_sound.m_dBGMLevel); }
void EffectLevelFadeJob(CVornithView& v, int) { LevelFadeStep(v, v.m_sound.m_dSELevel); }

void MusicFadeOutJob(CVornithView& v, int slot) {
    CSoundPart& s = v.m_sound;
    s.m_dBGMFade -= kMusicFadeStep;
    if (s.m_dBGMFade < kMusicFadeStep) {
        if (slot == TMR_BGM_FADE_OUT_WAIT) {
            StopTimer(v, TMR_BGM_FADE_OUT_WAIT);
            g_nGameState = GS_RUN;
            ResumeScript(v, TRUE);
        }
        StopTimer(v, TMR_BGM_FADE_OUT);
        EndOneFade(v);
        s.m_dBGMFade = 0.0;
    }
    UpdateVolumes(v);
}

void MusicFadeInJob(CVornithView& v, int slot) {
    CSoundPart& s = v.m_sound;
    s.m_dBGMFade += kMusicFadeStep;
    if (s.m_dBGMFade > 1.0 - kMusicFadeStep) {
        if (slot == TMR_BGM_FADE_IN_WAIT) {
            StopTimer(v, TMR_BGM_FADE_IN_WAIT);
            g_nGameState = GS_RUN;
            ResumeScript(v, TRUE);
        }
        StopTimer(v, TMR_BGM_FADE_IN);
        s.m_dBGMFade = 1.0;
        EndOneFade(v);
    }
    UpdateVolumes(v);
}

void VoicePollJob(CVornithView& v, int) {
    StopTimer(v, TMR_VOICE_POLL);
    if (IsVoicePlaying(v)) {
        v.m_scene.m_bTalkAnimating = TRUE;
        StartTimer(v, TMR_VOICE_POLL, 200);
    } else if (v.m_scene.m_bTalkAnimating) {
        StopTalkAnim(v);
    } else {
        v.m_scene.m_bTalkAnimating = TRUE;
        StartTimer(v, TMR_VOICE_POLL, 200);
    }
}

void CdLoopJob(CVornithView& v, int) {
    StopTimer(v, TMR_CD_LOOP);
    if (v.m_sound.m_bCdStopped) return;
    CdStop(v);
    if (!v.m_sound.m_bCdLoop) return;
    v.m_sound.m_bCdPlaying = TRUE;
    CdReplayTrack(v);
}

void MovieGraphPollJob(CVornithView& v, int) { PollMovieGraph(v); }
void MoviePollJob(CVornithView& v, int) { PollMovie(v); }

}  // namespace

void RegisterSound(CEngineRegistry& registry) {
    CTimerJobTable& jobs = registry.jobs;
    jobs.Set(TMR_SE_WAIT, SEWaitJob);
    jobs.Set(TMR_BGM_FADE_OUT, MusicFadeOutJob);
    jobs.Set(TMR_BGM_FADE_OUT_WAIT, MusicFadeOutJob);
    jobs.Set(TMR_BGM_FADE_IN, MusicFadeInJob);
    jobs.Set(TMR_BGM_FADE_IN_WAIT, MusicFadeInJob);
    jobs.Set(TMR_BGM_LEVEL_FADE, MusicLevelFadeJob);
    jobs.Set(TMR_SE_LEVEL_FADE, EffectLevelFadeJob);
    jobs.Set(TMR_GRAPH_POLL, MovieGraphPollJob);
    jobs.Set(TMR_VOICE_POLL, VoicePollJob);
    jobs.Set(TMR_CD_LOOP, CdLoopJob);
    jobs.Set(TMR_MOVIE_POLL, MoviePollJob);
}
