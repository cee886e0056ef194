// tessel-samplegen DATA_FOLDER [SOUND_FOLDER]: writes the sample game's image archive "00",
// click-map archive "04", animation archive "05", the town map's turn frames "rot0.arc" and the
// cursors into the data folder, and the system sounds into the sound folder (the files of effect
// archive "03").
#include <cstdio>
#include <fstream>
#include <string>

#include "sample/generator/SampleData.h"
#include "sample/generator/TownMapData.h"

namespace {

bool WriteFile(const std::string& path, const std::vector<BYTE>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

bool WriteArchive(const std::string& path, std::vector<ArcWriteEntry> entries, const std::vector<ArcWriteEntry>& more = {}) {
    entries.insert(entries.end(), more.begin(), more.end());
    return WriteFile(path, BuildArchive(entries));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: tessel-samplegen DATA_FOLDER [SOUND_FOLDER]\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<ArcWriteEntry> images = SceneImageEntries(), town = TownMapImageEntries();
    images.insert(images.end(), town.begin(), town.end());
    const std::vector<ArcWriteEntry> saveScreens = SaveScreenEntries();
    images.insert(images.end(), saveScreens.begin(), saveScreens.end());
    bool written = WriteArchive(folder + "/00", SystemImageEntries(), images) &&
                   WriteArchive(folder + "/04", ClickMapEntries()) &&
                   WriteArchive(folder + "/05", SystemAnimEntries(), SceneAnimEntries()) &&
                   WriteArchive(folder + "/rot0.arc", {}, TownMapRotEntries());
    for (const auto& [name, bytes] : CursorFiles()) written = written && WriteFile(folder + "/" + name, bytes);
    if (argc == 3)
        for (const auto& [name, bytes] : SystemSoundFiles()) written = written && WriteFile(std::string(argv[2]) + "/" + name, bytes);
    if (!written) {
        std::fprintf(stderr, "tessel-samplegen: cannot write the archives in %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
