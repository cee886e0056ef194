#pragma once
// What happens when the X display the engine shows on goes away (its server killed, the session
// ended, a remote display dropped): the process ends at once with status 1, touching the display
// no more. Xlib's own handler would call exit(), whose static destructors talk to the dead display
// (the backend closing its window) or wait for a thread that is stuck in it: the engine would
// never end.
// Installs the handler for every X connection of the process, SDL's among them (one libX11 in the
// process: SDL's X11 driver opens the same shared library). Before SDL opens its display, so that
// the handler is there from the connection's first request.
void EndProcessWhenDisplayIsLost();

// What the handler does: removes the program's temporary files (TemporaryFiles.h), says why on
// standard error and ends the process with status 1, running nothing else; only what a signal
// handler may call.
[[noreturn]] void EndProcessForLostDisplay();
