#include "platform/ui/DisplayLoss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include "platform/core/TemporaryFiles.h"

namespace {

int OnDisplayLost(Display*) { EndProcessForLostDisplay(); }

}  // namespace

void EndProcessForLostDisplay() {
    // The files that live only while the game runs (the backlog, a save being written) go with it.
    RemoveTemporaryFiles();
    // write(), not stdio: another thread may hold the stream's lock while it waits on the display.
    static constexpr char kMessage[] = "tessel: the connection to the display was lost\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    _exit(1);
}

void EndProcessWhenDisplayIsLost() { XSetIOErrorHandler(OnDisplayLost); }
