#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Settings.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempDir.h"

namespace {

using tessel::test::BecomeOrdinaryUser;
using tessel::test::GiveToOrdinaryUser;
using tessel::test::readFileText;
using tessel::test::TempDir;

const char kKey[] = "Software\\Velkaro\\Tessel";

// Points the store at a fresh folder for the length of a test.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) m_old = old, m_hadOld = true;
        setenv("XDG_CONFIG_HOME", m_dir.path().c_str(), 1);
    }
    void TearDown() override {
        if (m_hadOld) setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
    }
    std::vector<std::filesystem::path> allFiles() const {
        std::vector<std::filesystem::path> files;
        for (auto& e : std::filesystem::recursive_directory_iterator(m_dir.path()))
            if (e.symlink_status().type() == std::filesystem::file_type::regular) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    TempDir m_dir;
    std::string m_old;
    bool m_hadOld = false;
};

TEST_F(SettingsStore, MissingIsNotZero) {
    EXPECT_FALSE(ReadSetting(kKey, "wait_novel").has_value());  // no key at all
    ASSERT_TRUE(WriteSetting(kKey, "wait_novel", 0));
    EXPECT_EQ(ReadSetting(kKey, "wait_novel"), 0u);
    EXPECT_FALSE(ReadSetting(kKey, "vol_se").has_value());     // a key without the value
    EXPECT_EQ(SettingsFilePath(kKey), m_dir.path().string() + "/tessel/software.velkaro.tessel.conf");
}

TEST_F(SettingsStore, ValuesRoundTripAndNamesIgnoreCase) {
    ASSERT_TRUE(WriteSettings(kKey, {{"wait_novel", 1}, {"wait_normal", 3}, {"vol_se", 0xFFFFFFFF}}));
    ASSERT_TRUE(WriteSetting(kKey, "WAIT_NORMAL", 2));  // replaces, does not add
    ASSERT_TRUE(WriteSetting("Software\\Other", "wait_novel", 9));
    EXPECT_EQ(ReadSetting(kKey, "wait_novel"), 1u);
    EXPECT_EQ(ReadSetting(kKey, "wait_normal"), 2u);
    EXPECT_EQ(ReadSetting("SOFTWARE\\velkaro\\TESSEL", "Vol_SE"), 0xFFFFFFFFu);
    EXPECT_EQ(ReadSetting("Software\\Other", "wait_novel"), 9u);
    EXPECT_EQ(allFiles().size(), 2u);  // no temporary files left behind
}

TEST_F(SettingsStore, DamagedFileReadsAsMissingValues) {
    std::filesystem::create_directories(m_dir.path() / "tessel");
    std::string path = SettingsFilePath(kKey);
    struct Case { std::string text; const char* name; std::optional<DWORD> value; };
    const Case cases[] = {
        {"wait_novel=2\nvol_se=abc\n", "vol_se", std::nullopt},
        {"vol_se=-1\n", "vol_se", std::nullopt},
        {"vol_se=4294967296\n", "vol_se", std::nullopt},
        {"vol_se=99999999999999999999999\n", "vol_se", std::nullopt},
        {"vol_se\n=3\n", "vol_se", std::nullopt},
        {std::string("\0\xFF\x83=\n\x01vol_se=1", 12), "vol_se", std::nullopt},
        {"garbage\nvol_se = 4 \r\n", "vol_se", 4u},  // the good line of a damaged file still reads
        {"vol_se=1\nvol_se=5\n", "vol_se", 5u},
        {std::string(70000, 'x') + "\nvol_se=1\n", "vol_se", std::nullopt},  // far too large
    };
    for (const auto& c : cases) {
        m_dir.write("tessel/" + std::filesystem::path(path).filename().string(), c.text);
        EXPECT_EQ(ReadSetting(kKey, c.name), c.value) << c.text.substr(0, 40);
    }
    // Writing over a damaged file gives a clean one.
    m_dir.write("tessel/" + std::filesystem::path(path).filename().string(), "junk\nwait_novel=x\ntrans_rate=2\n");
    ASSERT_TRUE(WriteSetting(kKey, "wait_novel", 1));
    EXPECT_EQ(ReadSetting(kKey, "wait_novel"), 1u);
    EXPECT_EQ(ReadSetting(kKey, "trans_rate"), 2u);
}

