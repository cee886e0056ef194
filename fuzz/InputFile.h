#pragma once
// The fuzz input as a file, for the readers that open files by name: one file per process and
// extension, rewritten with every input and removed at exit. It lives in /dev/shm where that is
// writable: rewritten hundreds of times a second, a file on disk costs the file system's journal
// more than the reader spends on it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace fuzz {

class InputFile {
public:
    explicit InputFile(const std::string& extension) {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string name = std::string(folder) + "/tessel-fuzz-XXXXXX" + extension;
        const int fd = mkstemps(name.data(), static_cast<int>(extension.size()));
        if (fd < 0) std::abort();
        close(fd);
        m_path = name;
    }
    ~InputFile() { std::remove(m_path.c_str()); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The path of the file for this extension, now holding the input.
inline const std::string& WriteInput(const uint8_t* data, size_t size, const std::string& extension = "") {
    static std::map<std::string, std::unique_ptr<InputFile>> files;
    std::unique_ptr<InputFile>& file = files[extension];
    if (!file) file = std::make_unique<InputFile>(extension);
    std::FILE* f = std::fopen(file->path().c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return file->path();
}

}  // namespace fuzz
