#pragma once
// The run loop and the resume protocol: lines run while the game state is GS_RUN and the pause
// flag is clear; a command that waits returns, and whatever ends the wait resumes here.
#include "platform/core/CString.h"

class CScript;
class CVornithView;

// Advances the program counter unless shutting down.
void NextLine(CVornithView& v);
// NextLine, returning 0: what a command that goes on at once gives the run loop.
int Advance(CVornithView& v);
// Runs lines until one waits, the game closes or a line cannot be executed.
void RunScript(CVornithView& v);
// Ends a wait: the program counter moves past the waiting line when advance is set, then the run
// loop runs. Every job and input handler that resumes the script comes through here.
void ResumeScript(CVornithView& v, BOOL advance);
// Dispatches the line at the program counter of the running script; the handler's result.
int ExecuteLine(CVornithView& v);
// Shows a script error (plain OK box), sets GS_FATAL; -1. The run loop then closes the game.
int FatalScriptError(CVornithView& v, const CString& strText);
// The running script, or nullptr when the running index names none.
CScript* CurrentScript(CVornithView& v);
// Loads every script of archive "01" and starts "autorun.acd" (the first tick of TMR_STARTUP).
void LoadScripts(CVornithView& v);
