// tessel-samplegen DATA_FOLDER [SOUND_FOLDER]: writes the sample game's image archive "00",
// click-map archive "04", animation archive "05", the town map's turn frames "rot0.arc" and the
// cursors into the data folder, and the system sounds into the sound folder (the files of effect
// archive "03").
#include <cstdio>
#include <string>

#include "sample/generator/SampleData.h"
#include "sample/generator/TownMapData.h"
#include "tools/support/ToolFiles.h"
#include "tools/support/ToolRun.h"
#include "tools/support/ToolText.h"

namespace {

bool WriteFile(const std::string& path, const std::vector<BYTE>& bytes) {
    std::string why;
    if (WriteOutputFile(path, bytes, &why)) return true;
    std::fputs(ToolLine("tessel-samplegen", why).c_str(), stderr);
    return false;
}

bool WriteArchive(const std::string& path, std::vector<ArcWriteEntry> entries, const std::vector<ArcWriteEntry>& more = {}) {
    entries.insert(entries.end(), more.begin(), more.end());
    return WriteFile(path, BuildArchive(entries));
}

// Checked before anything is made: painting the data takes a while.
bool IsFolder(const char* path) {
    std::string why;
    if (CheckFolder(path, "write", &why)) return true;
    std::fputs(ToolLine("tessel-samplegen", why).c_str(), stderr);
    return false;
}

}  // namespace

static int Command(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: tessel-samplegen DATA_FOLDER [SOUND_FOLDER]\n");
        return 2;
    }
    if (!IsFolder(argv[1]) || (argc == 3 && !IsFolder(argv[2]))) return 1;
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
    return written ? 0 : 1;
}

int main(int argc, char** argv) {
    return RunTool("tessel-samplegen", argc, argv, [&] { return Command(argc, argv); });
}
