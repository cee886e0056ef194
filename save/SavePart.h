#pragma once
// The saves' share of the engine view: the default slot, the title of the last game loaded, the
// two fields only the state stream reads and writes, the slot headers as the choice captions
// read them and what the save and load page last drew.
#include <array>

#include "platform/core/CString.h"
#include "save/SaveLoadPage.h"
#include "save/SlotHeaderReader.h"

struct CSavePart {
    // The slot of the last successful load: the slot of a save command without an argument.
    int m_nLastSlot = 0;
    // The title read from the header of the last file opened by a load (the message escape "\u").
    CString m_strSaveTitle;
    // Stored in the state stream and restored from it; nothing else reads or writes them.
    std::array<INT32, 2> m_nSavedPair{};
    INT32 m_nSavedInt = 0;

    CSlotHeaderReader m_slotHeaders;
    SavePageCache m_pageCache;
    // The state of "0.sav" last reported as unreadable.
    FileIdentity m_reportedSystemSave;
    // "0.sav" was there at start-up but could not be read, and has not been read since.
    bool m_bSystemSaveUnread = false;
    // The last read of T from "0.sav" (sysfile 0, a load) found it there but could not read it.
    bool m_bSystemTUnread = false;
};
