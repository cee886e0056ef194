/*
 * Wraps zlib's one-call functions with a size limit on both sides; the unpacked length must match
 * the caller's claim exactly.
 */
#include "save/Packing.h"

#include <zlib.h>

std::optional<std::vector<BYTE>> PackBytes(const BYTE* data, size_t size) {
    if (size > kMaxUnpackedBytes) return std::nullopt;
    uLongf packed = compressBound(static_cast<uLong>(size));
    std::vector<BYTE> out(packed);
    if (compress(out.data(), &packed, data, static_cast<uLong>(size)) != Z_OK) return std::nullopt;
    out.resize(packed);
    return out;
}

size_t MaxUnpackedSize(size_t nPacked) {
    constexpr size_t kDeflateRatio = 1032;
    // Comparing against the quotient, here 130055, keeps the product below the limit and from
    // overflowing; 10 packed bytes allow 10320.
    return nPacked >= kMaxUnpackedBytes / kDeflateRatio ? kMaxUnpackedBytes : nPacked * kDeflateRatio;
}

UnpackStatus UnpackBytes(const BYTE* data, size_t size, size_t nUnpacked, std::vector<BYTE>& out) {
    // Tested before the allocation below, so a false claim reserves no memory. This return leaves
    // out as it was, while the later failures empty it.
    if (nUnpacked == 0 || nUnpacked > MaxUnpackedSize(size)) return UnpackStatus::tooLarge;
    out.assign(nUnpacked, 0);
    uLongf got = static_cast<uLongf>(nUnpacked);
    if (uncompress(out.data(), &got, data, static_cast<uLong>(size)) != Z_OK) {
        out.clear();
        return UnpackStatus::failed;
    }
    if (got != nUnpacked) {
        out.clear();
        return UnpackStatus::short_;
    }
    return UnpackStatus::ok;
}
