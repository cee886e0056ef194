// The sound commands. Each evaluates its arguments, calls the sound manager and advances, but for
// the two that wait (GS_WAIT_TIMER until a slot job resumes the script).
#include "sound/view/SoundCommands.h"

#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/EngineRegistry.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "script/Opcodes.h"
#include "script/ScriptLine.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"
#include "sound/SoundFades.h"
#include "sound/Volumes.h"
#include "sound/view/Sound.h"

namespace {

// A running level fade jumps to its target and ends. The two level fades share one start and
// target, so a new one completes the other first instead of re-targeting it.
void CompleteLevelFade(CVornithView& v, int slot, double& level) {
    if (!IsTimerRunning(slot)) return;
    level = v.m_sound.m_nLevelFadeTarget;
    StopTimer(v, slot);
    v.m_sound.EndOneFade();
    UpdateVolumes(v);
}

void StartLevelFade(CVornithView& v, int slot, double level, int target, long long period) {
    v.m_sound.m_nLevelFadeStart = TruncSaturate(level);
    v.m_sound.m_nLevelFadeTarget = target;
    StartTimer(v, slot, SkipScaled(v, period));
    ++v.m_sound.m_nLevelFades;
}

// Any music or level fade slot running: the count of running fades as the slots tell it (the
// count itself goes stale when a return to the title kills the slots).
bool AnyFadeRunning() {
    for (int slot = TMR_BGM_FADE_OUT; slot <= TMR_SE_LEVEL_FADE; ++slot)
        if (IsTimerRunning(slot)) return true;
    return false;
}

// The music fades and the music's level fade: each new one replaces the running one.
void StopMusicFades(CVornithView& v) {
    StopTimer(v, TMR_BGM_LEVEL_FADE);
    StopTimer(v, TMR_BGM_FADE_OUT);
    StopTimer(v, TMR_BGM_FADE_IN);
}

// Starts the music fade's slot; when skipping, the factor goes to the fade's end at once and the
// result is FALSE.
bool StartMusicFade(CVornithView& v, const CScriptLine& line, int slot, double end) {
    CSoundPart& s = v.m_sound;
    if (IsSkipping(v)) {
        s.m_dBGMFade = end;
        UpdateVolumes(v);
        return false;
    }
    StartTimer(v, slot, SkipScaled(v, MusicFadePeriod(EvalValue(v, line.m_astrExpr[0]))));
    ++s.m_nLevelFades;
    return true;
}

// Ops 57 and 59; FALSE when the fade is already done (skipping).
bool StartFadeOut(CVornithView& v, const CScriptLine& line, int slot) {
    v.m_sound.m_bFadedOut = TRUE;
    StopMusicFades(v);
    return StartMusicFade(v, line, slot, 0.0);
}

// Ops 58 and 60; FALSE when nothing is to fade in or the fade is already done (skipping).
bool StartFadeIn(CVornithView& v, const CScriptLine& line, int slot) {
    if (!v.m_sound.m_bFadedOut) return false;
    StopMusicFades(v);
    v.m_sound.m_bFadedOut = FALSE;
    return StartMusicFade(v, line, slot, 1.0);
}

// The waiting form of a music fade: the script waits for the slot unless the fade is done.
int WaitForMusicFade(CVornithView& v, bool started) {
    if (!started) return Advance(v);
    g_nGameState = GS_WAIT_TIMER;
    return 0;
}

}  // namespace

int CmdSE(CVornithView& v, const CScriptLine& line) {
    if (!IsSkipping(v)) v.m_sound.PlaySE(EvalValue(v, line.m_astrExpr[0]), 0, 0);
    return Advance(v);
}

int CmdSELoop(CVornithView& v, const CScriptLine& line) {
    v.m_sound.PlaySE(EvalValue(v, line.m_astrExpr[0]), 0, 1);
    return Advance(v);
}

int CmdSEStop(CVornithView& v, const CScriptLine&) {
    v.m_sound.StopSE();
    return Advance(v);
}

int CmdSEWait(CVornithView& v, const CScriptLine& line) {
    if (!IsSkipping(v) && v.m_sound.PlaySE(EvalValue(v, line.m_astrExpr[0]), 2, 0) == 0) {
        StartTimer(v, TMR_SE_WAIT, 300);
        g_nGameState = GS_WAIT_TIMER;
        return 0;
    }
    return Advance(v);
}

