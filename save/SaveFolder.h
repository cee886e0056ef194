#pragma once
// The save folder's files as the save commands reach them: slot names, bounded reads
// (FileRead.h) and the temporary files an interrupted write leaves.
#include <optional>

#include "platform/core/CString.h"
#include "platform/core/FileRead.h"

// The slot of a slot text: its canonical decimal form (no sign, blank or leading zero) of a
// number from 1 up. Slot 0 is the system file's name; "07" names no slot.
std::optional<int> CanonicalSlot(const CString& strText);

// The text of save_delete, taken as written ("A", "07"), names a file of the save folder: not
// empty, no separator, not "..", no NUL, and not "0", the system file's name.
bool NamesDeletableSlotFile(const CString& strText);

// Deletes what writes killed before their rename left in the folder: the temporary files of
// slot saves and of the system file (".<slot>.sav.tmp<digits>", plain files only); nothing else
// is touched.
void RemoveLeftoverSaveTemporaries(const CString& strSaveDir);
