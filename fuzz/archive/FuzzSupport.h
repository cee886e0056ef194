#pragma once
// Helpers of the archive fuzz targets: the input as a file, and message boxes kept quiet.
#include <cstdint>
#include <string>

#include "fuzz/InputFile.h"
#include "platform/msg/MessageBox.h"

namespace fuzz {

inline const std::string& WriteInputFile(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        SetMessageBoxHandler([](const MessageBoxRequest&) -> int { return IDOK; });
        return true;
    }();
    (void)quiet;
    return WriteInput(data, size);
}

}  // namespace fuzz
