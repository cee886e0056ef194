#pragma once
// What every tool's main does around its command, so that all of them end alike:
//  - Ctrl-C, SIGTERM or SIGHUP while an output is written removes its temporary file, then ends
//    the tool as the signal does;
//  - a write past a file-size limit fails as on a full disk, naming the file and the cause;
//  - running out of memory is an error of the command, never an abort;
//  - standard output that could not be written (a full disk, /dev/full) is an error with its cause.
#include <functional>

// The status of command(), or 1 after "NAME: ..." on standard error when memory ran out (naming
// the command line's files) or standard output could not be written.
int RunTool(const char* name, int argc, char** argv, const std::function<int()>& command);
