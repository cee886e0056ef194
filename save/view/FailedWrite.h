#pragma once
// A save file that could not be written is reported as the run loop reports an exception, and
// the script goes on.
void ReportFailedWrite();
