#include "platform/ui/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/msg/Window.h"

namespace {

// The name goes into a file name: only plain characters pass.
std::string SafeName(const std::string& name) {
    std::string out;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        out += plain && !(out.empty() && c == '.') ? c : '_';
    }
    return out.empty() ? std::string("tessel") : out;
}

std::string g_lockFolder;  // tests only

std::string DefaultFolder() {
    if (!g_lockFolder.empty()) return g_lockFolder;
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (run && run[0] == '/' && std::filesystem::is_directory(run, ec)) return run;
    return std::filesystem::temp_directory_path(ec).string();
}

// A lock file of ours: not a link, and owned by this user (in a shared temp folder another user
// could otherwise plant one and hold it to keep the game from starting).
int OpenLockFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

struct Process {
    std::unique_ptr<CInstanceLock> lock;
    std::string name;
};

Process& ThisProcess() {
    static Process p;
    return p;
}

CInstanceLock& ProcessLock(const std::string& name) {
    auto& p = ThisProcess();
    if (!p.lock || p.name != name) {
        p.lock = std::make_unique<CInstanceLock>(name);
        p.name = name;
    }
    return *p.lock;
}

}  // namespace

CInstanceLock::CInstanceLock(const std::string& name, const std::string& folder) {
    // Per user, so that another user's copy neither blocks nor is blocked by ours.
    const std::string base = (folder.empty() ? DefaultFolder() : folder) + "/tessel-" +
                             std::to_string(static_cast<unsigned long>(::getuid())) + "-" + SafeName(name);
    m_strLockPath = base + ".lock";
    m_strFramePath = base + ".frame";
}

CInstanceLock::~CInstanceLock() {
    CloseFd(m_fdFrame);
    CloseFd(m_fdLock);
}

bool CInstanceLock::AnotherRunning() {
    CloseFd(m_fdLock);
    m_fdLock = OpenLockFile(m_strLockPath);
    if (m_fdLock < 0) return false;  // nothing to tell: start normally
    const bool existed = ::flock(m_fdLock, LOCK_EX | LOCK_NB) != 0;
    // Every copy keeps a shared hold for its life; the exclusive probe above fails while one does.
    for (int tries = 0; tries < 100 && ::flock(m_fdLock, LOCK_SH | LOCK_NB) != 0; ++tries) ::usleep(1000);
    if (!existed) return false;
    const int frame = OpenLockFile(m_strFramePath);
    if (frame < 0) return false;
    const bool marked = ::flock(frame, LOCK_EX | LOCK_NB) != 0;
    ::close(frame);
    return marked;
}

void CInstanceLock::MarkFrame() {
    if (m_fdFrame >= 0) return;
    m_fdFrame = OpenLockFile(m_strFramePath);
    if (m_fdFrame >= 0) ::flock(m_fdFrame, LOCK_SH | LOCK_NB);
}

std::string ExecutableBaseName() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("tessel") : exe.stem().string();
}

bool AnotherInstanceRunning(const std::string& name) { return ProcessLock(name).AnotherRunning(); }

void MarkInstanceFrame(CWnd& frame, const std::string& name) {
    frame.SetProp(name, 1);
    ProcessLock(name).MarkFrame();
}

void ReleaseInstanceLock() { ThisProcess() = Process{}; }

void SetInstanceLockFolder(const std::string& folder) { g_lockFolder = folder; }
