/*
 * Passes the command line and standard streams to maptool::Main, run inside RunTool.
 */
#include <iostream>

#include "tools/maptool/MapTool.h"
#include "tools/support/ToolRun.h"

int main(int argc, char** argv) {
    return RunTool("tessel-maptool", argc, argv, [&] { return maptool::Main(argc, argv, std::cout, std::cerr); });
}
