#pragma once
// The files the command-line tools read whole and write whole, named by paths of the file system.
// Every tool goes through these, so that all of them treat their files alike:
//  - an input is a regular file (a link to one is followed), opened without waiting (a FIFO or a
//    device fails at once), and its size is checked before anything is read; it is read to its
//    end, whatever size it reports, within the limit;
//  - an output is written into a new file beside it and renamed over it: a failed run keeps the
//    previous file, and a symbolic link, a folder, a FIFO or a device in its place is refused,
//    never written through; an output that is one of the command's inputs is refused before
//    anything is written.
// A failure gives one line naming the file and the cause: "cannot read PATH: why".
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Types.h"

// Larger inputs than this are refused: no file the tools read comes near it.
constexpr unsigned long long kToolInputLimit = 1ull << 30;

// The file's bytes; false with "cannot read PATH: why" in *pError (also when they do not fit in
// memory).
bool ReadInputFile(const std::filesystem::path& path, std::vector<BYTE>& bytes, std::string* pError,
                   unsigned long long nMaxSize = kToolInputLimit);

// Replaces the file with the bytes (or creates it); false with "cannot write PATH: why" in *pError,
// the previous file as it was and no temporary file left. A refusal that comes of the folder (no
// file can be made in it, or a sticky folder keeps another user's file) says so.
bool WriteOutputFile(const std::filesystem::path& path, const std::vector<BYTE>& bytes, std::string* pError);
bool WriteOutputFile(const std::filesystem::path& path, const void* pData, size_t nSize, std::string* pError);

// True when both paths name one existing file, by any name or link: the same device and inode.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);
// False with "cannot write OUTPUT: it is the input INPUT" in *pError when the output, if it exists,
// is one of the inputs: to be asked before anything is written.
bool OutputIsNotAnInput(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs,
                        std::string* pError);

// Every entry of a folder but those whose names begin with a dot unless bHidden, in name order;
// false with "cannot read FOLDER: why" in *pError.
bool ListFolder(const std::filesystem::path& folder, bool bHidden, std::vector<std::filesystem::path>& entries,
                std::string* pError);

// Why a file could not be opened, read or written, for an error number.
std::string FileErrorReason(int error);

// Paths that name nothing. An empty path is refused as empty by every function above, before the
// file system is asked; a folder a tool reads from or writes into is checked by the one below.
// False with "cannot VERB \"\": the path is empty" in *pError for an empty path.
bool RefuseEmptyPath(const std::filesystem::path& path, const char* verb, std::string* pError);
// An existing folder (a link to one is followed); false with "cannot VERB FOLDER: why" in *pError
// (no such file, not a folder, the path is empty).
bool CheckFolder(const std::filesystem::path& folder, const char* verb, std::string* pError);
