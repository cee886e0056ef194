// tessel-cfgtool: writes the settings file "aecfg" of a game folder.
//   tessel-cfgtool <out-file> [--script DIR] [--data DIR] [--sound DIR] [--save DIR]
//                  [--width N] [--height N] [--cd 0|1] [--scenes N]
// Folder names are UTF-8 on the command line and stored in Shift-JIS (at most 19 bytes).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/EngineConfig.h"
#include "platform/core/Encoding.h"
#include "tools/support/ToolFiles.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: tessel-cfgtool <out-file> [--script DIR] [--data DIR] [--sound DIR] [--save DIR]\n"
                 "                      [--width N] [--height N] [--cd 0|1] [--scenes N]\n");
    return 2;
}

bool parseInt(const char* text, int* out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < -2147483647L || v > 2147483647L) return false;
    *out = static_cast<int>(v);
    return true;
}

bool setFolder(CString* field, const char* utf8, const char* option) {
    CString name(Utf8ToCp932(utf8));
    if (name.GetLength() >= static_cast<int>(kEngineConfigNameField)) {
        std::fprintf(stderr, "tessel-cfgtool: %s name is longer than 19 bytes in Shift-JIS\n", option);
        return false;
    }
    *field = name;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return usage();
    EngineConfig cfg;
    cfg.strScriptDir = "script";
    cfg.strDataDir = "data";
    cfg.strSoundDir = "sound";
    cfg.strSaveDir = "save";
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc) return usage();
        const char* opt = argv[i];
        const char* val = argv[i + 1];
        bool ok = true;
        if (!std::strcmp(opt, "--script")) ok = setFolder(&cfg.strScriptDir, val, opt);
        else if (!std::strcmp(opt, "--data")) ok = setFolder(&cfg.strDataDir, val, opt);
        else if (!std::strcmp(opt, "--sound")) ok = setFolder(&cfg.strSoundDir, val, opt);
        else if (!std::strcmp(opt, "--save")) ok = setFolder(&cfg.strSaveDir, val, opt);
        else if (!std::strcmp(opt, "--width")) ok = parseInt(val, &cfg.nScreenWidth);
        else if (!std::strcmp(opt, "--height")) ok = parseInt(val, &cfg.nScreenHeight);
        else if (!std::strcmp(opt, "--cd")) ok = parseInt(val, &cfg.bCdAudio);
        else if (!std::strcmp(opt, "--scenes")) ok = parseInt(val, &cfg.nSceneCount);
        else return usage();
        if (!ok) {
            std::fprintf(stderr, "tessel-cfgtool: bad value for %s: %s\n", opt, val);
            return 2;
        }
    }
    const auto image = EncodeEngineConfig(cfg);
    // The engine refuses what it cannot use; say so now rather than at start-up.
    if (!DecodeEngineConfig(image.data(), image.size())) {
        std::fprintf(stderr, "tessel-cfgtool: the engine would refuse these settings (1 to 20 scenes, folders inside the game folder)\n");
        return 2;
    }
    if (const int error = WriteOutputFile(argv[1], image)) {
        std::fprintf(stderr, "tessel-cfgtool: cannot write %s: %s\n", argv[1], FileErrorReason(error).c_str());
        return 1;
    }
    return 0;
}
