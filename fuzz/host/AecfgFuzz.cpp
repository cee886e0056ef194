// The settings file is outside input: decoding any bytes must neither crash nor accept a folder
// name that leaves the game folder, and what it accepts must encode back to an accepted image.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/EngineConfig.h"
#include "platform/core/Encoding.h"

namespace {

// The rule checked on the path the engine builds from the name: converted as file paths are, and
// split at both separators, it must not be absolute, name a drive or climb out with "..".
bool LeavesTheGameFolder(const CString& name) {
    const std::string native = Cp932ToUtf8(name.str());
    if (!native.empty() && (native[0] == '/' || native[0] == '\\')) return true;
    if (native.find(':') != std::string::npos) return true;
    size_t start = 0;
    for (size_t i = 0; i <= native.size(); ++i) {
        if (i < native.size() && native[i] != '/' && native[i] != '\\') continue;
        if (native.compare(start, i - start, "..") == 0 && i - start == 2) return true;
        start = i + 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto cfg = DecodeEngineConfig(data, size);
    if (!cfg) return 0;
    if (cfg->nSceneCount < 1 || cfg->nSceneCount > kMaxSceneCount) std::abort();
    for (const CString* dir : {&cfg->strScriptDir, &cfg->strDataDir, &cfg->strSoundDir, &cfg->strSaveDir}) {
        if (dir->GetLength() >= static_cast<int>(kEngineConfigNameField)) std::abort();
        if (LeavesTheGameFolder(*dir)) std::abort();
    }
    auto image = EncodeEngineConfig(*cfg);
    if (!DecodeEngineConfig(image.data(), image.size())) std::abort();
    return 0;
}
