/*
 * Collects the text sources of a folder in memory for the archive builder, turning each failure
 * into an exception that carries the helper's reason.
 */
#include "tools/acdasm/ScriptSources.h"

#include <cctype>
#include <stdexcept>

#include "tools/support/ToolFiles.h"
#include "tools/support/archive/ToolArchive.h"

namespace fs = std::filesystem;

namespace {

// "x.txt", "x.TXT", ...: the engine finds the script "x" by any of them.
bool IsTextSource(const fs::path& file) {
    std::string extension = file.extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".txt";
}

}  // namespace

std::vector<AcdSource> ReadScriptSources(const std::string& nativeFolder, bool bHidden, const std::string& nativeOutput,
                                         std::vector<fs::path>* pFiles) {
    std::vector<fs::path> entries;
    std::string why;
    if (!ListFolder(nativeFolder, bHidden, entries, &why)) throw std::runtime_error(why);
    std::erase_if(entries, [](const fs::path& entry) { return !IsTextSource(entry); });
    // Checked after the filter, so only files that would really be read count as inputs.
    if (!nativeOutput.empty() && !OutputIsNotAnInput(nativeOutput, entries, &why)) throw std::runtime_error(why);
    std::vector<AcdSource> sources;
    ArchiveEntryNames names;
    for (const fs::path& entry : entries) {
        std::string name;
        // The stem drops only the last extension: "a.b.txt" becomes "a.b.acd".
        if (!names.Add(entry, entry.stem().string() + ".acd", name, &why)) throw std::runtime_error(why);
        std::vector<BYTE> text;
        if (!ReadInputFile(entry, text, &why)) throw std::runtime_error(why);
        sources.push_back(AcdSource{CString(std::move(name)), std::string(text.begin(), text.end())});
        // Pushed together with the source, so both lists share the same index.
        if (pFiles) pFiles->push_back(entry);
    }
    return sources;
}
