/*
 * Lays out the whole archive in memory in two passes over the entries. The first checks each entry
 * and fills its directory record with a running offset; the second appends the data in the same
 * order, which is what makes those offsets true. The directory is packed in between, because the
 * data base in the header depends on its packed size.
 */
#include "archive/ArcWriter.h"

#include <cstring>

#include "archive/ArcFile.h"
#include "archive/Lzss.h"

namespace {

void PutU32(BYTE* p, DWORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

}  // namespace

std::vector<BYTE> BuildArchive(const std::vector<ArcWriteEntry>& entries) {
    // ByteStream counts in int, so the unpacked directory must stay within 2147483647 bytes.
    if (entries.size() * CArcFile::kRecordSize > 0x7FFFFFFF)
        throw std::invalid_argument("too many archive entries");

    std::vector<BYTE> directory(entries.size() * CArcFile::kRecordSize, 0);
    unsigned long long offset = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const CString& name = entries[i].strName;
        // A 30-byte name fills its field with no NUL; the reader stops at the field's width.
        if (name.IsEmpty() || name.GetLength() > CArcFile::kNameSize || name.str().find('\0') != std::string::npos)
            throw std::invalid_argument("bad archive entry name: " + name.str());
        BYTE* record = directory.data() + i * CArcFile::kRecordSize;
        std::memcpy(record, name.c_str(), static_cast<size_t>(name.GetLength()));
        const unsigned long long size = entries[i].data.size();
        if (size > CArcFile::kMaxEntrySize)
            throw std::invalid_argument("archive entry larger than 2147483647 bytes: " + name.str());
        if (offset + size > kArchiveSizeLimit) throw std::invalid_argument("archive entries exceed 4 GiB");
        // Relative to the data base: entries of 10 and 5 bytes get offsets 0 and 10.
        PutU32(record + CArcFile::kNameSize, static_cast<DWORD>(offset));
        PutU32(record + CArcFile::kNameSize + 4, static_cast<DWORD>(size));
        offset += size;
    }

    // LZSS never grows its input by more than one flag byte per eight literals.
    std::vector<BYTE> packed(directory.size() + directory.size() / 8 + 2);
    ByteStream in(directory.data(), static_cast<int>(directory.size()));
    ByteStream out(packed.data(), static_cast<int>(packed.size()));
    // LzssEncode returns 0 for empty input as well as for a full buffer, so an empty directory
    // bypasses it.
    const unsigned packedSize = directory.empty() ? 0 : LzssEncode(in, out);
    if (!directory.empty() && packedSize == 0) throw std::logic_error("LZSS output buffer too small");

    const unsigned long long dataBase = CArcFile::kHeaderSize + static_cast<unsigned long long>(packedSize);
    std::vector<BYTE> bytes;
    bytes.reserve(static_cast<size_t>(dataBase + offset));
    bytes.resize(CArcFile::kHeaderSize, 0);
    // The zero fill supplies the NUL that the reader compares as the fourth byte.
    std::memcpy(bytes.data(), "arc", 3);
    PutU32(bytes.data() + 8, static_cast<DWORD>(entries.size()));
    PutU32(bytes.data() + 12, static_cast<DWORD>(dataBase));
    PutU32(bytes.data() + 16, packedSize);
    PutU32(bytes.data() + 20, static_cast<DWORD>(directory.size()));
    bytes.insert(bytes.end(), packed.begin(), packed.begin() + packedSize);
    for (const auto& e : entries) bytes.insert(bytes.end(), e.data.begin(), e.data.end());
    return bytes;
}
