#pragma once
// Run-length codecs over ByteStream cursors.
// RLE3: records {b0, b1, b2, count}, the 3-byte value repeated count times (pixels of images).
// RLE1: records {byte, count}.
// Decoders never fail: a cut record ends the decoding, output that does not fit is dropped.
// Encoders return the output length, or 0 when the output is too small.
#include "archive/ByteStream.h"

bool Pixel3Equal(const BYTE* a, const BYTE* b);

void Rle3Decode(ByteStream& in, ByteStream& out);
// Codes whole 3-byte pixels; a trailing partial pixel is not coded. An empty input gives 0.
unsigned Rle3Encode(ByteStream& in, ByteStream& out);

void Rle1Decode(ByteStream& in, ByteStream& out);
unsigned Rle1Encode(ByteStream& in, ByteStream& out);
