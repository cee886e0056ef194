#include "tools/support/ToolFiles.h"

#include <fstream>
#include <iterator>

bool ReadInputFile(const std::filesystem::path& path, std::vector<BYTE>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
