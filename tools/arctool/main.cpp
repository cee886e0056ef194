/*
 * Hands the archive commands to RunTool, with the standard streams for output.
 */
#include <iostream>

#include "tools/arctool/ArcTool.h"
#include "tools/support/ToolRun.h"

int main(int argc, char** argv) {
    return RunTool("tessel-arctool", argc, argv, [&] { return arctool::Main(argc, argv, std::cout, std::cerr); });
}
