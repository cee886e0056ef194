#pragma once
// One running copy per program name. The first copy holds a lock named after the program for its
// whole life; once its frame exists it also holds a frame marker. A later copy ends only when the
// lock is held and the marker is set, so a copy that is still starting does not keep a second
// one from running. Locks are files under $XDG_RUNTIME_DIR (else the temp folder) and vanish with
// the process that holds them.
#include <string>

class CWnd;

// The lock and marker of one copy. Two objects in one process behave as two copies.
class CInstanceLock {
public:
    // folder empty: $XDG_RUNTIME_DIR, else the temp folder.
    explicit CInstanceLock(const std::string& name, const std::string& folder = "");
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // Takes the lock (kept until destruction); true when another copy held it already and has
    // its frame marked.
    bool AnotherRunning();
    // Sets this copy's frame marker (kept until destruction).
    void MarkFrame();

private:
    std::string m_strLockPath;
    std::string m_strFramePath;
    int m_fdLock = -1;
    int m_fdFrame = -1;
};

// The executable's base name without folder and extension.
std::string ExecutableBaseName();

// Takes this copy's lock for name (held until exit) and tells whether another copy runs with its
// frame created.
bool AnotherInstanceRunning(const std::string& name);
// Sets the window property named after the program to 1 on the frame and sets the marker other
// copies look for.
void MarkInstanceFrame(CWnd& frame, const std::string& name);
// Releases this copy's lock and marker (tests; a process releases them at exit anyway).
void ReleaseInstanceLock();
// Tests: the folder the lock files go to (empty restores the default).
void SetInstanceLockFolder(const std::string& folder);
