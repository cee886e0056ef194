#pragma once
// Save-slot captions in choice items: "\d" and a slot number (0 to 31) in an item text shows that
// slot's caption: its file time, title and date, or why there is none.
#include <ctime>
#include <optional>

#include "platform/core/CString.h"

inline constexpr int kMaxCaptionSlot = 31;

// What a slot file's header says.
struct SaveSlotHeader {
    BOOL bReadable = TRUE;      // FALSE: the file is there but cannot be read (nothing else is set)
    BOOL bValidFormat = FALSE;  // the first line reads "SAV"
    CString strTitle;
    CString strDate;
    std::time_t tLastWrite = 0;  // the file's last-write time
};

// Reads slot headers: the save subsystem implements it over the save folder.
class ISaveSlotHeaders {
public:
    virtual ~ISaveSlotHeaders() = default;
    // The header of g_strSaveDir + n + ".sav", or none when there is no such file.
    virtual std::optional<SaveSlotHeader> ReadSlotHeader(int nSlot) = 0;
};

// "no data", "ファイル読み込みエラー", "不正なファイル形式", or the last-write time in local time as
// "%y/%m/%d  %H:%M", "　", the title and the date.
CString GetSaveSlotCaption(ISaveSlotHeaders& slots, int nSlot);
// Every "\d" + slot number replaced by the slot's caption; two numerals name slots 10 to 31,
// so "\d45" is slot 4's caption and then "5". A text without "\d" comes back unchanged.
CString ExpandSaveSlotTags(const CString& strText, ISaveSlotHeaders& slots);
