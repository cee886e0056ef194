// The system file "0.sav": the images seen and T, created or read at start-up, rewritten by the
// sysfile command and after every save_copy.
#include "host/EngineConfig.h"
#include "host/StepTrace.h"
#include "host/VornithView.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileIdentity.h"
#include "platform/core/Numbers.h"
#include "platform/core/Paths.h"
#include "platform/msg/MessageBox.h"
#include "save/Packing.h"
#include "save/SaveFolder.h"
#include "save/SaveMessages.h"
#include "save/SystemSaveFile.h"
#include "save/view/FailedFile.h"
#include "save/view/Save.h"
#include "script/ScriptLine.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"

namespace {

// A record of the longest list that packs; anything larger is not a system file.
constexpr size_t kMaxSystemSaveBytes = kMaxUnpackedBytes + kSystemSaveHeadBytes;

CString SystemSavePath() { return g_strSaveDir + kSystemSaveName; }

}  // namespace

void StoreSystemSave(CVornithView& v) {
    const std::optional<std::vector<BYTE>> record = BuildSystemSave(v.m_scene.m_seenNames, GetVar(v, "T"));
    if (!record) {
        AfxMessageBox(kMsgCompressFailed, MB_OK);
        return;
    }
    try {
        WriteFileAtomic(SystemSavePath(), record->data(), record->size());
    } catch (const CException& e) {
        ReportFailedWrite(e);
    }
}

std::vector<CString> ReadStoredSeenNames(CVornithView& v) {
    const CString path = SystemSavePath();
    const FileIdentity identity = GetFileIdentity(path);
    const FileRead file = ReadWholeFile(path, kMaxSystemSaveBytes);
    if (file.status == FileReadStatus::absent || file.status == FileReadStatus::unreadable) return {};
    std::optional<std::vector<CString>> names;
    if (file.status == FileReadStatus::read) names = ReadSystemSaveList(file.bytes.data(), file.bytes.size());
    if (names) return std::move(*names);
    if (!(identity == v.m_save.m_reportedSystemSave)) {
        // Noted before the box, whose timer ticks may present and read the file again.
        v.m_save.m_reportedSystemSave = identity;
        AfxMessageBox(kMsgUncompressFailed, MB_OK);
    }
    return {};
}

void LoadSystemSave(CVornithView& v) { v.m_scene.m_seenNames = ReadStoredSeenNames(v); }

int ReadSystemSaveT(CVornithView&) {
    const FileRead head = ReadFileStart(SystemSavePath(), kSystemSaveHeadBytes);
    return head.status == FileReadStatus::read ? StoredSystemT(head.bytes.data(), head.bytes.size()) : 0;
}

void InitSystemSave(CVornithView& v) {
    TraceStep("SystemSave");
    RemoveLeftoverSaveTemporaries(g_strSaveDir);
    v.m_save.m_slotHeaders.SetFolder(g_strSaveDir);
    if (!FileExists(SystemSavePath())) {
        v.m_scene.m_seenNames.clear();
        StoreSystemSave(v);
    } else {
        LoadSystemSave(v);
    }
}

int CmdSystemFile(CVornithView& v, const CScriptLine& line) {
    if (ParseAtoi(line.m_astrExpr[0]) != 0)
        StoreSystemSave(v);
    else
        SetVar(v, "T", ReadSystemSaveT(v));
    NextLine(v);
    return 0;
}
