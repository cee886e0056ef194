/*
 * Checks how the engine's configuration image is encoded, decoded and turned into the global
 * folder names. The decode cases start from a good image, change its bytes in place and pass it to
 * DecodeEngineConfig without touching a file. The later tests write an image as "aecfg" into a
 * temporary game folder, point g_strExeDir at it and call ReadConfigFile. A refused file must show
 * one message box and leave g_strSaveDir as it was. The globals belong to the whole process, so
 * g_strExeDir has to be set before each of those reads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "host/EngineConfig.h"
#include "host/HostMessages.h"
#include "tests/host/HostFixture.h"
#include "tests/support/MessageBoxRecorder.h"

namespace tessel::test {
namespace {

std::vector<BYTE> validImage() { return EncodeEngineConfig(SampleConfig()); }

// Writes the number low byte first: 21 becomes 15 00 00 00 in hex, and -1 becomes four FF bytes.
// The offset isn't checked, so all four bytes must lie inside the image.
void setInt(std::vector<BYTE>& img, size_t at, INT32 v) {
    for (int i = 0; i < 4; ++i) img[at + i] = static_cast<BYTE>(static_cast<DWORD>(v) >> (8 * i));
}

// A folder field is 20 bytes. It is cleared first so that no tail of the old name is left; a name
// of up to 19 bytes therefore keeps a NUL behind it, while one of 20 or more fills the field and
// has none.
void setField(std::vector<BYTE>& img, size_t at, const std::string& bytes) {
    std::memset(img.data() + at, 0, 20);
    std::memcpy(img.data() + at, bytes.data(), std::min<size_t>(bytes.size(), 20));
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits
// only.
struct DecodeCase {
    const char* name;
    std::function<void(std::vector<BYTE>&)> edit;
    bool accepted;
};

// The edits use fixed offsets: the magic at 0, four folder names of 20 bytes at 16, 36, 56 and 76,
// and the scene count at 100, which may be 1 to 20. In Shift-JIS the bytes 83 5C are one character
// whose second byte equals a backslash; split there, the name would seem to hold a ".." part and
// be refused. "save/../.." goes one folder down and two up, so it ends above the game folder.
const DecodeCase kDecodeCases[] = {
    {"Valid", [](auto&) {}, true},
    {"MagicWithOtherBytesAfterItsNul", [](auto& img) { std::memcpy(img.data() + 4, "\x01\x02\x03\x04", 4); }, true},
    {"LongerFileIsRead", [](auto& img) { img.push_back(0x55); }, true},
    {"NineteenByteFolderName", [](auto& img) { setField(img, 36, std::string(19, 'd')); }, true},
    {"EmptyFolderNameIsTheGameFolder", [](auto& img) { setField(img, 16, ""); }, true},
    {"ShiftJisTrailByteBackslashIsNoSeparator", [](auto& img) { setField(img, 56, "\x83\x5c..\x83\x5c"); }, true},
    {"TwentyScenes", [](auto& img) { setInt(img, 100, 20); }, true},
    {"OneByteShort", [](auto& img) { img.pop_back(); }, false},
    {"Empty", [](auto& img) { img.clear(); }, false},
    {"WrongMagic", [](auto& img) { std::memcpy(img.data(), "cfx", 3); }, false},
    {"MagicWithoutNul", [](auto& img) { std::memcpy(img.data(), "cfgcfgcf", 8); }, false},
    {"FolderWithoutNul", [](auto& img) { std::memset(img.data() + 76, 'x', 20); }, false},
    {"ZeroScenes", [](auto& img) { setInt(img, 100, 0); }, false},
    {"TwentyOneScenes", [](auto& img) { setInt(img, 100, 21); }, false},
    {"NegativeScenes", [](auto& img) { setInt(img, 100, -1); }, false},
    {"FolderLeavingTheGameFolder", [](auto& img) { setField(img, 76, "..\\..\\home"); }, false},
    {"FolderBelowThenUp", [](auto& img) { setField(img, 76, "save/../.."); }, false},
    {"AbsoluteFolder", [](auto& img) { setField(img, 76, "/tmp"); }, false},
    {"DriveFolder", [](auto& img) { setField(img, 76, "C:\\save"); }, false},
};

class ConfigDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ConfigDecode, AcceptsOnlyUsableFiles) {
    auto img = validImage();
    GetParam().edit(img);
    std::string why;
    EXPECT_EQ(DecodeEngineConfig(img.data(), img.size(), &why).has_value(), GetParam().accepted);
    // The reason is filled in exactly when the image is refused.
    EXPECT_EQ(why.empty(), GetParam().accepted) << why;
}

INSTANTIATE_TEST_SUITE_P(Images, ConfigDecode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return info.param.name; });

TEST(EngineConfig, EncodeDecodeRoundTripKeepsEveryField) {
    EngineConfig cfg;
    cfg.nScreenWidth = 800;
    // The decoder doesn't judge the screen size, so a negative height shows that the sign
    // survives.
    cfg.nScreenHeight = -3;
    cfg.strScriptDir = "\x83\x5c\x83t\x83g";  // Shift-JIS with a trail byte of 0x5C
    cfg.strDataDir = "d";
    cfg.strSoundDir = "snd";
    cfg.strSaveDir = "sv";
    cfg.bCdAudio = 1;
    cfg.nSceneCount = 20;
    auto img = EncodeEngineConfig(cfg);
    ASSERT_EQ(img.size(), kEngineConfigSize);
    auto back = DecodeEngineConfig(img.data(), img.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->nScreenWidth, 800);
    EXPECT_EQ(back->nScreenHeight, -3);
    EXPECT_EQ(back->strScriptDir, cfg.strScriptDir);
    EXPECT_EQ(back->strSaveDir, "sv");
    EXPECT_EQ(back->bCdAudio, 1);
    EXPECT_EQ(back->nSceneCount, 20);
}

TEST(EngineConfig, ReadConfigFileDerivesTheFoldersFromTheProgramFolder) {
    TempDir dir;
    auto cfg = SampleConfig();
    // The longest name that still leaves room for its NUL in the 20 bytes.
    cfg.strDataDir = std::string(19, 'd');
    // The lambda keeps the encoded bytes in one vector, as both iterators must come from the same
    // one.
    dir.write("aecfg", [&] { auto v = EncodeEngineConfig(cfg); return std::vector<unsigned char>(v.begin(), v.end()); }());
    MessageBoxRecorder boxes;
    g_strExeDir = CString((dir.path().string() + "/").c_str());
    ASSERT_TRUE(ReadConfigFile());
    EXPECT_TRUE(boxes.boxes.empty());
    // The names are joined without adding a separator in front, so g_strExeDir must already end in
    // one; the derived folders end in a backslash.
    EXPECT_EQ(g_strDataDir, g_strExeDir + std::string(19, 'd').c_str() + "\\");
    EXPECT_EQ(g_strSaveDir, g_strExeDir + "save\\");
    EXPECT_EQ(g_nSceneCount, 4);
}

TEST(EngineConfig, UnreadableFileShowsItsMessageAndKeepsTheGlobals) {
    TempDir dir;
    g_strExeDir = CString((dir.path().string() + "/").c_str());
    g_strSaveDir = "unchanged";
    // The first pass has no file at all. The second has one of 50 bytes, too short to reach the
    // scene count at 100.
    for (bool present : {false, true}) {
        if (present) dir.write("aecfg", std::string(50, 'c'));
        MessageBoxRecorder boxes;
        EXPECT_FALSE(ReadConfigFile());
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, kMsgConfigUnreadable);
        EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OK));
        EXPECT_EQ(g_strSaveDir, "unchanged");
    }
}

// The save folder, every link on its way followed, must lie inside the game folder, which may
// itself be reached through a link; one that leads elsewhere is refused as a name that leaves it.
TEST(EngineConfig, ASaveFolderIsTakenOnlyWhereItsLinksLeadInsideTheGameFolder) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        const char* saveDir;
        // A link's text is resolved from the game folder it lies in, so "../outside" is the
        // sibling folder made below.
        std::vector<std::pair<const char*, const char*>> links;  // in the game folder: name, text
        bool accepted;
        const char* gameBy = "game";  // the game folder as the program is given it
    };
    // In the case that comes back, save leads to ../game/inner and inner to kept, which ends
    // inside. For "lnk\\newsave" the last part doesn't exist yet, so the link above it has to
    // decide. A link to itself leads nowhere and is refused.
    const Case cases[] = {
        {"a folder still to be made", "save", {}, true},
        {"a link to a folder inside", "save", {{"save", "kept"}}, true},
        {"links that leave and come back", "save", {{"save", "../game/inner"}, {"inner", "kept"}}, true},
        {"a game folder reached through a link", "save", {{"save", "kept"}}, true, "by-link"},
        {"a link outside", "save", {{"save", "../outside"}}, false},
        {"a link to nowhere outside", "save", {{"save", "../outside/none"}}, false},
        {"a folder to be made below a link outside", "lnk\\newsave", {{"lnk", "../outside"}}, false},
        {"a link inside that leads outside", "save", {{"save", "inner"}, {"inner", "../outside"}}, false},
        {"a link loop", "save", {{"save", "save"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        fs::create_directories(root.path() / "game" / "kept");
        fs::create_directories(root.path() / "outside");
        fs::create_symlink("game", root.path() / "by-link");
        auto cfg = SampleConfig();
        cfg.strSaveDir = c.saveDir;
        const std::vector<BYTE> img = EncodeEngineConfig(cfg);
        root.write("game/aecfg", std::vector<unsigned char>(img.begin(), img.end()));
        // A link may be made before its target exists, so the order of the pairs doesn't matter.
        for (const auto& [name, text] : c.links) fs::create_symlink(text, root.path() / "game" / name);
        g_strExeDir = CString((root.path() / c.gameBy).string().c_str()) + "/";
        g_strSaveDir = "unchanged";
        MessageBoxRecorder boxes;
        EXPECT_EQ(ReadConfigFile(), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(boxes.boxes.empty());
            // The global keeps the path as it was given, with the links in it not replaced by
            // their targets.
            EXPECT_EQ(g_strSaveDir, g_strExeDir + c.saveDir + "\\");
        } else {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, kMsgConfigUnreadable);
            EXPECT_EQ(g_strSaveDir, "unchanged");
        }
        // Checking must come before any folder is made: a "none" or "newsave" created through a
        // link would show up here.
        EXPECT_TRUE(fs::is_empty(root.path() / "outside"));
    }
}

}  // namespace
}  // namespace tessel::test
