#include "script/AcdArchive.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "archive/ArcWriter.h"
#include "platform/core/Encoding.h"
#include "script/AcdText.h"

std::vector<BYTE> BuildScriptArchive(const std::vector<AcdSource>& sources) {
    std::vector<ArcWriteEntry> entries;
    entries.reserve(sources.size());
    for (const AcdSource& source : sources) {
        std::vector<BYTE> image;
        AcdTextError error;
        if (!AssembleAcd(source.strText, image, error))
            throw AcdTextException(Cp932ToUtf8(source.strEntryName.str()) + ": line " + std::to_string(error.nLine) +
                                   ": " + error.strMessage);
        entries.push_back(ArcWriteEntry{source.strEntryName, std::move(image)});
    }
    return BuildArchive(entries);
}

std::vector<AcdSource> ReadScriptSources(const std::string& nativeFolder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(nativeFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".txt") files.push_back(it->path());
    if (ec) throw std::runtime_error(nativeFolder + ": " + ec.message());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });

    std::vector<AcdSource> sources;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad() || !in.is_open()) throw std::runtime_error(file.string() + ": cannot be read");
        std::string name;
        if (!Utf8ToShiftJis(file.stem().string() + ".acd", name))
            throw std::runtime_error(file.string() + ": the name has no Shift-JIS form");
        sources.push_back(AcdSource{CString(std::move(name)), std::move(text)});
    }
    return sources;
}
