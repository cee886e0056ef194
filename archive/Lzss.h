#pragma once
// LZSS with a 4096-byte ring, matches of 3 to 18 bytes and a ring that starts zero-filled.
// Packed form: units of one flag byte (bits used from the lowest up, 1 = literal byte, 0 = pair)
// and up to eight items; a pair b0 b1 copies (b1 & 15) + 3 bytes from ring position
// b0 | (b1 & 0xF0) << 4. Writing starts at ring position 4078.
// Both functions keep all their state in the call, so they may run on any thread.
#include "archive/ByteStream.h"

// Unpacks in[pos, size) into out[pos, size). Output that does not fit is dropped; input that ends
// inside a unit or a pair ends the decoding there. Bytes of out after what was produced stay
// untouched.
void LzssDecode(ByteStream& in, ByteStream& out);

// Packs in[pos, size) into out; returns the packed size, or 0 for an empty input or when the
// output is too small (what was written then is to be ignored).
unsigned LzssEncode(ByteStream& in, ByteStream& out);
