#pragma once
// The streams the crash-safety test writes: any bytes will do, the file only has to be one whole
// slot file or the other; half of them repeat, so that they pack the way states do.
#include <vector>

#include "save/SlotFile.h"

namespace tessel::test {

inline const SlotSaveHeader kCrashTestHeader{"crash test", "2003/8/10 (\x93\xfa)  9:05"};

inline std::vector<BYTE> CrashTestStream(size_t size, unsigned seed) {
    std::vector<BYTE> s(size);
    unsigned x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        if (i % 2 == 0) x = x * 1103515245u + 12345u;
        s[i] = i % 64 < 32 ? static_cast<BYTE>(x >> 16) : static_cast<BYTE>(i / 64);
    }
    return s;
}

}  // namespace tessel::test
