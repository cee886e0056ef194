// tessel-samplegen DATA_FOLDER: writes the sample game's image archive "00" and animation
// archive "05" into the folder.
#include <cstdio>
#include <fstream>
#include <string>

#include "sample/generator/SampleData.h"

namespace {

bool WriteArchive(const std::string& path, std::vector<ArcWriteEntry> entries, const std::vector<ArcWriteEntry>& more) {
    entries.insert(entries.end(), more.begin(), more.end());
    const std::vector<BYTE> bytes = BuildArchive(entries);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessel-samplegen DATA_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<ArcWriteEntry> pictures = SceneImageEntries();
    const std::vector<ArcWriteEntry> saveScreens = SaveScreenEntries();
    pictures.insert(pictures.end(), saveScreens.begin(), saveScreens.end());
    if (!WriteArchive(folder + "/00", SystemImageEntries(), pictures) ||
        !WriteArchive(folder + "/05", SystemAnimEntries(), SceneAnimEntries())) {
        std::fprintf(stderr, "tessel-samplegen: cannot write the archives in %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
