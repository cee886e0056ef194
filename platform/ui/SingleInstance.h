#pragma once
// One running copy per program name. The first copy holds a lock named after the program for its
// whole life; once its frame exists it also holds a frame marker. A later copy ends only when the
// lock is held and the marker is set, so a copy that is still starting does not keep a second
// one from running. Locks are files under $XDG_RUNTIME_DIR (else the temp folder) and vanish with
// the process that holds them.
#include <string>

class CWnd;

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
