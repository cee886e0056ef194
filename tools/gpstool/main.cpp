// tessel-gpstool: PNG or BMP pictures to GPS images and back. A PNG that decode writes keeps the
// origin and depth, which encode takes back unless told otherwise.
//   tessel-gpstool encode [--bits 16|24|32] [--origin X,Y] INPUT.png|INPUT.bmp OUTPUT.gps
//   tessel-gpstool decode INPUT.gps OUTPUT.png
#include <climits>
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/gpstool/GpsTool.h"
#include "tools/support/ToolNumbers.h"
#include "tools/support/ToolRun.h"
#include "tools/support/ToolText.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: tessel-gpstool encode [--bits 16|24|32] [--origin X,Y] INPUT.png|INPUT.bmp OUTPUT.gps\n"
                 "       tessel-gpstool decode INPUT.gps OUTPUT.png\n");
    return 2;
}

// For an option that is known but has a bad value: one line with the reason instead of the whole
// usage text, with the same exit status 2.
int Refuse(const char* why) {
    std::fputs(ToolLine("tessel-gpstool", why).c_str(), stderr);
    return 2;
}

// Splits at the first comma, so "8,-3" gives x = 8 and y = -3. Without a comma the first test
// fails before any substr is taken.
bool ParseOrigin(std::string_view text, int& x, int& y) {
    const size_t comma = text.find(',');
    return comma != std::string_view::npos && ParseToolInt(text.substr(0, comma), INT_MIN, INT_MAX, x) &&
           ParseToolInt(text.substr(comma + 1), INT_MIN, INT_MAX, y);
}

}  // namespace

static int Command(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    std::string error;
    if (command == "decode") {
        if (argc != 4) return Usage();
        if (!DecodeGps(argv[2], argv[3], &error)) {
            std::fputs(ToolLine("tessel-gpstool", error).c_str(), stderr);
            return 1;
        }
        return 0;
    }
    if (command != "encode") return Usage();
    GpsEncodeOptions options;
    int i = 2;
    // Whatever starts with "-" here is taken as an option, so an input path with a leading dash
    // needs a form such as "./-a.png". An option placed after the input counts as a path and fails
    // the count below.
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const std::string opt = argv[i];
        // Both options take a value; this check is what keeps the ++i in the branches below inside
        // argv.
        if (i + 1 >= argc) return Usage();
        if (opt == "--bits") {
            int bits = 0;
            // The range and the multiple of 8 together leave 16, 24 and 32: 20 is in range, but 20
            // % 8 = 4.
            if (!ParseToolInt(argv[++i], 16, 32, bits) || bits % 8 != 0) return Refuse("--bits takes 16, 24 or 32");
            // Here 16 means 5-5-5. For a 5-6-5 result the option has to be left out and the PNG
            // has to keep that depth.
            options.depth = GpsDepth{bits, false};
        } else if (opt == "--origin") {
            int x = 0, y = 0;
            if (!ParseOrigin(argv[++i], x, y)) return Refuse("--origin takes X,Y, two whole numbers of 32 bits");
            options.origin = POINT{x, y};
        } else {
            return Usage();
        }
    }
    if (argc - i != 2) return Usage();
    std::string warning;
    const int coding = EncodeGps(argv[i], argv[i + 1], options, &warning, &error);
    // A coding of 0 counts as success, so the test is for negative values.
    if (coding < 0) {
        std::fputs(ToolLine("tessel-gpstool", error).c_str(), stderr);
        return 1;
    }
    // A warning leaves the exit status at 0, since the output has been written.
    if (!warning.empty()) std::fputs(ToolLine("tessel-gpstool", warning).c_str(), stderr);
    std::printf("%s: coding %d\n", ShownName(argv[i + 1]).c_str(), coding);
    return 0;
}

int main(int argc, char** argv) {
    return RunTool("tessel-gpstool", argc, argv, [&] { return Command(argc, argv); });
}
