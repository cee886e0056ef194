#pragma once
// Paths inside the game folder. Engine paths are Shift-JIS and may use "\" as separator, as the
// game data was written for; the file system gets UTF-8 with "/" and each component is matched
// without regard to ASCII case when the exact name does not exist.
#include <string>

#include "platform/core/CString.h"

// The native (UTF-8) path for an engine path, with each existing component matched without regard to case.
std::string ToNativePath(const char* enginePath);
// The engine path (Shift-JIS, "/" separators) for a native path. Characters without a Shift-JIS
// form (a folder "café") are kept as escapes of their bytes (NativeToEngine, Encoding.h), so
// ToNativePath gives the same path back.
CString FromNativePath(const std::string& nativePath);
// Whether the file system would get the whole name: a path given to it ends at its first NUL, so
// a name holding one would reach what the bytes before it name, not what was checked.
bool ReachesFileSystemWhole(const CString& name);
// A relative path that names something inside its folder: no leading separator, no drive (no
// ":" anywhere), no ".." component and no NUL; "sub\name" is fine. Trail bytes of Shift-JIS
// characters are not separators, but a byte that cannot be one is what it is. The empty path is
// inside.
bool StaysInsideFolder(const CString& relativePath);
// a + b with exactly one separator between them.
CString JoinPath(const CString& a, const CString& b);
bool FileExists(const char* enginePath);
// Whether nothing stands at the path: no entry of its name, or a component before it that is no
// folder. A link, even one to nowhere, stands there, and so does whatever cannot be read.
bool PathAbsent(const char* enginePath);
bool DirectoryExists(const char* enginePath);
// Creates one folder; TRUE when it exists afterwards.
BOOL CreateDirectory(const char* enginePath);
// Deletes a file; an error (no such file, no right to delete it, a folder) is ignored. Always 0.
int DeleteFileQuiet(const char* enginePath);
