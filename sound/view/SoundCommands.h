#pragma once
// The sound commands: effects, voices, music, levels and their fades.
class CScriptLine;
class CVornithView;
struct CEngineRegistry;

// Registers the commands below (the sound jobs are registered with them, sound/view/SoundJobs.cpp).
void RegisterSoundCommands(CEngineRegistry& registry);

int CmdSE(CVornithView& v, const CScriptLine& line);
int CmdSELoop(CVornithView& v, const CScriptLine& line);
int CmdSEStop(CVornithView& v, const CScriptLine& line);
int CmdSEWait(CVornithView& v, const CScriptLine& line);
int CmdVoice(CVornithView& v, const CScriptLine& line);
int CmdBGM(CVornithView& v, const CScriptLine& line);
int CmdBGMStop(CVornithView& v, const CScriptLine& line);
int CmdSELevel(CVornithView& v, const CScriptLine& line);
int CmdSELevelFade(CVornithView& v, const CScriptLine& line);
int CmdBGMLevelFade(CVornithView& v, const CScriptLine& line);
int CmdBGMLevel(CVornithView& v, const CScriptLine& line);
int CmdBGMFadeOut(CVornithView& v, const CScriptLine& line);
int CmdBGMFadeOutWait(CVornithView& v, const CScriptLine& line);
int CmdBGMFadeIn(CVornithView& v, const CScriptLine& line);
int CmdBGMFadeInWait(CVornithView& v, const CScriptLine& line);
