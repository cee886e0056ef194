#pragma once
// A request from outside to end the program (a signal, the session ending). Once made it holds for
// the rest of the run: no box or dialog waits for an answer any more (each gives its cancelling
// answer at once), and the UI thread hands the request, once, to the handler, which ends the
// program in order.
#include <functional>

// Any thread: makes the request and wakes the UI thread's wait for messages.
void RequestProgramEnd();
// Any thread: whether the request was made.
bool IsProgramEndRequested();
// UI thread: whether the request was made; the first call after it runs the handler. The message
// queue calls it at every look; a box or dialog calls it before it waits; a loop that lets no
// message through (the script's run loop, an effect's unpumped steps) calls it at each step,
// which costs one atomic load until the request comes.
bool TakeProgramEndRequest();

// The handler: the default posts WM_CLOSE to the first top-level window, or WM_QUIT when there is
// none. Returns the one it replaces; an empty one restores the default.
using EndRequestHandler = std::function<void()>;
EndRequestHandler SetEndRequestHandler(EndRequestHandler handler);

// Forgets a request (a new run in the same process).
void ResetProgramEndRequest();
