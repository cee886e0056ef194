#pragma once
// A cursor over a caller's byte array: the codecs read their input and write their output through
// it. It owns nothing; pos is the next byte to read or write, size the array's byte count.
#include "platform/core/Types.h"

struct ByteStream {
    int pos = 0;
    int size = 0;
    BYTE* data = nullptr;

    ByteStream() = default;
    ByteStream(BYTE* d, int n) : pos(0), size(n), data(d) {}
    // Reading only; the codecs never write to their input.
    ByteStream(const BYTE* d, int n) : pos(0), size(n), data(const_cast<BYTE*>(d)) {}

    // The next byte (0 to 255), or -1 at the end.
    int GetByte() {
        if (pos < 0 || pos >= size) return -1;
        return data[pos++];
    }
    // Stores the byte and advances; false (nothing stored) when the array is full.
    bool PutByte(BYTE b) {
        if (pos < 0 || pos >= size) return false;
        data[pos++] = b;
        return true;
    }
    // Bytes left to read or room left to write; 0 for a cursor outside its array.
    int Remaining() const { return pos >= 0 && pos < size && data ? size - pos : 0; }
};
