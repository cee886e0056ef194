#pragma once
// The show and clear commands with their transition runners, and the tint and mosaic commands.
// Each effect is a loop inside its command: it draws its steps on pictures of its own and shows
// them directly, then presents the drawing scene normally.
class CScriptLine;
class CVornithView;

// The runners, for the line's opcode (30 clear, 31 show), a transition type and a frame count:
// 0, or -1 when the view began closing during the effect (the game state is then GS_CLOSING).
int RunFadeEffect(CVornithView& v, const CScriptLine& line, int nType, float fFrames);
int RunBlendEffect(CVornithView& v, const CScriptLine& line, int nType, float fFrames);
int RunWipeEffect(CVornithView& v, const CScriptLine& line, int nType, float fFrames);

// show (31) and clear (30): -1 when the view began closing during the transition (the line is not
// passed), else 0.
int CmdShowScreen(CVornithView& v, const CScriptLine& line);
int CmdClearScreen(CVornithView& v, const CScriptLine& line);
// The fourteen tint commands (25-28, 54, 55, 64, 65, 78, 79, 86, 87, 106, 107) and the mosaic
// commands (52, 53).
int CmdTintFade(CVornithView& v, const CScriptLine& line);
int CmdMosaic(CVornithView& v, const CScriptLine& line);
