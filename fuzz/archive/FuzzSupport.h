#pragma once
// Helpers of the archive fuzz targets: the input as a file, and message boxes kept quiet.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/msg/MessageBox.h"

namespace fuzz {

// A temporary file removed at exit.
class InputFile {
public:
    InputFile() {
        char name[] = "/tmp/tessel-fuzz-XXXXXX";
        int fd = mkstemp(name);
        if (fd < 0) std::abort();
        close(fd);
        m_path = name;
        SetMessageBoxHandler([](const MessageBoxRequest&) -> int { return IDOK; });
    }
    ~InputFile() { std::remove(m_path.c_str()); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// One file per process, rewritten with each input.
inline const std::string& WriteInputFile(const uint8_t* data, size_t size) {
    static const InputFile file;
    const std::string& path = file.path();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

}  // namespace fuzz
