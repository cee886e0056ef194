#pragma once
// zlib's one-call compression at its default level, as both save files pack their data, and the
// bounds a reader puts on what it unpacks.
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/Types.h"

// Larger data than the biggest store (sixteen arrays of 2^20 values) and scenes make is neither
// packed nor unpacked.
inline constexpr size_t kMaxUnpackedBytes = 128u << 20;

// The packed bytes, or nothing when zlib fails.
std::optional<std::vector<BYTE>> PackBytes(const BYTE* data, size_t size);
// The most that nPacked bytes can unpack to: deflate never packs more than 1032 bytes into one.
size_t MaxUnpackedSize(size_t nPacked);

enum class UnpackStatus {
    ok,
    tooLarge,  // more than MaxUnpackedSize(size), or nothing at all, is claimed
    failed,    // zlib refused the data (among others: it holds more than the claimed size)
    short_,    // the data unpacked to fewer bytes than claimed
};
// Unpacks into exactly nUnpacked bytes.
UnpackStatus UnpackBytes(const BYTE* data, size_t size, size_t nUnpacked, std::vector<BYTE>& out);
