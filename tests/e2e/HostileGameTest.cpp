// Game folders made by a hostile author, run in-process (headless backend, virtual clock): whatever
// the folder holds, the player's files beside it stay exactly as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "host/HostMessages.h"
#include "host/TesselMain.h"
#include "platform/core/ShownText.h"
#include "platform/msg/EndRequest.h"
#include "platform/msg/Window.h"
#include "save/SaveMessages.h"
#include "tests/host/HostFixture.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/AllocationTracker.h"
#include "tests/support/RawArchive.h"
#include "townmap/MapFile.h"
#include "townmap/MapMessages.h"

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
    CopySampleGameWithScript(game, autorun);
    const std::vector<BYTE> aecfg = EncodeEngineConfig(cfg);
    game.write("aecfg", std::vector<unsigned char>(aecfg.begin(), aecfg.end()));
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
    // A box the run must show: a text it holds (Shift-JIS), or none.
    const char* box = nullptr;
    // When above 0, no single allocation of the run may reach it.
    size_t allocationBound = 0;
    // A file of the game folder that must hold the same bytes after the run, or none.
    const char* keptInGame = nullptr;
    // A text standard error must hold; every line of it must then be as ShownName shows it (no
    // name from the game drives the terminal).
    const char* standardError = nullptr;
};

