#pragma once
// A file of the player's (a save, the system file, the settings) that could not be written, or a
// save file that is there and could not be read, is reported with the file and the cause, and the
// game goes on.
#include "platform/core/Exceptions.h"

void ReportFailedWrite(const CException& error);
void ReportFailedRead(const CFileException& error);
