#pragma once
// Files the command-line tools read whole or write whole, named by paths of the file system. Only
// regular files are read or written: a FIFO or a device in a file's place fails at once instead
// of waiting for the other end, and a symbolic link in an output's place is not written through.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Types.h"

// The file's bytes; false when it does not open or a read fails.
bool ReadInputFile(const std::filesystem::path& path, std::vector<BYTE>& bytes);
// Creates (or truncates) the file and writes it whole; 0 or the error number.
int WriteOutputFile(const std::filesystem::path& path, const std::vector<BYTE>& bytes);
// The same, written beside the file and renamed over it, so that a failed run leaves no half file.
int ReplaceOutputFile(const std::filesystem::path& path, const std::vector<BYTE>& bytes);
// Why a file could not be written or read, for a message.
std::string FileErrorReason(int error);