TEST_F(SettingsStore, KeyPathsNeverLeaveTheFolder) {
    const std::string folder = m_dir.path().string() + "/tessel/";
    const char* keys[] = {"..\\..\\escape", "../../escape", "/etc/passwd", "Software\\..\\x", "a\\.\\b",
                          "\x83\x5C\\" "b"};
    for (const char* key : keys) {
        std::string path = SettingsFilePath(key);
        ASSERT_EQ(path.compare(0, folder.size(), folder), 0) << key;
        EXPECT_EQ(path.find('/', folder.size()), std::string::npos) << key;
        EXPECT_NE(path[folder.size()], '.') << key;
        ASSERT_TRUE(WriteSetting(key, "v", 7)) << key;
        EXPECT_EQ(ReadSetting(key, "v"), 7u) << key;
    }
    for (auto& f : allFiles()) EXPECT_EQ(f.parent_path().string() + "/", folder);
    EXPECT_NE(SettingsFilePath("a\\b"), SettingsFilePath("a_b"));
    EXPECT_NE(SettingsFilePath("a.b"), SettingsFilePath("a\\b"));
    EXPECT_EQ(SettingsFilePath(""), "");
    EXPECT_EQ(SettingsFilePath("\\\\"), "");
}

// What killed writes of the key's file left goes; the files of other keys, other names, and what
// a link of a leftover's name points to stay.
TEST_F(SettingsStore, LeftoverTemporariesOfTheKeysFileGoAndNothingElse) {
    const std::string outside = m_dir.write("outside", "not the store's");
    for (const char* name : {".software.velkaro.tessel.conf.tmp123456", ".software.velkaro.tessel.conf.tmp0"})
        m_dir.write(std::string("tessel/") + name, "x");
    const std::vector<std::string> kept = {
        ".software.other.conf.tmp1", ".software.velkaro.tessel.conf.tmpx", ".software.velkaro.tessel.conf.tmp",
        "software.velkaro.tessel.conf", "software.velkaro.tessel.conf.tmp1", "sub/.software.velkaro.tessel.conf.tmp1"};
    for (const std::string& name : kept) m_dir.write("tessel/" + name, "x");
    std::filesystem::create_symlink(outside, m_dir.path() / "tessel/.software.velkaro.tessel.conf.tmp7");
    RemoveLeftoverSettingsTemporaries(kKey);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_dir.path() / "tessel"))
        if (!e.is_directory()) left.push_back(e.path().lexically_relative(m_dir.path() / "tessel"));
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = kept;
    expected.push_back(".software.velkaro.tessel.conf.tmp7");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(tessel::test::readFileText(outside), "not the store's");
}

TEST_F(SettingsStore, UnusableNamesAndFoldersFail) {
    const char* names[] = {"", "a=b", "line\nbreak", "#comment", " padded"};
    for (const char* name : names) EXPECT_FALSE(WriteSetting(kKey, name, 1)) << name;
    EXPECT_FALSE(WriteSettings(kKey, {{"good", 1}, {"bad=", 2}}));
    EXPECT_FALSE(ReadSetting(kKey, "good").has_value());  // nothing written by a refused write

    std::string blocker = m_dir.write("blocker", "a file, not a folder");
    setenv("XDG_CONFIG_HOME", (blocker + "/sub").c_str(), 1);
    EXPECT_FALSE(WriteSetting(kKey, "wait_novel", 1));
    EXPECT_FALSE(ReadSetting(kKey, "wait_novel").has_value());
}

