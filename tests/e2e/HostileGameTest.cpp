// Game folders made by a hostile author, run in-process (headless backend, virtual clock): whatever
// the folder holds, the player's files beside it stay exactly as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "host/HostMessages.h"
#include "host/TesselMain.h"
#include "tests/host/HostFixture.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

// What stands at a path, not following a link: its kind, mode, bytes or link text.
struct Entry {
    fs::file_type type;
    mode_t mode;
    std::string content;
    bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<std::string, Entry>;

Snapshot TakeSnapshot(const fs::path& root) {
    Snapshot snapshot;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        struct stat st {};
        ::lstat(it->path().c_str(), &st);
        Entry entry{it->symlink_status().type(), st.st_mode, {}};
        if (entry.type == fs::file_type::regular) entry.content = readFileText(it->path().string());
        if (entry.type == fs::file_type::symlink) entry.content = fs::read_symlink(it->path()).string();
        snapshot.emplace(fs::relative(it->path(), root).string(), std::move(entry));
    }
    return snapshot;
}

// The player's files the game might reach for: saves of another game, a diary, a dotfile.
void WritePlayerFiles(const TempDir& home) {
    home.write("docs/1.sav", "a save of another game");
    home.write("docs/diary.txt", "dear diary");
    home.write("docs/.1.sav.tmp12", "not ours to remove");
    home.write(".profile", "export PATH\n");
}

// The built sample game (pictures, the town map, sounds) with the given settings and start script.
void SampleGameWith(const TempDir& game, const EngineConfig& cfg, const char* autorun) {
    const char* binary = std::getenv("TESSEL_BINARY_DIR");
    ASSERT_TRUE(binary) << "TESSEL_BINARY_DIR is not set";
    fs::copy(fs::path(binary) / "sample" / "game", game.path(), fs::copy_options::recursive);
    const std::vector<BYTE> aecfg = EncodeEngineConfig(cfg);
    game.write("aecfg", std::vector<unsigned char>(aecfg.begin(), aecfg.end()));
    const std::vector<BYTE> scripts = BuildScriptArchive({AcdSource{"autorun.acd", autorun}});
    game.write("script/01", std::vector<unsigned char>(scripts.begin(), scripts.end()));
}

EngineConfig WithScreenWidth(int width) {
    EngineConfig cfg = SampleConfig();
    cfg.nScreenWidth = width;
    return cfg;
}

struct HostileGameCase {
    const char* name;
    // Writes the game folder (may link into home, whose path it is given).
    std::function<void(const TempDir& game, const fs::path& home)> make;
    int status;  // how the run ends
};

const HostileGameCase kHostileGames[] = {
    {"SaveFolderNamedByAbsolutePath",
     [](const TempDir& game, const fs::path& home) {
         EngineConfig cfg = SampleConfig();
         cfg.strSaveDir = CString((home / "docs").c_str());
         WriteGameFolder(game, EncodeEngineConfig(cfg));
     },
     1},
    // The town map draws with the game's numbers at any INT32; each run ends, status 0, once
    // nothing is left to run but a wait for input.
    {"TownMapOnAScreenWidthOfMinusTwoToThe31",
     [](const TempDir& game, const fs::path&) {
         SampleGameWith(game, WithScreenWidth(INT32_MIN), "map_start \"town\" 3 3 0 0\n");
     },
     0},
    {"MapPopupAtTheLargestNumber",
     [](const TempDir& game, const fs::path&) { SampleGameWith(game, SampleConfig(), "map_popup 2147483647\n"); }, 0},
    {"MapGuideAtTheSmallestNumber",
     [](const TempDir& game, const fs::path&) {
         SampleGameWith(game, SampleConfig(), "map_guide \"mapguide\" -2147483648\nmap_start \"town\" 3 3 0 0\n");
     },
     0},
    {"MapWalkerInTheSmallestRow",
     [](const TempDir& game, const fs::path&) {
         SampleGameWith(game, SampleConfig(), "map_start \"town\" 3 3 0 -2147483648\n");
     },
     0},
};

class HostileGame : public ::testing::TestWithParam<HostileGameCase> {
protected:
    HostileGame() : platform(game) {}

    int Run() {
        TesselRunOptions options;
        options.useSdl = false;
        options.clock = ClockKind::Virtual;
        std::string exe = "tessel", folder = game.path().string();
        char* argv[] = {exe.data(), folder.data(), nullptr};
        return TesselMain(2, argv, options);
    }

    TempDir game, home;
    PlatformForTest platform;
};

TEST_P(HostileGame, LeavesEverythingOutsideTheGameFolderAsItWas) {
    WritePlayerFiles(home);
    GetParam().make(game, home.path());
    const Snapshot before = TakeSnapshot(home.path());
    EXPECT_EQ(Run(), GetParam().status);
    EXPECT_EQ(TakeSnapshot(home.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Folders, HostileGame, ::testing::ValuesIn(kHostileGames),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tessel::test
