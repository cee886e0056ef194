#pragma once
// The message command: a text cut into pieces that are typed, waited on and continued, and the
// typewriter that draws them onto the text surface of the current layout.
#include "platform/core/Types.h"

class CScriptLine;
class CVornithView;

// Opcode 97: 0 when the message ran to its end (or the engine shuts down), -1 when a piece waits.
int CmdMessage(CVornithView& v, const CScriptLine& line);
// Runs pieces from the head of the queue: 0 the queue is (or ran) empty, 1 a piece waits, 2 the
// engine shuts down.
int RunTextPieces(CVornithView& v);
// Runs the head piece: 0 it waits, 1 done, 2 shutdown.
int StepTextPiece(CVornithView& v);
// The region of the text: the whole screen in novel mode for mode 0, else the given dirty mode
// (novel) or the message window.
void PresentText(CVornithView& v, int nMode);
// Draws the next character of the piece being typed, then presents and waits the text speed's
// delay: 0 characters remain, 1 the piece is finished, 2 shutdown.
int PutMessageChar(CVornithView& v, int nUnused);
// Waits ms while dispatching window messages: 0, or -1 when a WM_DESTROY was taken from the queue.
// Ends early at the shutdown flag; a quit request taken from the queue is posted again.
int WaitPumping(CVornithView& v, DWORD ms);
