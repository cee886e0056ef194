/*
 * Turns the start of a slot file into a page caption or a header record. Both ways build the path,
 * read a capped number of bytes and parse them with the free ReadSlotHeader, keeping an absent
 * file apart from one that cannot be read.
 */
#include "save/SlotHeaderReader.h"

#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "save/SaveFolder.h"
#include "save/SlotMessages.h"

CString SlotPageCaption(const CString& strSaveDir, int nSlot) {
    const FileRead start = ReadFileStart(SlotFilePath(strSaveDir, nSlot), kMaxSlotHeaderBytes);
    if (start.status == FileReadStatus::absent) return kMsgPageNoData;
    if (start.status != FileReadStatus::read) return kMsgPageUnreadable;
    const SlotHeaderRead head = ::ReadSlotHeader(start.bytes.data(), start.bytes.size(), false);
    if (head.status != SlotHeaderStatus::ok) return kMsgBadSaveFormat;
    return head.header.strTitle + "\r\n" + head.header.strDate;
}

std::optional<SaveSlotHeader> CSlotHeaderReader::ReadSlotHeader(int nSlot) {
    const CString path = SlotFilePath(m_strSaveDir, nSlot);
    const FileRead start = ReadFileStart(path, kMaxSlotHeaderBytes);
    if (start.status == FileReadStatus::absent) return std::nullopt;
    SaveSlotHeader out;
    if (start.status != FileReadStatus::read) {
        out.bReadable = FALSE;
        return out;
    }
    // The :: is needed because the member of the same name hides the free function. The tag is
    // checked here, so a file that gets a normal page caption can still be marked invalid.
    const SlotHeaderRead head = ::ReadSlotHeader(start.bytes.data(), start.bytes.size());
    out.bValidFormat = head.status == SlotHeaderStatus::ok ? TRUE : FALSE;
    out.strTitle = head.header.strTitle;
    out.strDate = head.header.strDate;
    FILETIME written{};
    if (GetFileTime(path, &written)) out.tLastWrite = TimespecFromFileTime(written).tv_sec;
    return out;
}
