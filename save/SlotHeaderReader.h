#pragma once
// Slot headers as the choice captions and the save and load pages read them: the start of each
// slot file of a save folder, never more than its header.
#include <optional>
#include <vector>

#include "platform/core/CString.h"
#include "save/SlotFile.h"
#include "text/SaveSlotCaptions.h"

// A page's caption of a slot: the title, a line break and the date; "no data" for a slot without
// a file; "ファイル読み込みエラー" for one that is there but cannot be read; "不正なファイル形式" for a
// file whose header does not read.
CString SlotPageCaption(const CString& strSaveDir, int nSlot);

class CSlotHeaderReader : public ISaveSlotHeaders {
public:
    explicit CSlotHeaderReader(CString strSaveDir = CString()) : m_strSaveDir(std::move(strSaveDir)) {}
    void SetFolder(const CString& strSaveDir) { m_strSaveDir = strSaveDir; }

    // The header of the folder's slot file; bValidFormat is set when the first line reads "SAV"
    // and the title and date are all there, bReadable is cleared when the file cannot be read.
    std::optional<SaveSlotHeader> ReadSlotHeader(int nSlot) override;

private:
    CString m_strSaveDir;
};