// A game folder whose start script is the given text, its save folder named saveFolder.
void WriteGameWithScript(const TempDir& game, const std::string& autorun, const char* saveFolder = "save") {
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

// A name in the data folder's script that leads up and into home.
std::string UpToHome(const fs::path& home) { return "../../" + home.filename().string(); }

// A town map of 2 x 2 cells.
std::vector<unsigned char> SmallTownMap() {
    MapFileData map;
    map.nWidth = map.nHeight = 2;
    map.cells = {0, 0, 0, 0};
    const std::vector<BYTE> bytes = BuildMapFile(map);
    return {bytes.begin(), bytes.end()};
}

// A WAVE file of 48 bytes whose "data" chunk states 268,435,440 bytes.
Bytes WaveClaimingMore() { return Wave({Fmt(MakePcmFormat(22050, 16, 1)), {"data", Bytes(4, 0), 268435440}}); }

void WriteSoundArchive(const TempDir& game, const char* archive, const std::vector<const char*>& entries) {
    std::vector<ArcWriteEntry> list;
    for (const char* entry : entries) list.push_back({entry, WaveClaimingMore()});
    const std::vector<BYTE> bytes = BuildArchive(list);
    game.write(std::string("sound/") + archive, std::vector<unsigned char>(bytes.begin(), bytes.end()));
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
    // The file system would end the name at the NUL: save/precious.txt, not precious.txt + NUL + ".sav".
    {"SaveDeleteOfANameEndingInANul",
     [](const TempDir& game, const fs::path&) {
         WriteGameWithScript(game, "save_delete B:\"precious.txt\\x00\"\nquit\n");
         game.write("save/precious.txt", "kept");
     },
     0, nullptr, 0, "save/precious.txt"},
    {"MapNamedUpAndOutWithANul",
     [](const TempDir& game, const fs::path& home) {
         WriteGameWithScript(game, "map_start \"" + UpToHome(home) + "/docs/diary.txt\\x00\"\nquit\n");
     },
     0, kMsgMmpOpenFailed},
    {"MapNamedUpAndOut",
     [](const TempDir& game, const fs::path& home) {
         fs::create_directories(home / "x");
         const std::vector<unsigned char> map = SmallTownMap();
         std::ofstream(home / "x" / "secret.mmp", std::ios::binary)
             .write(reinterpret_cast<const char*>(map.data()), static_cast<std::streamsize>(map.size()));
         WriteGameWithScript(game, "map_start \"" + UpToHome(home) + "/x/secret\"\nquit\n");
     },
     0, kMsgMmpOpenFailed},
    // 3 GiB that the file system only claims, after a good map.
    {"MapFileLargerThanAnyMap",
     [](const TempDir& game, const fs::path&) {
         WriteGameWithScript(game, "map_start \"big\"\nquit\n");
         const std::string path = game.write("data/big.mmp", SmallTownMap());
         ASSERT_EQ(::truncate(path.c_str(), 3ll << 30), 0);
     },
     0, kMsgMmpOpenFailed, size_t{64} << 20},
    {"SoundsStatingMoreThanTheyHold",
     [](const TempDir& game, const fs::path&) {
         WriteGameWithScript(game, "bgm \"a\"\nvoice \"b\"\nse 1\nquit\n");
         WriteSoundArchive(game, "03", {"a.wav", "s0001.wav"});
         WriteSoundArchive(game, "02", {"b.wav"});
     },
     0, nullptr, size_t{64} << 20},
    // Three pictures of 2 GiB - 1 at one offset of an archive the file system only claims.
    {"PicturesLargerThanAnyPicture",
     [](const TempDir& game, const fs::path&) {
         WriteGameWithScript(game, "bg \"a\"\nbg \"b\"\nbg \"c\"\nquit\n");
         RawArchive images;
         for (const ArcWriteEntry& e : SystemImageEntries()) images.add(e.strName.str(), e.data);
         for (const char* name : {"a.gps", "b.gps", "c.gps"}) images.entries.push_back({name, 0, 0x7FFFFFFF});
         const std::string path = game.write("data/00", images.build());
         ASSERT_EQ(::truncate(path.c_str(), (1ll << 31) + 4096), 0);
     },
     0, nullptr, size_t{64} << 20},
    {"NameThatRetitlesAndColoursTheTerminal",
     [](const TempDir& game, const fs::path&) {
         WriteGameWithScript(game, "map_start \"nosuch\\x1b]0;PWNED\\x07\\x1b[31mRED\"\nquit\n");
     },
     0, kMsgMmpOpenFailed, 0, nullptr, "nosuch\\x1b]0;PWNED\\x07\\x1b[31mRED"},
    // The town map draws with the game's numbers at any INT32; each run waits for input at last,
    // and is ended there.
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

    // Runs the engine on the game; once it waits for input alone, it is asked to end, as a
    // player's Ctrl-C would.
    int Run() {
        TesselRunOptions options;
        options.useSdl = false;
        options.clock = ClockKind::Virtual;
        options.onStarted = [](CVornithApp&) {
            InputWaitQuery engine = SetInputWaitQuery({});
            SetInputWaitQuery([engine] {
                if (!engine || !engine()) return false;
                RequestProgramEnd();
                return true;
            });
        };
        std::string exe = "tessel", folder = game.path().string();
        char* argv[] = {exe.data(), folder.data(), nullptr};
        return TesselMain(2, argv, options);
    }

    TempDir game, home;
    PlatformForTest platform;
};

TEST_P(HostileGame, LeavesEverythingOutsideTheGameFolderAsItWas) {
    const HostileGameCase& c = GetParam();
    WritePlayerFiles(home);
    c.make(game, home.path());
    const Snapshot before = TakeSnapshot(home.path());
    const std::string kept = c.keptInGame ? readFileText(game.file(c.keptInGame)) : std::string();
    size_t largest = 0;
    ::testing::internal::CaptureStderr();
    {
        AllocationWatch watch;
        EXPECT_EQ(Run(), c.status);
        largest = watch.largest();
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(TakeSnapshot(home.path()), before);
    if (c.box) {
        std::vector<std::string> boxes;
        for (const auto& box : platform.headless->Boxes) boxes.push_back(box.text.str());
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const std::string& b) { return b.find(c.box) != std::string::npos; }))
            << ::testing::PrintToString(boxes);
    }
    if (c.allocationBound) {
        EXPECT_LT(largest, c.allocationBound);
    }
    if (c.keptInGame) {
        EXPECT_EQ(readFileText(game.file(c.keptInGame)), kept);
    }
    if (c.standardError) {
        EXPECT_NE(err.find(c.standardError), std::string::npos) << err;
        for (size_t start = 0, end; (end = err.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_EQ(ShownName(err.substr(start, end - start)), err.substr(start, end - start));
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, HostileGame, ::testing::ValuesIn(kHostileGames),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tessel::test
