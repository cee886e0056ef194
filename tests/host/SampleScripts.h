#pragma once
// The sample game's scripts, started at one of its areas.
#include <string>
#include <vector>

#include "script/AcdArchive.h"
#include "tests/support/TempDir.h"
#include "tools/acdasm/ScriptSources.h"

namespace tessel::test {

// Replaces the script archive of a copied sample game folder by the sample's scripts (the text
// sources in scriptFolder) whose start script changes to the given area first, so a test of one
// area need not play the ones before it.
inline void StartSampleAt(const TempDir& dir, const std::string& scriptFolder, const char* area) {
    std::vector<AcdSource> sources = ReadScriptSources(scriptFolder);
    for (AcdSource& source : sources) {
        if (source.strEntryName != CString("autorun.acd")) continue;
        const std::string first = "change \"scenes\"\n";
        const size_t at = source.strText.find(first);
        if (at != std::string::npos) source.strText.replace(at, first.size(), std::string("change \"") + area + "\"\n");
    }
    const std::vector<BYTE> scripts = BuildScriptArchive(sources);
    dir.write("script/01", std::vector<unsigned char>(scripts.begin(), scripts.end()));
}

}  // namespace tessel::test
