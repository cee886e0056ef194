// tessel-asqtool: ASQ animation files.
//   tessel-asqtool build SHEET DESCRIPTION.txt OUTPUT.asq
//   tessel-asqtool dump INPUT.asq
#include <cstdio>
#include <string>

#include "tools/asqtool/AsqWriter.h"
#include "tools/support/ToolFiles.h"
#include "tools/support/ToolRun.h"
#include "tools/support/ToolNames.h"
#include "tools/support/ToolText.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: tessel-asqtool build SHEET DESCRIPTION.txt OUTPUT.asq\n"
                 "       tessel-asqtool dump INPUT.asq\n");
    return 2;
}

// Status 1 is for failures with files or their contents; 2 is passed for a bad argument, matching
// Usage.
int Fail(const std::string& message, int code = 1) {
    std::fputs(ToolLine("tessel-asqtool", message).c_str(), stderr);
    return code;
}

}  // namespace

static int Command(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    std::vector<BYTE> input;
    std::string error;
    if (command == "dump" && argc == 3) {
        if (!ReadInputFile(argv[2], input, &error)) return Fail(error);
        std::string out;
        // On refusal out holds the engine's message with a line break at its end, which is
        // stripped before the text goes into a one-line error.
        if (!DumpAsq(input, &out)) {
            while (!out.empty() && out.back() == '\n') out.pop_back();
            return Fail(std::string(argv[2]) + ": " + out);
        }
        std::fputs(out.c_str(), stdout);
        return 0;
    }
    if (command != "build" || argc != 5) return Usage();
    // Image names are Shift-JIS inside the engine.
    std::string sheet;
    // The sheet is only a name to be stored: it is converted here and the picture itself is never
    // opened.
    if (!ToShiftJisName(argv[2], sheet, &error)) return Fail(error, 2);
    // The comparison of paths comes first, so an output that would overwrite the description is
    // refused before anything is read or written.
    if (!OutputIsNotAnInput(argv[4], {argv[3]}, &error) || !ReadInputFile(argv[3], input, &error)) return Fail(error);
    AsqLayout layout;
    if (!ParseAsqDescription(std::string(input.begin(), input.end()), &layout, &error))
        return Fail(std::string(argv[3]) + ": " + error);
    // The description has no statement for the sheet, so the name from the command line is added
    // between parsing and building.
    layout.strSheet = sheet;
    if (!WriteOutputFile(argv[4], BuildAsq(layout), &error)) return Fail(error);
    std::printf("%s: %zu frames\n", ShownName(argv[4]).c_str(), layout.frames.size());
    return 0;
}

int main(int argc, char** argv) {
    return RunTool("tessel-asqtool", argc, argv, [&] { return Command(argc, argv); });
}
