#pragma once
// A save file that could not be written, or is there and could not be read, is reported with the
// file and the cause, and the script goes on.
#include "platform/core/Exceptions.h"

void ReportFailedWrite(const CException& error);
void ReportFailedRead(const CFileException& error);
