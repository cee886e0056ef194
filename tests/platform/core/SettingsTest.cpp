#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Settings.h"
#include "tests/support/TempDir.h"

namespace {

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
            if (e.is_regular_file()) files.push_back(e.path());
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

// A FIFO or a device in the settings file's place (made by mistake, or a link to /dev/null to keep
// nothing) reads as no settings and is never written through or replaced. Each case runs in a
// child process that an alarm ends, so that a blocking open fails the test instead of hanging it.
TEST_F(SettingsStore, SomethingElseThanAFileIsLeftAlone) {
    std::filesystem::create_directories(m_dir.path() / "tessel");
    const std::string path = SettingsFilePath(kKey);
    struct Case { const char* name; std::function<void()> make; };
    const Case cases[] = {
        {"fifo", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"link to /dev/null", [&] { std::filesystem::create_symlink("/dev/null", path); }},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(path);
        c.make();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(10);
            int failed = 0;
            if (ReadSetting(kKey, "wait_novel").has_value()) failed |= 1;
            if (WriteSetting(kKey, "wait_novel", 1)) failed |= 2;
            _exit(failed);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << c.name << ": the store blocked";
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << c.name << ": a value was read";
        EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << c.name << ": the write succeeded";
        const auto kind = std::filesystem::symlink_status(path).type();
        EXPECT_NE(kind, std::filesystem::file_type::regular) << c.name << ": replaced by a file";
        EXPECT_TRUE(allFiles().empty()) << c.name;
    }
}

}  // namespace
