#pragma once
// A slot save: the raw line "SAV\n", the title and the date (ArchiveStrings), then UINT32 R (the
// state stream's length), UINT32 P (the packed length) and the stream packed by zlib's one-call
// compression at its default level. There is no version field; a file is known by its first line.
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/CString.h"

// The first line of a slot file, as written.
inline constexpr char kSlotTag[] = "SAV\n";
// The engine writes headers of a few dozen bytes; readers look at no more of a file than this
// for the header, so that a file without a line feed or with a huge string length costs nothing.
inline constexpr size_t kMaxSlotHeaderBytes = 64 * 1024;

struct SlotSaveHeader {
    CString strTitle;
    CString strDate;
};

enum class SlotHeaderStatus {
    ok,
    notSlot,  // the first line does not read "SAV"
    cut,      // the title or the date is not all there
};

struct SlotHeaderRead {
    SlotHeaderStatus status = SlotHeaderStatus::notSlot;
    SlotSaveHeader header;
    size_t nEnd = 0;  // the offset just after the date
};

// The header at the start of a file image: the bytes up to the first line feed, without a
// carriage return before it, must read "SAV" (unless bCheckTag is false: the pages read past the
// line without looking at it); the title and the date follow.
SlotHeaderRead ReadSlotHeader(const BYTE* data, size_t size, bool bCheckTag = true);

// The whole file image, or nothing when the stream does not pack.
std::optional<std::vector<BYTE>> PackSlotFile(const SlotSaveHeader& header, const std::vector<BYTE>& stream);

enum class SlotUnpackStatus {
    ok,
    notSlot,           // the first line does not read "SAV"
    badFormat,         // header, lengths or packed data cut short, R beyond what P can hold, or
                       // the unpacked data shorter than R
    uncompressFailed,  // zlib refused the packed data (R too small for it among others)
};

struct SlotUnpacked {
    SlotUnpackStatus status = SlotUnpackStatus::badFormat;
    SlotSaveHeader header;
    std::vector<BYTE> stream;  // exactly R bytes when ok
};

SlotUnpacked UnpackSlotFile(const std::vector<BYTE>& file);

// The slot file's name in a save folder: folder + the decimal slot + ".sav".
CString SlotFilePath(const CString& strSaveDir, int nSlot);
// Packs the stream and replaces the file at the engine path by the slot file through a temporary
// file renamed over it. FALSE, writing nothing, when the stream does not pack; a failed write
// throws CFileException and leaves the previous file as it was.
BOOL WriteSlotFile(const char* enginePath, const SlotSaveHeader& header, const std::vector<BYTE>& stream);
