#include "save/view/FailedWrite.h"

#include "platform/msg/MessageBox.h"
#include "script/view/CommandMessages.h"

void ReportFailedWrite() { AfxMessageBox(kMsgException, MB_ICONERROR); }
