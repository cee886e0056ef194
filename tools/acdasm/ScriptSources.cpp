#include "tools/acdasm/ScriptSources.h"

#include <filesystem>
#include <stdexcept>

#include "script/AcdText.h"
#include "tools/support/ToolFiles.h"

std::vector<AcdSource> ReadScriptSources(const std::string& nativeFolder, const std::string& nativeOutput) {
    namespace fs = std::filesystem;
    std::vector<fs::path> entries;
    std::string why;
    if (!ListFolder(nativeFolder, true, entries, &why)) throw std::runtime_error(why);
    std::erase_if(entries, [](const fs::path& entry) { return entry.extension() != ".txt"; });
    if (!nativeOutput.empty() && !OutputIsNotAnInput(nativeOutput, entries, &why)) throw std::runtime_error(why);
    std::vector<AcdSource> sources;
    for (const fs::path& entry : entries) {
        std::vector<BYTE> text;
        if (!ReadInputFile(entry, text, &why)) throw std::runtime_error(why);
        std::string name;
        if (!Utf8ToShiftJis(entry.stem().string() + ".acd", name))
            throw std::runtime_error(entry.string() + ": the name has no Shift-JIS form");
        sources.push_back(AcdSource{CString(std::move(name)), std::string(text.begin(), text.end())});
    }
    return sources;
}
