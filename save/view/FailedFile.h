#pragma once
// A file of the player's (a save, the system file, the settings) that could not be written, or
// that is there and could not be read, is reported with the file and the cause, and the game goes
// on.
#include "platform/core/Exceptions.h"

void ReportFailedWrite(const CException& error);
void ReportFailedRead(const CFileException& error);
// The box of a failed write for a file kept because it could not be read, with that read's cause.
void ReportUnreadFileKept(const CFileException& readError);
