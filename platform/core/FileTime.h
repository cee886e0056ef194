#pragma once
// File times as the engine stores them: a FILETIME counts 100-nanosecond intervals since
// 1 January 1601 (UTC) in two 32-bit halves; scripts and images keep both halves in their files.
#include <cstdint>
#include <ctime>

#include "platform/core/Types.h"

struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

constexpr std::uint64_t FileTimeToUInt64(const FILETIME& ft) {
    return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
constexpr FILETIME FileTimeFromUInt64(std::uint64_t v) {
    return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}
constexpr bool operator==(const FILETIME& a, const FILETIME& b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// -1, 0 or 1 as a is earlier than, equal to or later than b.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);

// Conversions to and from the system's time (seconds and nanoseconds since 1970). Times before
// 1601 become 0.
FILETIME FileTimeFromTimespec(const timespec& ts);
timespec TimespecFromFileTime(const FILETIME& ft);

// The last-write time of a file (engine path). FALSE, and *lastWrite untouched, when the file
// cannot be examined.
BOOL GetFileTime(const char* enginePath, FILETIME* lastWrite);
// Sets the last-write (and last-access) time of a file; FALSE on failure.
BOOL SetFileTime(const char* enginePath, const FILETIME* lastWrite);
