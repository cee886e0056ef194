#pragma once
// The queries every command asks: values, variables, the skip key and read state.
#include "platform/core/Types.h"

class CVornithView;

int EvalValue(CVornithView& v, const char* szExpr);
class CScriptLine;
// EvalValue of the line's expression argument nExpr, through the form the line keeps of it:
// a line run again and again is prepared once.
int EvalLineValue(CVornithView& v, const CScriptLine& line, int nExpr);
void SetVar(CVornithView& v, const char* szName, int nValue);
int GetVar(CVornithView& v, const char* szName);
// Polls the keyboard; TRUE while either Ctrl key is down (also kept in m_bSkipping).
BOOL IsSkipKeyHeld(CVornithView& v);
// TRUE while the skip key is held (polled as above) and the script allows skipping.
BOOL IsSkipping(CVornithView& v);
// 0 while the player skips effects (Ctrl held, skipping allowed, auto_effect 0), else the
// duration; a negative duration counts as 0, one beyond the unsigned range as its maximum.
UINT SkipScaled(CVornithView& v, long long nDuration);
UINT SkipScaledFloat(CVornithView& v, double dDuration);
// Whether the line at the program counter counts as read for skipping.
BOOL IsLineRead(CVornithView& v);
