/*
 * Each builder returns a byte vector that can be nested in the next: a DIB or other image goes
 * into IconFile, and finished icon files go into AniFile as frames. Sizes and offsets are worked
 * out from the parts, but nothing is validated, so tests can pass inconsistent values or damage
 * the finished bytes.
 */
#pragma once
// Cursor files built byte by byte: icon directories, DIBs with AND masks, and ACON lists.
#include <cstdint>
#include <string>
#include <vector>

namespace tessel::test {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as the formats require: 0x1234 is stored as 34 12. Higher bits are cut off.
inline void Put16(Bytes& b, unsigned v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); }
inline void Put32(Bytes& b, std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF); }
// Copies exactly four characters and no terminator, so short tags need padding, as in "seq ".
inline void PutTag(Bytes& b, const char* t) { b.insert(b.end(), t, t + 4); }

struct Entry { int w, h, hotX, hotY; };

// One-entry icon directory (type 2: cursor) followed by the image.
inline Bytes IconFile(int type, Entry e, const Bytes& image) {
    Bytes b;
    Put16(b, 0); Put16(b, type); Put16(b, 1);
    // The directory has one byte for each side, so a size of 256 is stored as 0.
    b.push_back(static_cast<std::uint8_t>(e.w)); b.push_back(static_cast<std::uint8_t>(e.h));
    b.push_back(0); b.push_back(0);
    // For a cursor these two fields hold the hotspot.
    Put16(b, e.hotX); Put16(b, e.hotY);
    // The image starts at offset 22, after the 6-byte header and the single 16-byte entry.
    Put32(b, static_cast<std::uint32_t>(image.size())); Put32(b, 22);
    b.insert(b.end(), image.begin(), image.end());
    return b;
}

inline Bytes DibHeader(int w, int h, int bpp, int colours) {
    Bytes b;
    // 40 is the size of this header. The height field counts the colour rows and the mask rows
    // together, so an image 2 high says 4.
    Put32(b, 40); Put32(b, w); Put32(b, h * 2); Put16(b, 1); Put16(b, bpp);
    Put32(b, 0); Put32(b, 0); Put32(b, 0); Put32(b, 0); Put32(b, colours); Put32(b, 0);
    return b;
}

// 8-bit DIB: rows are given bottom first as palette indexes; mask bytes one per row (w <= 8).
inline Bytes Dib8(int w, int h, std::vector<std::uint32_t> palette, std::vector<std::vector<int>> rows,
                  std::vector<std::uint8_t> maskRows) {
    Bytes b = DibHeader(w, h, 8, static_cast<int>(palette.size()));
    for (auto c : palette) Put32(b, c);
    for (auto& row : rows) {
        // Rows are padded to a multiple of four, counted from the end of the 40-byte header and
        // the palette: two pixels are followed by two zeros.
        for (int i : row) b.push_back(static_cast<std::uint8_t>(i));
        while ((b.size() - 40 - palette.size() * 4) % 4) b.push_back(0);
    }
    // The mask has one bit per pixel with the leftmost in the top bit, and its rows fill four
    // bytes too.
    for (auto m : maskRows) { b.push_back(m); b.push_back(0); b.push_back(0); b.push_back(0); }
    return b;
}

// 32-bit DIB with its pixels bottom row first and an all-clear mask.
inline Bytes Dib32(int w, int h, std::vector<std::uint32_t> px) {
    Bytes b = DibHeader(w, h, 32, 0);
    for (auto p : px) Put32(b, p);
    // One four-byte mask row per image row, enough for widths up to 32.
    for (int y = 0; y < h; ++y) Put32(b, 0);
    return b;
}

inline void PutChunk(Bytes& b, const char* tag, const Bytes& body) {
    PutTag(b, tag);
    // The size leaves out the padding byte added below to keep the next chunk at an even offset: a
    // body of 5 bytes says 5 but takes up 6.
    Put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
}

inline Bytes AniFile(std::vector<Bytes> frames, int steps, int rate, std::vector<std::uint32_t> seq,
                     std::vector<std::uint32_t> rates) {
    Bytes anih;
    Put32(anih, 36); Put32(anih, static_cast<std::uint32_t>(frames.size())); Put32(anih, steps);
    for (int i = 0; i < 4; ++i) Put32(anih, 0);
    // Flag 1 says the frames are icon files, and flag 2 that a sequence chunk is present, hence 3.
    Put32(anih, rate); Put32(anih, seq.empty() ? 1 : 3);
    Bytes body;
    PutTag(body, "ACON");
    PutChunk(body, "anih", anih);
    if (!rates.empty()) {
        Bytes r;
        for (auto v : rates) Put32(r, v);
        PutChunk(body, "rate", r);
    }
    if (!seq.empty()) {
        Bytes s;
        for (auto v : seq) Put32(s, v);
        PutChunk(body, "seq ", s);
    }
    Bytes list;
    PutTag(list, "fram");
    for (auto& f : frames) PutChunk(list, "icon", f);
    PutChunk(body, "LIST", list);
    Bytes file;
    PutChunk(file, "RIFF", body);
    return file;
}

}  // namespace tessel::test
