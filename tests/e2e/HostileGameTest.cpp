// Game folders made by a hostile author, run in-process (headless backend, virtual clock): whatever
// the folder holds, the player's files beside it stay exactly as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "host/HostMessages.h"
#include "host/TesselMain.h"
#include "save/SaveMessages.h"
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

struct HostileGameCase {
    const char* name;
    // Writes the game folder (may link into home, whose path it is given).
    std::function<void(const TempDir& game, const fs::path& home)> make;
    int status;  // how the run ends
    const char* boxEnding = nullptr;  // when given, a box of the run ends with this text
};

// A game folder whose start script is the given text, its save folder named saveFolder.
void WriteGameWithScript(const TempDir& game, const char* autorun, const char* saveFolder = "save") {
    EngineConfig cfg = SampleConfig();
    cfg.strSaveDir = saveFolder;
    WriteGameFolder(game, EncodeEngineConfig(cfg));
    const std::vector<BYTE> scripts = BuildScriptArchive({AcdSource{"autorun.acd", autorun}});
    game.write("script/01", std::vector<unsigned char>(scripts.begin(), scripts.end()));
}

// A symbolic link in the game folder at name, leading to target by a path relative to the link.
void Link(const TempDir& game, const std::string& name, const fs::path& target) {
    const fs::path link = game.path() / name;
    fs::create_directories(link.parent_path());
    fs::create_symlink(fs::relative(target, link.parent_path()), link);
}

const HostileGameCase kHostileGames[] = {
    {"SaveFolderNamedByAbsolutePath",
     [](const TempDir& game, const fs::path& home) {
         EngineConfig cfg = SampleConfig();
         cfg.strSaveDir = CString((home / "docs").c_str());
         WriteGameFolder(game, EncodeEngineConfig(cfg));
     },
     1},
    // The save folder is a link out of the game folder: refused at start, as a name that leaves it.
    {"SaveFolderLinkedOutside",
     [](const TempDir& game, const fs::path& home) {
         WriteGameWithScript(game, "save 1\nsysfile 1\nsave_delete 1\nquit\n");
         Link(game, "save", home / "docs");
     },
     1, kMsgConfigUnreadable},
    // A link on the way to a save folder still to be made: no folder is made outside.
    {"SaveFolderBelowALinkOutside",
     [](const TempDir& game, const fs::path& home) {
         WriteGameWithScript(game, "save 1\nquit\n", "lnk/newsave");
         Link(game, "lnk", home / "docs");
     },
     1, kMsgConfigUnreadable},
    // A link in a slot's or the system file's place is never written through, nor replaced.
    {"SlotLinkedToAPlayersSave",
     [](const TempDir& game, const fs::path& home) {
         WriteGameWithScript(game, "save 1\nquit\n");
         Link(game, "save/1.sav", home / "docs" / "1.sav");
     },
     0, kMsgWriteFailedLink},
    {"SystemFileLinkedToADotfile",
     [](const TempDir& game, const fs::path& home) {
         WriteGameWithScript(game, "sysfile 1\nquit\n");
         Link(game, "save/0.sav", home / ".profile");
     },
     0, kMsgWriteFailedLink},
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
    if (const char* ending = GetParam().boxEnding) {
        std::vector<std::string> boxes;
        for (const auto& box : platform.headless->Boxes) boxes.push_back(box.text.str());
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const std::string& b) { return b.ends_with(ending); }))
            << ::testing::PrintToString(boxes);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, HostileGame, ::testing::ValuesIn(kHostileGames),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tessel::test
