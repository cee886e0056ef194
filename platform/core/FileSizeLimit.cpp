/*
 * Changes the signal's handling for the whole process, not one thread.
 */
#include "platform/core/FileSizeLimit.h"

#include <csignal>

void FailWritesPastFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }
