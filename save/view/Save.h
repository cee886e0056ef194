#pragma once
// The saves' engine functions: the slot commands and the system-file command, saving and loading
// a game, the system file "0.sav" and the save and load page.
#include <optional>
#include <vector>

#include "platform/core/CString.h"
#include "platform/gfx/DDraw.h"

class CScriptLine;
class CVornithView;
class ISaveSlotHeaders;
struct CEngineRegistry;

// The save and load page, laid over the save and load screens; made by DrawSaveLoadPage when
// missing and released with the display's surfaces.
extern SurfacePtr g_pSavePageSurface;

// Registers the save commands (99-101, 131-133).
void RegisterSave(CEngineRegistry& registry);

// The commands; each advances past its line once.
int CmdSaveSlot(CVornithView& v, const CScriptLine& line);
int CmdLoadSlot(CVornithView& v, const CScriptLine& line);
int CmdCopySlot(CVornithView& v, const CScriptLine& line);
int CmdSlotExists(CVornithView& v, const CScriptLine& line);
int CmdDeleteSlot(CVornithView& v, const CScriptLine& line);
int CmdSystemFile(CVornithView& v, const CScriptLine& line);

// Writes the slot file of the slot text (its canonical decimal form; other texts, slot 0 among
// them, write nothing) through a temporary file renamed over the old one. A stream that does not
// pack shows "compress failed", a failed write a box with the file and the cause
// (ReportFailedWrite); either way the old file stays.
void SaveGame(CVornithView& v, const CString& strSlot);
enum LoadResult : int {
    LOAD_OK = 0,
    LOAD_NO_FILE = 1,          // no file for the slot (slots below 1 have none)
    LOAD_BAD_FORMAT = 2,       // not a slot file, or one that does not hold a valid game
    LOAD_UNPACK_FAILED = 3,    // zlib refused the packed data; "uncompress failed" was shown
    LOAD_UNREADABLE = 4,       // the file is there but cannot be read; ReportFailedRead was shown
};
// Restores the game of the slot file: the whole stream is read and checked first and applied
// only when valid; a refused file changes nothing. Does not advance.
int LoadGame(CVornithView& v, const CString& strSlot);

// Start-up: the temporary files of interrupted writes are removed, then "0.sav" is created when
// nothing stands there, else read; one that is there but cannot be read is reported, the list
// starts empty and the file is not read this run until StoreSystemSave reads it.
void InitSystemSave(CVornithView& v);
// Replaces "0.sav" by the record of the images seen and T. A file not read this run is read
// first and its names taken in ahead of this run's, and when the last read of its T could not
// read it, T is taken from it first, as sysfile 0 takes it; while it cannot be read it is
// reported and kept.
void StoreSystemSave(CVornithView& v);
// The images seen from "0.sav" ("uncompress failed" and an empty list when it does not read; the
// read box, an empty list and the file marked as not read when it cannot be read).
void LoadSystemSave(CVornithView& v);
// The images seen as "0.sav" stores them; empty without the file. A file that does not read, or
// cannot be read, is reported once for each state of it, however often it is read.
std::vector<CString> ReadStoredSeenNames(CVornithView& v);
// T as "0.sav" stores it; 0 without the file, and 0 after the read box when it is there but cannot
// be read (as scripts that guard their loads on T expect of a file they cannot use).
int ReadSystemSaveT(CVornithView& v);

// Draws page nPage (slots 4 nPage + 1 to 4 nPage + 4 and the completion rate) into
// g_pSavePageSurface, creating it when missing; the rate. A page whose files did not change
// since it was drawn is not drawn again.
int DrawSaveLoadPage(CVornithView& v, int nPage);
// The slot headers of the save folder, for the captions of choice items.
ISaveSlotHeaders& SaveSlotHeaders(CVornithView& v);
