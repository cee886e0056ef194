/*
 * Converts between FILETIME ticks and the system's timespec by shifting the epoch and scaling, and
 * reads or sets file times through these conversions.
 */
#include "platform/core/FileTime.h"

#include <fcntl.h>
#include <limits>
#include <sys/stat.h>

#include "platform/core/Paths.h"

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDifference = 11'644'473'600;

static_assert(sizeof(time_t) >= 8, "every FILETIME fits a 64-bit time_t");

}  // namespace

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
    std::uint64_t x = FileTimeToUInt64(*a), y = FileTimeToUInt64(*b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

FILETIME FileTimeFromTimespec(const timespec& ts) {
    std::int64_t seconds = static_cast<std::int64_t>(ts.tv_sec) + kEpochDifference;
    if (seconds < 0) return FILETIME{};
    // One second below the largest whole count, which leaves room for the fraction: the sum below
    // cannot pass 64 bits.
    constexpr auto maxSeconds = static_cast<std::int64_t>(std::numeric_limits<std::uint64_t>::max() / kTicksPerSecond) - 1;
    if (seconds > maxSeconds) seconds = maxSeconds;
    // Nanoseconds under a full tick are dropped: 250 ns after the start of 1970 gives
    // 116444736000000002.
    std::uint64_t ticks = static_cast<std::uint64_t>(seconds) * kTicksPerSecond +
                          static_cast<std::uint64_t>(ts.tv_nsec / 100);
    return FileTimeFromUInt64(ticks);
}

timespec TimespecFromFileTime(const FILETIME& ft) {
    std::uint64_t ticks = FileTimeToUInt64(ft);
    timespec ts{};
    // Signed, since times before 1970 come out negative: 0 ticks gives -11644473600 seconds. The
    // remainder is taken from the unsigned ticks, so tv_nsec stays between 0 and 999999900.
    std::int64_t seconds = static_cast<std::int64_t>(ticks / kTicksPerSecond) - kEpochDifference;
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>(ticks % kTicksPerSecond) * 100;
    return ts;
}

BOOL GetFileTime(const char* enginePath, FILETIME* lastWrite) {
    struct stat st;
    if (!lastWrite || ::stat(ToNativePath(enginePath).c_str(), &st) != 0) return FALSE;
    *lastWrite = FileTimeFromTimespec(st.st_mtim);
    return TRUE;
}

BOOL SetFileTime(const char* enginePath, const FILETIME* lastWrite) {
    if (!lastWrite) return FALSE;
    // utimensat takes the access time first, then the write time.
    timespec times[2] = {TimespecFromFileTime(*lastWrite), TimespecFromFileTime(*lastWrite)};
    return ::utimensat(AT_FDCWD, ToNativePath(enginePath).c_str(), times, 0) == 0 ? TRUE : FALSE;
}
