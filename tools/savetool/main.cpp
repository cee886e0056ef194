/*
 * Passes the command line and standard streams to savetool::Main, run inside RunTool.
 */
#include <iostream>

#include "tools/savetool/SaveTool.h"
#include "tools/support/ToolRun.h"

int main(int argc, char** argv) {
    return RunTool("tessel-savetool", argc, argv, [&] { return savetool::Main(argc, argv, std::cout, std::cerr); });
}
