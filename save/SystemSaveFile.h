#pragma once
// The system file "0.sav": a 25,000-byte record, little-endian, without tag or version:
//   0  4  UINT32 P, the packed list's length     4  4  UINT32 R, the unpacked list's length
//   8  4  INT32 the value of T when written     12     filler, every byte 0x80
//   the last P bytes: the list of images seen (an ArchiveCount and that many ArchiveStrings)
//   packed by zlib's one-call compression.
// A list that packs to more than the 24,988 bytes beside the head makes a longer file of the
// same form (head, packed list at the end, no filler), which readers read alike.
#include <optional>
#include <vector>

#include "platform/core/CString.h"

inline constexpr char kSystemSaveName[] = "0.sav";
inline constexpr size_t kSystemSaveBytes = 25000;
inline constexpr size_t kSystemSaveHeadBytes = 12;
inline constexpr BYTE kSystemSaveFiller = 0x80;

// The names in order, each name only where it occurs first (compared byte for byte).
std::vector<CString> DistinctNames(const std::vector<CString>& names);
// The record of the list (duplicates left out) and T, or nothing when the list does not pack.
std::optional<std::vector<BYTE>> BuildSystemSave(const std::vector<CString>& seen, INT32 nT);

// The list of a file image, or nothing when the head, the lengths or the packed list do not
// hold together (P beyond the file, R beyond what P holds, a list that ends early).
std::optional<std::vector<CString>> ReadSystemSaveList(const BYTE* data, size_t size);
// The stored T, or 0 when the file is shorter than its head.
INT32 StoredSystemT(const BYTE* data, size_t size);
