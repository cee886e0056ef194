// Writing a slot file: the state stream of the view, the title and date, packed and written
// through a temporary file renamed over the old one, so that a failure keeps the old save.
#include <ctime>

#include "host/EngineConfig.h"
#include "host/VornithView.h"
#include "platform/msg/MessageBox.h"
#include "save/SaveFolder.h"
#include "save/SaveMessages.h"
#include "save/SaveTitle.h"
#include "save/SlotFile.h"
#include "save/view/FailedFile.h"
#include "save/view/Save.h"
#include "save/view/SaveFolderGuard.h"
#include "save/view/SaveStateBinding.h"
#include "script/view/Queries.h"

void SaveGame(CVornithView& v, const CString& strSlot) {
    const std::optional<int> slot = CanonicalSlot(strSlot);
    if (!slot) return;
    const std::vector<BYTE> stream = EncodeSaveState(CaptureSaveState(v), v.m_script.m_vars);
    const SlotSaveHeader header{MakeSaveTitle(GetVar(v, "$0"), GetVar(v, "$1")), SaveDateAt(std::time(nullptr))};
    const CString path = SlotFilePath(g_strSaveDir, *slot);
    try {
        RequireSaveFolderInside(path);
        if (!WriteSlotFile(path, header, stream)) AfxMessageBox(kMsgCompressFailed, MB_OK);
    } catch (const CException& e) {
        ReportFailedWrite(e);
    }
}
