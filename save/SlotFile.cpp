/*
 * Converts between a slot save in memory and its file image, and writes that image to disk.
 * PackSlotFile puts the text header, two lengths and the packed stream together, and WriteSlotFile
 * stores the result. UnpackSlotFile goes the other way: ReadSlotHeader finds where the header
 * ends, and the lengths and packed bytes are located from that offset.
 */
#include "save/SlotFile.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Archive.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "save/Packing.h"

namespace {

constexpr size_t kLengthsBytes = 8;

void PutU32(std::vector<BYTE>& out, DWORD v) {
    BYTE b[4];
    WriteLE32(b, v);
    out.insert(out.end(), b, b + 4);
}

}  // namespace

SlotHeaderRead ReadSlotHeader(const BYTE* data, size_t size, bool bCheckTag) {
    SlotHeaderRead out;
    // The cap also keeps the length within UINT for the cast below.
    const size_t looked = std::min(size, kMaxSlotHeaderBytes);
    // Only read: the memory file never writes into the caller's bytes.
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(looked));
    try {
        CArchive ar(&file, CArchive::load, 4096);
        CString line;
        // An empty input ends here as notSlot even when the tag is not checked.
        if (!ar.ReadString(line) || (bCheckTag && line != "SAV")) return out;
        // Set before the strings are read, so that an exception from either leaves cut standing.
        out.status = SlotHeaderStatus::cut;
        ar >> out.header.strTitle >> out.header.strDate;
        // Gives back what the archive buffered but did not consume; without it the file position
        // would lie past the date and nEnd would be wrong.
        ar.Flush();
        out.nEnd = static_cast<size_t>(file.GetPosition());
        out.status = SlotHeaderStatus::ok;
    } catch (const CException&) {
        out.header = SlotSaveHeader{};
    }
    return out;
}

std::optional<std::vector<BYTE>> PackSlotFile(const SlotSaveHeader& header, const std::vector<BYTE>& stream) {
    const std::optional<std::vector<BYTE>> packed = PackBytes(stream.data(), stream.size());
    if (!packed) return std::nullopt;
    CMemFile file(4096);
    CArchive ar(&file, CArchive::store, 4096);
    ar.WriteString(kSlotTag);
    ar << header.strTitle << header.strDate;
    ar.Close();
    std::vector<BYTE> out = file.Detach();
    // The lengths follow the closed archive as raw bytes, unpacked length first; UnpackSlotFile
    // reads them in this order.
    PutU32(out, static_cast<DWORD>(stream.size()));
    PutU32(out, static_cast<DWORD>(packed->size()));
    out.insert(out.end(), packed->begin(), packed->end());
    return out;
}

SlotUnpacked UnpackSlotFile(const std::vector<BYTE>& file) {
    SlotUnpacked out;
    const SlotHeaderRead head = ReadSlotHeader(file.data(), file.size());
    if (head.status == SlotHeaderStatus::notSlot) {
        out.status = SlotUnpackStatus::notSlot;
        return out;
    }
    // The status is tested first because only ok sets nEnd, which then cannot exceed the file
    // size. Early returns from here on keep the default badFormat.
    if (head.status != SlotHeaderStatus::ok || file.size() - head.nEnd < kLengthsBytes) return out;
    const DWORD r = ReadLE32(file.data() + head.nEnd), p = ReadLE32(file.data() + head.nEnd + 4);
    const size_t packedAt = head.nEnd + kLengthsBytes;
    // Subtracting avoids an overflowing sum. With the header ending at 30 in a 100-byte file,
    // packedAt is 38 and p may be at most 62; a smaller p leaves the bytes after it ignored.
    if (p > file.size() - packedAt) return out;
    switch (UnpackBytes(file.data() + packedAt, p, r, out.stream)) {
        case UnpackStatus::ok:
            out.status = SlotUnpackStatus::ok;
            out.header = head.header;
            break;
        case UnpackStatus::failed: out.status = SlotUnpackStatus::uncompressFailed; break;
        default: break;
    }
    return out;
}

CString SlotFilePath(const CString& strSaveDir, int nSlot) { return strSaveDir + CString::Formatted("%d.sav", nSlot); }

BOOL WriteSlotFile(const char* enginePath, const SlotSaveHeader& header, const std::vector<BYTE>& stream) {
    const std::optional<std::vector<BYTE>> bytes = PackSlotFile(header, stream);
    if (!bytes) return FALSE;
    WriteFileAtomic(enginePath, bytes->data(), bytes->size());
    return TRUE;
}
