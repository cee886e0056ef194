#pragma once
// Files the command-line tools read whole, named by paths of the file system.
#include <filesystem>
#include <vector>

#include "platform/core/Types.h"

// The file's bytes; false when it does not open or a read fails.
bool ReadInputFile(const std::filesystem::path& path, std::vector<BYTE>& bytes);
