#pragma once
// The scene commands and the view operations they share: choosing the virtual VRAMs, the list of
// images seen, starting and stopping the character and layer animations, and the window-image
// effects.
#include "platform/core/CString.h"
#include "platform/core/Types.h"

class CScriptLine;
class CVornithView;

// 0, or -1 after the error box when no such scene exists (the selection stays).
int SelectDrawScene(CVornithView& v, int n);
int SelectDisplayScene(CVornithView& v, int n);
// Adds the name, lower-cased, to the images seen unless it is there already.
void RememberImageName(CVornithView& v, const CString& strName);

// Character slot i of the drawing scene: frame 0 and playing, and its timer slot unless novel
// mode or a present mode holds the animations.
void StartCharaAnim(CVornithView& v, int i);
// Frame 0 (still shown: playing stays 1) and its timer slot stopped.
void StopCharaAnim(CVornithView& v, int i);
// The drawing scene's animation layer from frame 0 on slot 30, when it plays in present mode 0.
void StartLayerAnim(CVornithView& v);
// The layer-animation record of character slot i, then StartCharaAnim.
void AttachCharaAnim(CVornithView& v, int i);

// The window-image effects of wnd (showing) and wnd_erase (erasing, by the line's opcode).
// -1 when the shutdown flag stopped them (the game state is then GS_CLOSING), else 0.
int FadeTransition(CVornithView& v, const CScriptLine& line, int nEffect);
int WipeTransition(CVornithView& v, const CScriptLine& line, int nEffect);

int CmdAnimLoad(CVornithView& v, const CScriptLine& line);
int CmdAnimPlay(CVornithView& v, const CScriptLine& line);
int CmdDrawVram(CVornithView& v, const CScriptLine& line);
int CmdHoldOff(CVornithView& v, const CScriptLine& line);
int CmdHoldOn(CVornithView& v, const CScriptLine& line);
int CmdBG(CVornithView& v, const CScriptLine& line);
int CmdSabun(CVornithView& v, const CScriptLine& line);
int CmdFreezeOff(CVornithView& v, const CScriptLine& line);
int CmdFreezeOn(CVornithView& v, const CScriptLine& line);
int CmdChara(CVornithView& v, const CScriptLine& line);
int CmdCharaDel(CVornithView& v, const CScriptLine& line);
int CmdMove(CVornithView& v, const CScriptLine& line);
int CmdMoveScroll(CVornithView& v, const CScriptLine& line);
int CmdMoveClear(CVornithView& v, const CScriptLine& line);
int CmdScreenShake(CVornithView& v, const CScriptLine& line);
int CmdDispVram(CVornithView& v, const CScriptLine& line);
int CmdShowWindowImage(CVornithView& v, const CScriptLine& line);
int CmdEraseWindowImage(CVornithView& v, const CScriptLine& line);
int CmdMugClear(CVornithView& v, const CScriptLine& line);
int CmdMugSet(CVornithView& v, const CScriptLine& line);
