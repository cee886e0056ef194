#pragma once
// Archive files assembled field by field, independently of the engine's writer and its LZSS
// encoder, so that a test can damage any field or give an entry any offset and size.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace tessel::test {

inline void PutU32(std::vector<BYTE>& b, size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
}

// LZSS of literals only.
inline std::vector<BYTE> StoreLiterals(const std::vector<BYTE>& raw) {
    std::vector<BYTE> out;
    for (size_t i = 0; i < raw.size(); i += 8) {
        size_t n = std::min<size_t>(8, raw.size() - i);
        out.push_back(static_cast<BYTE>((1u << n) - 1));
        out.insert(out.end(), raw.begin() + static_cast<long>(i), raw.begin() + static_cast<long>(i + n));
    }
    return out;
}

struct RawEntry {
    std::string name;  // up to 30 bytes; exactly 30 leaves no NUL
    DWORD offset;
    DWORD size;
};

struct RawArchive {
    char magic[8] = {'a', 'r', 'c'};
    std::vector<RawEntry> entries;
    std::vector<BYTE> data;
    std::function<void(std::vector<BYTE>& header, std::vector<BYTE>& directory)> damage;

    // Stores bytes as the next entry's, right after those before.
    void add(const std::string& name, const std::vector<BYTE>& bytes) {
        entries.push_back({name, static_cast<DWORD>(data.size()), static_cast<DWORD>(bytes.size())});
        data.insert(data.end(), bytes.begin(), bytes.end());
    }

    std::vector<BYTE> build() const {
        std::vector<BYTE> dir(entries.size() * 38, 0);
        for (size_t i = 0; i < entries.size(); ++i) {
            std::memcpy(dir.data() + i * 38, entries[i].name.data(), std::min<size_t>(30, entries[i].name.size()));
            PutU32(dir, i * 38 + 30, entries[i].offset);
            PutU32(dir, i * 38 + 34, entries[i].size);
        }
        std::vector<BYTE> packed = StoreLiterals(dir);
        std::vector<BYTE> header(24, 0);
        std::memcpy(header.data(), magic, 8);
        PutU32(header, 8, static_cast<DWORD>(entries.size()));
        PutU32(header, 12, static_cast<DWORD>(24 + packed.size()));
        PutU32(header, 16, static_cast<DWORD>(packed.size()));
        PutU32(header, 20, static_cast<DWORD>(dir.size()));
        if (damage) damage(header, packed);
        std::vector<BYTE> all = header;
        all.insert(all.end(), packed.begin(), packed.end());
        all.insert(all.end(), data.begin(), data.end());
        return all;
    }
};

}  // namespace tessel::test
