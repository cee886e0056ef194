#pragma once
// A save file that could not be written is reported with the file and the cause, and the script
// goes on.
#include "platform/core/Exceptions.h"

void ReportFailedWrite(const CException& error);
