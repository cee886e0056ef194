#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tessel::test {

// A fresh folder under the system temp folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Path of a file inside the folder, as a string.
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    // Writes bytes to a file inside the folder (creating sub-folders) and returns its path.
    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const;
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path m_path;
};

std::vector<unsigned char> readFileBytes(const std::string& path);
// The file's bytes as a string (empty when it cannot be read).
std::string readFileText(const std::string& path);

}  // namespace tessel::test
