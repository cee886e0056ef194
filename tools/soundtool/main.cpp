/*
 * Passes the command line and standard streams to soundtool::Main, run inside RunTool.
 */
#include <iostream>

#include "tools/soundtool/SoundTool.h"
#include "tools/support/ToolRun.h"

int main(int argc, char** argv) {
    return RunTool("tessel-soundtool", argc, argv, [&] { return soundtool::Main(argc, argv, std::cout, std::cerr); });
}
