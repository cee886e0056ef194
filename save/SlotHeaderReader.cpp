#include "save/SlotHeaderReader.h"

#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "save/SaveFolder.h"
#include "save/SlotMessages.h"

CString SlotPageCaption(const CString& strSaveDir, int nSlot) {
    const std::optional<std::vector<BYTE>> start = ReadFileStart(SlotFilePath(strSaveDir, nSlot), kMaxSlotHeaderBytes);
    if (!start) return kMsgPageNoData;
    const SlotHeaderRead head = ::ReadSlotHeader(start->data(), start->size(), false);
    if (head.status != SlotHeaderStatus::ok) return kMsgBadSaveFormat;
    return head.header.strTitle + "\r\n" + head.header.strDate;
}

std::optional<SaveSlotHeader> CSlotHeaderReader::ReadSlotHeader(int nSlot) {
    const CString path = SlotFilePath(m_strSaveDir, nSlot);
    const std::optional<std::vector<BYTE>> start = ReadFileStart(path, kMaxSlotHeaderBytes);
    if (!start) return std::nullopt;
    SaveSlotHeader out;
    const SlotHeaderRead head = ::ReadSlotHeader(start->data(), start->size());
    out.bValidFormat = head.status == SlotHeaderStatus::ok ? TRUE : FALSE;
    out.strTitle = head.header.strTitle;
    out.strDate = head.header.strDate;
    FILETIME written{};
    if (GetFileTime(path, &written)) out.tLastWrite = TimespecFromFileTime(written).tv_sec;
    return out;
}