// What stands in the settings file's place and cannot be read (a FIFO, a device: made by mistake,
// or a link to /dev/null to keep nothing; a folder, a link to nowhere, a file the user may not
// read, one far larger than a settings file) reads as no settings, is told as unreadable and is
// never written through or replaced.
// Each case runs in a child process that an alarm ends, so that a blocking open fails the test
// instead of hanging it.
TEST_F(SettingsStore, SomethingThatCannotBeReadIsLeftAlone) {
    namespace fs = std::filesystem;
    fs::create_directories(m_dir.path() / "tessel");
    const std::string path = SettingsFilePath(kKey);
    struct Case { const char* name; std::function<void()> make; bool asOrdinaryUser = false; };
    const Case cases[] = {
        {"fifo", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"link to /dev/null", [&] { fs::create_symlink("/dev/null", path); }},
        {"folder", [&] { fs::create_directory(path); }},
        {"link to nowhere", [&] { fs::create_symlink("gone.conf", path); }},
        {"link loop", [&] { fs::create_symlink(fs::path(path).filename(), path); }},
        {"file the user may not read",
         [&] {
             m_dir.write("tessel/" + fs::path(path).filename().string(), "wait_novel=2\nother_key=7\n");
             fs::permissions(path, fs::perms::owner_write);
             ASSERT_TRUE(GiveToOrdinaryUser(m_dir.path()));
         },
         true},
        {"file larger than a settings file can be",
         [&] {
             m_dir.write("tessel/" + fs::path(path).filename().string(),
                         "wait_novel=2\nother_key=7\n#" + std::string(64 * 1024, 'x') + "\n");
         }},
    };
    for (const auto& c : cases) {
        fs::remove_all(path);
        c.make();
        const fs::file_type kind = fs::symlink_status(path).type();
        const std::string held = kind == fs::file_type::regular ? readFileText(path) : std::string();
        const std::vector<fs::path> files = allFiles();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(10);
            if (c.asOrdinaryUser && !BecomeOrdinaryUser()) _exit(8);
            int failed = 0;
            if (ReadSetting(kKey, "wait_novel").has_value()) failed |= 1;
            if (WriteSetting(kKey, "wait_novel", 1)) failed |= 2;
            SettingValues values;
            CFileException error(CFileException::none, CString());
            if (ReadSettings(kKey, values, &error) || error.m_strFileName != CString(path.c_str())) failed |= 4;
            _exit(failed);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << c.name << ": the store blocked";
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << c.name << ": a value was read";
        EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << c.name << ": the write succeeded";
        EXPECT_EQ(WEXITSTATUS(status) & 4, 0) << c.name << ": not told as unreadable";
        EXPECT_EQ(WEXITSTATUS(status) & 8, 0) << c.name << ": no switch to an ordinary user";
        EXPECT_EQ(fs::symlink_status(path).type(), kind) << c.name << ": replaced";
        EXPECT_EQ(allFiles(), files) << c.name;
        if (kind == fs::file_type::regular) {
            EXPECT_EQ(readFileText(path), held) << c.name;
        }
    }
}

// A link in the settings file's place is the user's own (a dotfile kept elsewhere): the file at its
// end, through every link, takes the write, with the entries it held, and the links stay.
TEST_F(SettingsStore, ALinkInTheFilesPlaceIsWrittenThrough) {
    namespace fs = std::filesystem;
    const std::string path = SettingsFilePath(kKey);
    const std::string kept = m_dir.write("dotfiles/tessel.conf", "other_key=7\n");
    fs::create_directories(m_dir.path() / "tessel");
    fs::create_symlink(kept, m_dir.path() / "tessel/middle.conf");
    fs::create_symlink("middle.conf", path);
    ASSERT_TRUE(WriteSetting(kKey, "wait_novel", 2));
    EXPECT_EQ(fs::read_symlink(path), "middle.conf");
    EXPECT_EQ(fs::read_symlink(m_dir.path() / "tessel/middle.conf"), kept);
    EXPECT_EQ(ParseSettingsText(readFileText(kept)), (SettingValues{{"other_key", 7}, {"wait_novel", 2}}));
    EXPECT_EQ(allFiles(), std::vector<fs::path>{kept});
}

}  // namespace
