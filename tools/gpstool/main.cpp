// tessel-gpstool: PNG or BMP pictures to GPS images and back.
//   tessel-gpstool encode [--bits 16|24|32] [--origin X,Y] INPUT.png|INPUT.bmp OUTPUT.gps
//   tessel-gpstool decode INPUT.gps OUTPUT.png
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/gpstool/GpsTool.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: tessel-gpstool encode [--bits 16|24|32] [--origin X,Y] INPUT.png|INPUT.bmp OUTPUT.gps\n"
                 "       tessel-gpstool decode INPUT.gps OUTPUT.png\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    std::string error;
    if (command == "decode") {
        if (argc != 4) return Usage();
        if (!DecodeGps(argv[2], argv[3], &error)) {
            std::fprintf(stderr, "tessel-gpstool: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (command != "encode") return Usage();
    int bits = 24, ox = 0, oy = 0, i = 2;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const std::string opt = argv[i];
        if (i + 1 >= argc) return Usage();
        if (opt == "--bits") {
            bits = std::atoi(argv[++i]);
            if (bits != 16 && bits != 24 && bits != 32) return Usage();
        } else if (opt == "--origin") {
            if (std::sscanf(argv[++i], "%d,%d", &ox, &oy) != 2) return Usage();
        } else {
            return Usage();
        }
    }
    if (argc - i != 2) return Usage();
    const int coding = EncodeGps(argv[i], argv[i + 1], bits, ox, oy, &error);
    if (coding < 0) {
        std::fprintf(stderr, "tessel-gpstool: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: coding %d\n", argv[i + 1], coding);
    return 0;
}
