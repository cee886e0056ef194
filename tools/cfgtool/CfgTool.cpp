// tessel-cfgtool: the settings file "aecfg" of a game folder.
//   tessel-cfgtool build FILE [--script DIR] [--data DIR] [--sound DIR] [--save DIR]
//                             [--width N] [--height N] [--cd 0|1] [--scenes N]
//   tessel-cfgtool set FILE [the options of build]    changes only the settings named
//   tessel-cfgtool dump FILE
// Folder names are UTF-8 on the command line and stored in Shift-JIS (at most 19 bytes); a name
// that has no Shift-JIS form is refused.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/EngineConfig.h"
#include "platform/core/Encoding.h"
#include "tools/support/ToolFiles.h"
#include "tools/support/ToolNames.h"
#include "tools/support/ToolNumbers.h"
#include "tools/support/ToolRun.h"
#include "tools/support/ToolText.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: tessel-cfgtool build FILE [--script DIR] [--data DIR] [--sound DIR] [--save DIR]\n"
                 "                                 [--width N] [--height N] [--cd 0|1] [--scenes N]\n"
                 "       tessel-cfgtool set FILE OPTION VALUE...   (the options of build)\n"
                 "       tessel-cfgtool dump FILE\n");
    return 2;
}

int Fail(const std::string& message, int code) {
    std::fputs(ToolLine("tessel-cfgtool", message).c_str(), stderr);
    return code;
}

bool SetFolder(CString* field, const char* utf8, std::string* pWhy) {
    std::string sjis;
    if (!ToShiftJisName(utf8, sjis, pWhy)) {
        *pWhy = "has no Shift-JIS form";  // the option and the name follow
        return false;
    }
    CString name(sjis);
    if (name.GetLength() >= static_cast<int>(kEngineConfigNameField)) {
        *pWhy = "is longer than 19 bytes in Shift-JIS";
        return false;
    }
    *field = name;
    return true;
}

bool SetNumber(int* field, const char* text, int nMin, int nMax, std::string* pWhy) {
    if (ParseToolInt(text, nMin, nMax, *field)) return true;
    *pWhy = "takes a whole number from " + std::to_string(nMin) + " to " + std::to_string(nMax);
    return false;
}

// The options from argv[3] on into cfg; 0, or the status of a wrong command line after saying why.
int ApplyOptions(EngineConfig& cfg, int argc, char** argv) {
    for (int i = 3; i < argc; i += 2) {
        if (i + 1 >= argc) return Usage();
        const char* opt = argv[i];
        const char* val = argv[i + 1];
        std::string why;
        bool ok = true;
        if (!std::strcmp(opt, "--script")) ok = SetFolder(&cfg.strScriptDir, val, &why);
        else if (!std::strcmp(opt, "--data")) ok = SetFolder(&cfg.strDataDir, val, &why);
        else if (!std::strcmp(opt, "--sound")) ok = SetFolder(&cfg.strSoundDir, val, &why);
        else if (!std::strcmp(opt, "--save")) ok = SetFolder(&cfg.strSaveDir, val, &why);
        else if (!std::strcmp(opt, "--width")) ok = SetNumber(&cfg.nScreenWidth, val, 1, INT_MAX, &why);
        else if (!std::strcmp(opt, "--height")) ok = SetNumber(&cfg.nScreenHeight, val, 1, INT_MAX, &why);
        else if (!std::strcmp(opt, "--cd")) ok = SetNumber(&cfg.bCdAudio, val, 0, 1, &why);
        else if (!std::strcmp(opt, "--scenes")) ok = SetNumber(&cfg.nSceneCount, val, 1, kMaxSceneCount, &why);
        else return Usage();
        if (!ok) return Fail(std::string(opt) + " " + why + ": " + val, 2);
    }
    return 0;
}

// Writes the settings' image followed by what the file held past it (the engine reads only the
// first 104 bytes).
int Write(const char* path, const EngineConfig& cfg, const std::vector<BYTE>& tail = {}) {
    std::vector<BYTE> image = EncodeEngineConfig(cfg);
    // The engine refuses what it cannot use; say so now rather than at start-up.
    std::string why;
    if (!DecodeEngineConfig(image.data(), image.size(), &why)) return Fail("the engine would refuse these settings: " + why, 2);
    image.insert(image.end(), tail.begin(), tail.end());
    if (!WriteOutputFile(path, image, &why)) return Fail(why, 1);
    return 0;
}

int Build(int argc, char** argv) {
    EngineConfig cfg;
    cfg.strScriptDir = "script";
    cfg.strDataDir = "data";
    cfg.strSoundDir = "sound";
    cfg.strSaveDir = "save";
    if (int status = ApplyOptions(cfg, argc, argv)) return status;
    return Write(argv[2], cfg);
}

// The file as the engine reads it, with only the settings named changed; a file the engine
// refuses is left as it is.
int Set(int argc, char** argv) {
    std::vector<BYTE> image;
    std::string why;
    if (!ReadInputFile(argv[2], image, &why)) return Fail(why, 1);
    auto cfg = DecodeEngineConfig(image.data(), image.size(), &why);
    if (!cfg) return Fail(std::string(argv[2]) + ": the engine refuses it: " + why, 1);
    if (int status = ApplyOptions(*cfg, argc, argv)) return status;
    return Write(argv[2], *cfg, std::vector<BYTE>(image.begin() + kEngineConfigSize, image.end()));
}

int Dump(const char* path) {
    std::vector<BYTE> image;
    std::string why;
    if (!ReadInputFile(path, image, &why)) return Fail(why, 1);
    const auto cfg = DecodeEngineConfig(image.data(), image.size(), &why);
    if (!cfg) return Fail(std::string(path) + ": the engine refuses it: " + why, 1);
    auto name = [](const CString& s) { return "\"" + ShownName(Cp932ToUtf8(s.str())) + "\""; };
    std::printf("screen %d x %d\nscript folder %s\ndata folder %s\nsound folder %s\nsave folder %s\n"
                "CD audio %d%s\nscenes %d\n",
                cfg->nScreenWidth, cfg->nScreenHeight, name(cfg->strScriptDir).c_str(), name(cfg->strDataDir).c_str(),
                name(cfg->strSoundDir).c_str(), name(cfg->strSaveDir).c_str(), cfg->bCdAudio,
                cfg->bCdAudio == 1 ? " (on)" : " (off)", cfg->nSceneCount);
    return 0;
}

}  // namespace

static int Command(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "build" && argc >= 3) return Build(argc, argv);
    if (command == "set" && argc >= 5) return Set(argc, argv);
    if (command == "dump" && argc == 3) return Dump(argv[2]);
    return Usage();
}

int main(int argc, char** argv) {
    return RunTool("tessel-cfgtool", argc, argv, [&] { return Command(argc, argv); });
}
