#pragma once
// ASQ animation files: a header of at most 32 bytes ("ASEQ", frame count, loop frame, record
// size, sheet-name length), the frame records (source rectangle in the sheet, draw offset,
// duration in sixtieths of a second) and the name of the sheet image.
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/File.h"
#include "platform/core/Types.h"

class CArcFile;

// The 32-byte header area as read; fields past the header size keep the values they had (zero
// for a new file object).
struct AsqHeader {
    DWORD dwHeaderSize = 0;
    char achMagic[4] = {};
    INT32 nFrameCount = 0;
    INT32 nLoopFrame = 0;
    INT32 nRecordSize = 0;
    INT32 nSheetNameLength = 0;
    BYTE abUnused[8] = {};
};
static_assert(sizeof(AsqHeader) == 32);

// One frame slot; a record shorter than 32 bytes leaves the rest of its slot zero.
struct AsqFrame {
    RECT rcSource;
    INT32 nOffsetX = 0;
    INT32 nOffsetY = 0;
    INT32 nDuration = 0;
    INT32 nUnused = 0;
};
static_assert(sizeof(AsqFrame) == 32);

class CAsqFile {
public:
    // The largest animation read from an archive: two million frames, hours at 60 a second; no
    // game's animation comes near it.
    static constexpr DWORD kMaxEntrySize = 64u << 20;
    static constexpr int kHeaderArea = 32;
    static constexpr int kMinHeaderSize = 8;  // the size field and the magic
    static constexpr int kRecordSlot = 32;

    CAsqFile() = default;
    virtual ~CAsqFile() = default;

    // Whether the header's frame count, record size and loop frame are ones the reader takes: no
    // negative count, records of at most 32 bytes (and not empty when there are frames), and a
    // loop frame that is one of the frames.
    static bool IsFrameTableInRange(const AsqHeader& header);

    // Reads one file from the file's current position. FALSE after a message box; what was read
    // by then stays (the header as far as it was read, the frame table once it was made).
    BOOL Parse(CFile& file);
    // The named entry of the archive, parsed from memory; FALSE after a message box when the
    // entry is missing or does not parse.
    BOOL LoadFromPack(const CString& strName, CArcFile* pArchive);
    BOOL LoadFromFile(const CString& strPath);
    void Clear();

    const AsqHeader& Header() const { return m_hdr; }
    const std::vector<AsqFrame>& Frames() const { return m_pFrames; }
    const CString& SheetName() const { return m_strSheet; }
    int FrameCount() const { return static_cast<int>(m_pFrames.size()); }

private:
    // The format's refusals, each with its box; true when the file was read whole.
    bool ReadAll(CFile& file);

    AsqHeader m_hdr;
    std::vector<AsqFrame> m_pFrames;
    CString m_strSheet;
};
