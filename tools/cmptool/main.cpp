// tessel-cmptool: click maps.
//   tessel-cmptool build AREAS.png|AREAS.bmp TABLE.txt OUTPUT.cmp
//   tessel-cmptool dump INPUT.cmp
#include <cstdio>
#include <string>

#include "tools/cmptool/CmpTool.h"
#include "tools/support/ToolRun.h"
#include "tools/support/ToolText.h"

namespace {

// Exit status 2 marks a wrong command line, apart from the 1 of a build or dump that failed. The
// text is a printf format, so each doubled %% prints as one. By its formula area 27 is RGB(63,
// 127, 191): 27%4 = 3, 27/4%4 = 2 and 27/16 = 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: tessel-cmptool build AREAS.png|AREAS.bmp TABLE.txt OUTPUT.cmp\n"
                 "       tessel-cmptool dump INPUT.cmp\n"
                 "TABLE.txt: one \"area cursor\" pair a line (area 0-63, cursor 0-15); \";\" starts a comment.\n"
                 "Area n is painted RGB(255 - 64*(n%%4), 255 - 64*(n/4%%4), 255 - 64*(n/16)): white is area 0.\n");
    return 2;
}

}  // namespace

static int Command(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    std::string error;
    if (command == "build" && argc == 5) {
        if (!BuildCmp(argv[2], argv[3], argv[4], &error)) {
            std::fputs(ToolLine("tessel-cmptool", error).c_str(), stderr);
            return 1;
        }
        return 0;
    }
    // A known command with the wrong number of arguments matches neither test and ends in Usage,
    // like an unknown one.
    if (command == "dump" && argc == 3) {
        std::string report;
        if (!DumpCmp(argv[2], report, &error)) {
            std::fputs(ToolLine("tessel-cmptool", error).c_str(), stderr);
            return 1;
        }
        // Printed after DumpCmp has succeeded, so a failed dump puts nothing on stdout.
        std::fputs(report.c_str(), stdout);
        return 0;
    }
    return Usage();
}

int main(int argc, char** argv) {
    return RunTool("tessel-cmptool", argc, argv, [&] { return Command(argc, argv); });
}
