#pragma once
// A file of the player's that could not be written (a save, the system file, the settings) is
// reported with the file and the cause, and the game goes on.
#include "platform/core/Exceptions.h"

void ReportFailedWrite(const CException& error);
