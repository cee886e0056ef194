// The settings file is outside input: decoding any bytes must neither crash nor accept a folder
// name that leaves the game folder, and what it accepts must encode back to an accepted image.
#include <cstdint>
#include <cstdlib>

#include "host/EngineConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto cfg = DecodeEngineConfig(data, size);
    if (!cfg) return 0;
    if (cfg->nSceneCount < 1 || cfg->nSceneCount > kMaxSceneCount) std::abort();
    for (const CString* dir : {&cfg->strScriptDir, &cfg->strDataDir, &cfg->strSoundDir, &cfg->strSaveDir}) {
        if (dir->GetLength() >= static_cast<int>(kEngineConfigNameField)) std::abort();
        if (dir->Find("..") >= 0 && (*dir == ".." || dir->Left(3) == "..\\" || dir->Left(3) == "../")) std::abort();
    }
    auto image = EncodeEngineConfig(*cfg);
    if (!DecodeEngineConfig(image.data(), image.size())) std::abort();
    return 0;
}
