// A slot file is replaced whole or not at all: the writing program is killed at each of its
// system calls in turn (strace's fault injection) and at random moments, and the disk fills up
// under it; the file is always the previous save or the new one, byte for byte, and it loads.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "platform/core/Exceptions.h"
#include "save/Packing.h"
#include "save/SlotFile.h"
#include "tests/save/CrashSafetyStreams.h"
#include "tests/support/TempDir.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

std::string HelperPath() {
    const char* bin = std::getenv("TESSEL_BINARY_DIR");
    return std::string(bin ? bin : ".") + "/tests/save/save_write_helper";
}

// Runs the program with its arguments and waits for it; the wait status.
int RunProgram(const std::vector<std::string>& args, int nKillAfterUs = -1) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The leak check at exit does not work under a tracer, and a killed program leaks.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        if (int null = ::open("/dev/null", O_WRONLY); null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (nKillAfterUs >= 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(nKillAfterUs));
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

bool HaveStrace() { return RunProgram({"strace", "-V"}) == 0; }

class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file("1.sav");
        oldFile = *PackSlotFile(kCrashTestHeader, CrashTestStream(kOldSize, 1));
        newFile = *PackSlotFile(kCrashTestHeader, CrashTestStream(kNewSize, 2));
        PutOld();
    }
    void PutOld() { WriteSlotFile(path.c_str(), kCrashTestHeader, CrashTestStream(kOldSize, 1)); }
    std::vector<std::string> Helper() const { return {HelperPath(), path, std::to_string(kNewSize), "2"}; }

    // The file after a killed write: "old" or "new" when it is one of them whole and loads, else
    // what is wrong. Leftover temporary files are removed and the old file put back.
    std::string Outcome() {
        std::string what;
        const std::vector<unsigned char> got = readFileBytes(path);
        const std::vector<BYTE> bytes(got.begin(), got.end());
        if (bytes == oldFile)
            what = "old";
        else if (bytes == newFile)
            what = "new";
        else
            what = "torn (" + std::to_string(bytes.size()) + " bytes)";
        if (what != "old" && what != "new") return what;
        if (UnpackSlotFile(bytes).status != SlotUnpackStatus::ok) return what + " that does not load";
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename() != "1.sav") fs::remove(e.path());
        if (what == "new") PutOld();
        return what;
    }

    static constexpr size_t kOldSize = 300000;
    static constexpr size_t kNewSize = 1500000;
    TempDir dir;
    std::string path;
    std::vector<BYTE> oldFile, newFile;
};

// Every system call of the writing program from the start of its save (its getppid call), in the
// order it makes them, as strace names them with their occurrence: ("write", 3) is its third
// write. What it does before, loading and starting up, touches no save.
std::vector<std::pair<std::string, int>> SystemCalls(const std::vector<std::string>& program, const std::string& trace) {
    std::vector<std::string> args = {"strace", "-qq", "-o", trace};
    args.insert(args.end(), program.begin(), program.end());
    EXPECT_EQ(RunProgram(args), 0);
    std::vector<std::pair<std::string, int>> calls;
    std::map<std::string, int> seen;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const size_t paren = line.find('(');
        if (paren == std::string::npos || paren == 0 || !std::isalpha(static_cast<unsigned char>(line[0]))) continue;
        const std::string name = line.substr(0, paren);
        const int n = ++seen[name];
        if (name == "getppid" || !calls.empty()) calls.emplace_back(name, n);
    }
    return calls;
}

TEST_F(CrashSafety, KilledAtEverySystemCall) {
    if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
    const auto calls = SystemCalls(Helper(), dir.file("trace"));
    fs::remove(dir.file("trace"));
    ASSERT_EQ(Outcome(), "new");
    ASSERT_GT(calls.size(), 10u);
    std::map<std::string, int> outcomes;
    for (const auto& [name, n] : calls) {
        std::vector<std::string> args = {"strace", "-qq", "-o", "/dev/null", "-e",
                                         "inject=" + name + ":signal=SIGKILL:when=" + std::to_string(n)};
        const std::vector<std::string> program = Helper();
        args.insert(args.end(), program.begin(), program.end());
        RunProgram(args);
        const std::string what = Outcome();
        ASSERT_TRUE(what == "old" || what == "new") << "killed at " << name << " #" << n << ": " << what;
        ++outcomes[what];
    }
    // Killed before the rename, the previous save is there; after it, the new one.
    EXPECT_GT(outcomes["old"], 5);
    EXPECT_GT(outcomes["new"], 0);
    RecordProperty("system_calls", static_cast<int>(calls.size()));
}

TEST_F(CrashSafety, KilledAtRandomMoments) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(WEXITSTATUS(RunProgram(Helper())), 0);
    const int runUs = static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    ASSERT_EQ(Outcome(), "new");
    std::mt19937 random(20030810);
    std::map<std::string, int> outcomes;
    for (int i = 0; i < 200; ++i) {
        const int at = std::uniform_int_distribution<int>(0, runUs + runUs / 4)(random);
        RunProgram(Helper(), at);
        const std::string what = Outcome();
        ASSERT_TRUE(what == "old" || what == "new") << "killed after " << at << " us: " << what;
        ++outcomes[what];
    }
    EXPECT_GT(outcomes["old"], 0);
}

// A disk that fills up during the write: a small tmpfs mounted in a mount namespace of a child
// process, or, where no file system can be mounted, a file-size limit. The write fails, its
// temporary file goes, and the previous save stays.
TEST_F(CrashSafety, FullDiskKeepsThePreviousSave) {
    const std::string mnt = dir.file("mnt");
    fs::create_directories(mnt);
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 0;
        bool tmpfs = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                     mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=1m") == 0;
        if (!tmpfs) {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 700000;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(20);
        }
        const std::string file = mnt + "/1.sav";
        WriteSlotFile(file.c_str(), kCrashTestHeader, CrashTestStream(kOldSize, 1));
        const std::vector<unsigned char> before = readFileBytes(file);
        if (tmpfs) {
            // Fill what is left but for a little.
            std::ofstream fill(mnt + "/filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (fs::space(mnt).available > 64 * 1024 && fill.write(block.data(), block.size())) {}
        }
        try {
            WriteSlotFile(file.c_str(), kCrashTestHeader, CrashTestStream(kNewSize, 2));
            code = 21;  // the write should not have fit
        } catch (const CFileException& e) {
            if (e.m_cause != CFileException::diskFull) code = 22;
        }
        if (readFileBytes(file) != before) code = 23;
        for (const auto& e : fs::directory_iterator(mnt))
            if (e.path().filename() != "1.sav" && e.path().filename() != "filler") code = 24;
        _exit(code ? code : tmpfs ? 0 : 10);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    EXPECT_TRUE(code == 0 || code == 10) << "exit code " << code;
    RecordProperty("full_disk", code == 0 ? "tmpfs" : "file-size limit");
}

}  // namespace
}  // namespace tessel::test
