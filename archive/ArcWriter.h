#pragma once
// Builds archive files in the form CArcFile reads: entries stored one after another in the given
// order right after the LZSS-packed directory.
#include <stdexcept>
#include <vector>

#include "platform/core/CString.h"

struct ArcWriteEntry {
    CString strName;  // Shift-JIS, 1 to 30 bytes, no NUL
    std::vector<BYTE> data;
};

// The most the entries' bytes can come to together: their offsets are 32-bit.
constexpr unsigned long long kArchiveSizeLimit = 0xFFFFFFFFull;

// The archive's bytes. Throws std::invalid_argument for a name that is empty, longer than 30
// bytes or holds a NUL, an entry larger than the reader takes (CArcFile::kMaxEntrySize), or when
// the entries do not fit 32-bit offsets.
std::vector<BYTE> BuildArchive(const std::vector<ArcWriteEntry>& entries);
