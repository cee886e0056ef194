// The system file "0.sav": the images seen and T, created when missing or read at start-up,
// rewritten by the sysfile command and after every save_copy, but never over a file that is there
// and has not been read.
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
#include "save/view/SaveFolderGuard.h"
#include "script/ScriptLine.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"

namespace {

// A record of the longest list that packs; anything larger is not a system file.
constexpr size_t kMaxSystemSaveBytes = kMaxUnpackedBytes + kSystemSaveHeadBytes;

CString SystemSavePath() { return g_strSaveDir + kSystemSaveName; }

// The names "0.sav" stores: none without the file, nothing when it is there but cannot be read. A
// file that cannot be read, or whose list does not, is reported each time when bEveryTime, else
// once for each state of it.
std::optional<std::vector<CString>> ReadStoredNames(CVornithView& v, bool bEveryTime) {
    const CString path = SystemSavePath();
    const FileIdentity identity = GetFileIdentity(path);
    const FileRead file = ReadWholeFile(path, kMaxSystemSaveBytes);
    if (file.status == FileReadStatus::absent) return std::vector<CString>{};
    std::optional<std::vector<CString>> names;
    if (file.status == FileReadStatus::read) names = ReadSystemSaveList(file.bytes.data(), file.bytes.size());
    if (names) return names;
    const bool tell = bEveryTime || !(identity == v.m_save.m_reportedSystemSave);
    // Noted before the box, whose timer ticks may present and read the file again.
    v.m_save.m_reportedSystemSave = identity;
    if (file.status == FileReadStatus::unreadable) {
        if (tell) ReportFailedRead(file.error);
        return std::nullopt;
    }
    if (tell) AfxMessageBox(kMsgUncompressFailed, MB_OK);
    return std::vector<CString>{};
}

// The names of a file not read so far go first, then those this run saw that it lacks. FALSE when
// it still cannot be read.
bool TakeInStoredNames(CVornithView& v) {
    std::optional<std::vector<CString>> stored = ReadStoredNames(v, true);
    if (!stored) return false;
    std::vector<CString>& seen = v.m_scene.m_seenNames;
    stored->insert(stored->end(), seen.begin(), seen.end());
    seen = DistinctNames(*stored);
    v.m_save.m_bSystemSaveUnread = false;
    return true;
}

// T as the file stores it: 0 without the file; nothing, after the read box, when it is there but
// cannot be read.
std::optional<INT32> ReadStoredT() {
    const FileRead head = ReadFileStart(SystemSavePath(), kSystemSaveHeadBytes);
    if (head.status == FileReadStatus::read) return StoredSystemT(head.bytes.data(), head.bytes.size());
    if (head.status == FileReadStatus::unreadable) {
        ReportFailedRead(head.error);
        return std::nullopt;
    }
    return 0;
}

// A T this run could not read is taken from the file before it is written over, as sysfile 0 takes
// it: the run's T was built on the 0 given in its place. FALSE while it still cannot be read.
bool TakeInStoredT(CVornithView& v) {
    if (!v.m_save.m_bSystemTUnread) return true;
    const std::optional<INT32> stored = ReadStoredT();
    if (!stored) return false;
    SetVar(v, "T", *stored);
    v.m_save.m_bSystemTUnread = false;
    return true;
}

}  // namespace

void StoreSystemSave(CVornithView& v) {
    // A file never read this run is never replaced: it holds what this run does not know.
    if (v.m_save.m_bSystemSaveUnread && !TakeInStoredNames(v)) return;
    if (!TakeInStoredT(v)) return;
    const std::optional<std::vector<BYTE>> record = BuildSystemSave(v.m_scene.m_seenNames, GetVar(v, "T"));
    if (!record) {
        AfxMessageBox(kMsgCompressFailed, MB_OK);
        return;
    }
    try {
        RequireSaveFolderInside(SystemSavePath());
        WriteFileAtomic(SystemSavePath(), record->data(), record->size());
    } catch (const CException& e) {
        ReportFailedWrite(e);
    }
}

std::vector<CString> ReadStoredSeenNames(CVornithView& v) {
    return ReadStoredNames(v, false).value_or(std::vector<CString>{});
}

void LoadSystemSave(CVornithView& v) {
    std::optional<std::vector<CString>> names = ReadStoredNames(v, true);
    v.m_save.m_bSystemSaveUnread = !names;
    v.m_scene.m_seenNames = names ? std::move(*names) : std::vector<CString>{};
}

int ReadSystemSaveT(CVornithView& v) {
    const std::optional<INT32> stored = ReadStoredT();
    v.m_save.m_bSystemTUnread = !stored;
    return stored.value_or(0);
}

void InitSystemSave(CVornithView& v) {
    TraceStep("SystemSave");
    RemoveLeftoverSaveTemporaries(g_strSaveDir);
    v.m_save.m_slotHeaders.SetFolder(g_strSaveDir);
    if (PathAbsent(SystemSavePath())) {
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
