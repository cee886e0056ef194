#pragma once
// Hand-built GPS and BMP bytes, laid out field by field independently of the writer under test.
#include <vector>

#include "platform/core/Types.h"

namespace tessel::test {

inline void Put32(std::vector<BYTE>& v, DWORD x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<BYTE>(x >> (8 * i)));
}
inline void Put16(std::vector<BYTE>& v, WORD x) {
    v.push_back(static_cast<BYTE>(x));
    v.push_back(static_cast<BYTE>(x >> 8));
}

// A BMP file image: file header, 40-byte info header, optional masks, then `rows` as given.
inline std::vector<BYTE> MakeBmp(int w, int h, int bits, const std::vector<BYTE>& rows,
                                 const DWORD* masks = nullptr, DWORD biSize = 40) {
    std::vector<BYTE> v{'B', 'M'};
    DWORD offset = 54 + (masks ? 12 : 0);
    Put32(v, offset + static_cast<DWORD>(rows.size()));
    Put32(v, 0);
    Put32(v, offset);
    Put32(v, biSize);
    Put32(v, static_cast<DWORD>(w));
    Put32(v, static_cast<DWORD>(h));
    Put16(v, 1);
    Put16(v, static_cast<WORD>(bits));
    Put32(v, masks ? 3 : 0);
    for (int i = 0; i < 5; ++i) Put32(v, 0);
    if (masks)
        for (int i = 0; i < 3; ++i) Put32(v, masks[i]);
    v.insert(v.end(), rows.begin(), rows.end());
    return v;
}

// A GPS file around a payload.
inline std::vector<BYTE> MakeGps(BYTE coding, DWORD unpacked, const std::vector<BYTE>& payload, int w, int h,
                                 int ox = 0, int oy = 0, const char magic[4] = "GPS") {
    std::vector<BYTE> v(magic, magic + 4);
    for (int i = 0; i < 4; ++i) v.push_back(0x5A);  // never examined
    Put32(v, 0x11111111);
    Put32(v, 0x22222222);
    v.push_back(coding);
    Put32(v, unpacked);
    Put32(v, static_cast<DWORD>(payload.size()));
    Put32(v, static_cast<DWORD>(w));
    Put32(v, static_cast<DWORD>(h));
    Put32(v, static_cast<DWORD>(ox));
    Put32(v, static_cast<DWORD>(oy));
    v.insert(v.end(), payload.begin(), payload.end());
    return v;
}

}  // namespace tessel::test