int CmdVoice(CVornithView& v, const CScriptLine& line) {
    if (!IsSkipping(v)) {
        const CString& name = line.m_astrArg[0];
        DWORD offset = 0, size = 0;
        const CArcFile& arc = v.m_sound.m_arcVoice;
        if (arc.IsOpen() && arc.Find(name + ".wav", offset, size) == 1) v.m_sound.PlayVoice(name);
    }
    return Advance(v);
}

int CmdBGM(CVornithView& v, const CScriptLine& line) {
    const CString& name = line.m_astrArg[0];
    if (g_bCdAudio != 1 && !(v.m_sound.IsBGMPlaying() && v.m_sound.GetBGMName() == name)) v.m_sound.PlayBGM(name);
    return Advance(v);
}

int CmdBGMStop(CVornithView& v, const CScriptLine&) {
    if (g_bCdAudio != 1) v.m_sound.StopBGM();
    return Advance(v);
}

int CmdSELevel(CVornithView& v, const CScriptLine& line) {
    CompleteLevelFade(v, TMR_SE_LEVEL_FADE, v.m_sound.m_dSELevel);
    v.m_sound.m_dSELevel = EvalValue(v, line.m_astrExpr[0]);
    UpdateVolumes(v);
    return Advance(v);
}

int CmdSELevelFade(CVornithView& v, const CScriptLine& line) {
    CompleteLevelFade(v, TMR_SE_LEVEL_FADE, v.m_sound.m_dSELevel);
    CompleteLevelFade(v, TMR_BGM_LEVEL_FADE, v.m_sound.m_dBGMLevel);
    StartLevelFade(v, TMR_SE_LEVEL_FADE, v.m_sound.m_dSELevel, EvalValue(v, line.m_astrExpr[0]), 11);
    return Advance(v);
}

int CmdBGMLevelFade(CVornithView& v, const CScriptLine& line) {
    CompleteLevelFade(v, TMR_SE_LEVEL_FADE, v.m_sound.m_dSELevel);
    StopMusicFades(v);
    StartLevelFade(v, TMR_BGM_LEVEL_FADE, v.m_sound.m_dBGMLevel, EvalValue(v, line.m_astrExpr[0]), 2);
    return Advance(v);
}

int CmdBGMLevel(CVornithView& v, const CScriptLine& line) {
    v.m_sound.m_dBGMLevel = EvalValue(v, line.m_astrExpr[0]);
    UpdateVolumes(v);
    return Advance(v);
}

int CmdBGMFadeOut(CVornithView& v, const CScriptLine& line) {
    StartFadeOut(v, line, TMR_BGM_FADE_OUT);
    return Advance(v);
}

int CmdBGMFadeOutWait(CVornithView& v, const CScriptLine& line) {
    return WaitForMusicFade(v, StartFadeOut(v, line, TMR_BGM_FADE_OUT_WAIT));
}

int CmdBGMFadeIn(CVornithView& v, const CScriptLine& line) {
    if (AnyFadeRunning()) {
        StopTimer(v, TMR_BGM_FADE_OUT);
        StopTimer(v, TMR_BGM_FADE_OUT_WAIT);
        v.m_sound.m_dBGMFade = 0.0;
        v.m_sound.EndOneFade();
    }
    StartFadeIn(v, line, TMR_BGM_FADE_IN);
    return Advance(v);
}

int CmdBGMFadeInWait(CVornithView& v, const CScriptLine& line) {
    return WaitForMusicFade(v, StartFadeIn(v, line, TMR_BGM_FADE_IN_WAIT));
}

void RegisterSoundCommands(CEngineRegistry& registry) {
    CCommandTable& t = registry.commands;
    t.Set(OP_SE, CmdSE);
    t.Set(OP_SE_LOOP, CmdSELoop);
    t.Set(OP_SE_STOP, CmdSEStop);
    t.Set(OP_SE_WAIT, CmdSEWait);
    t.Set(OP_VOICE, CmdVoice);
    t.Set(OP_BGM, CmdBGM);
    t.Set(OP_BGM_STOP, CmdBGMStop);
    t.Set(OP_SE_LEVEL, CmdSELevel);
    t.Set(OP_SE_LEVEL_FADE, CmdSELevelFade);
    t.Set(OP_BGM_LEVEL_FADE, CmdBGMLevelFade);
    t.Set(OP_BGM_LEVEL, CmdBGMLevel);
    t.Set(OP_BGM_FADEOUT, CmdBGMFadeOut);
    t.Set(OP_BGM_FADEOUT_WAIT, CmdBGMFadeOutWait);
    t.Set(OP_BGM_FADEIN, CmdBGMFadeIn);
    t.Set(OP_BGM_FADEIN_WAIT, CmdBGMFadeInWait);
}
