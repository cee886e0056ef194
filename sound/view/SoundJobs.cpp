// The sound subsystem's timer slots: the effect wait, the music fades, the level fades, the voice
// poll, the CD loop and the movie polls.
#include "host/EngineGlobals.h"
#include "host/EngineRegistry.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "scene/view/SceneAnimation.h"
#include "script/view/RunLoop.h"
#include "sound/SoundFades.h"
#include "sound/view/CdAudio.h"
#include "sound/view/Movie.h"
#include "sound/view/Sound.h"
#include "sound/view/SoundCommands.h"

namespace {

void SEWaitJob(CVornithView& v, int) {
    StopTimer(v, TMR_SE_WAIT);
    if (IsMainSEPlaying(v)) {
        StartTimer(v, TMR_SE_WAIT, 100);
    } else {
        g_nGameState = GS_RUN;
        ResumeScript(v, TRUE);
    }
}

void StepLevel(CVornithView& v, double& level) {
    const CSoundPart& s = v.m_sound;
    const LevelFadeStep step = StepLevelFade(level, s.m_nLevelFadeStart, s.m_nLevelFadeTarget);
    level = step.level;
    if (step.ended) {
        StopTimer(v, TMR_SE_LEVEL_FADE);
        StopTimer(v, TMR_BGM_LEVEL_FADE);
        v.m_sound.EndOneFade();
    }
    UpdateVolumes(v);
}

void MusicLevelFadeJob(CVornithView& v, int) { StepLevel(v, v.m_sound.m_dBGMLevel); }
void EffectLevelFadeJob(CVornithView& v, int) { StepLevel(v, v.m_sound.m_dSELevel); }

// One tick of a music fade. Its slot is either the plain one or the waiting one; at the end the
// factor becomes the fade's end value.
void StepMusicFade(CVornithView& v, int slot, MusicFadeStep step, int waitSlot, int plainSlot, double end) {
    CSoundPart& s = v.m_sound;
    s.m_dBGMFade = step.fade;
    if (step.ended) {
        // A waiting script runs before the slot's own final steps, as it always has.
        if (slot == waitSlot) {
            StopTimer(v, waitSlot);
            g_nGameState = GS_RUN;
            ResumeScript(v, TRUE);
        }
        StopTimer(v, plainSlot);
        s.EndOneFade();
        s.m_dBGMFade = end;
    }
    UpdateVolumes(v);
}

void MusicFadeOutJob(CVornithView& v, int slot) {
    StepMusicFade(v, slot, StepMusicFadeOut(v.m_sound.m_dBGMFade), TMR_BGM_FADE_OUT_WAIT, TMR_BGM_FADE_OUT, 0.0);
}

void MusicFadeInJob(CVornithView& v, int slot) {
    StepMusicFade(v, slot, StepMusicFadeIn(v.m_sound.m_dBGMFade), TMR_BGM_FADE_IN_WAIT, TMR_BGM_FADE_IN, 1.0);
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
    RegisterSoundCommands(registry);
    RegisterCdAudio(registry);
    RegisterMovies(registry);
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
