// The slot commands: save, load, save_copy, save_exists and save_delete. Slots are numbered from
// 1; "0.sav" is the system file's, so a slot below 1 is never written, copied onto or deleted,
// and reads as a slot without a file. save_delete names its file by the text as written.
#include "host/EngineConfig.h"
#include "host/EngineRegistry.h"
#include "host/VornithView.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"
#include "platform/msg/MessageBox.h"
#include "save/Packing.h"
#include "save/SaveFolder.h"
#include "save/SaveMessages.h"
#include "save/SlotMessages.h"
#include "save/SlotFile.h"
#include "save/view/FailedFile.h"
#include "save/view/Save.h"
#include "save/view/SaveFolderGuard.h"
#include "display/view/Display.h"
#include "script/Opcodes.h"
#include "script/ScriptLine.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"

namespace {

// A copy reads the whole source; no slot file the engine writes is larger.
constexpr size_t kMaxCopiedBytes = kMaxUnpackedBytes + kMaxSlotHeaderBytes + 8;

CString SlotPath(int nSlot) { return SlotFilePath(g_strSaveDir, nSlot); }

// The source's bytes go to the target through a temporary file, and the target gets the
// source's times (not its read-only attribute). FALSE when the write failed (reported).
bool CopySlotFile(const std::vector<BYTE>& bytes, int nSource, int nTarget) {
    CFileStatus status;
    const bool timed = CFile::GetStatus(SlotPath(nSource), status);
    try {
        RequireSaveFolderInside(SlotPath(nTarget));
        WriteFileAtomic(SlotPath(nTarget), bytes.data(), bytes.size());
        if (timed) {
            status.m_attribute = CFileStatus::normal;
            CFile::SetStatus(SlotPath(nTarget), status);
        }
    } catch (const CException& e) {
        ReportFailedWrite(e);
        return false;
    }
    return true;
}

}  // namespace

int CmdSaveSlot(CVornithView& v, const CScriptLine& line) {
    const int slot = line.m_nExprCount > 0 ? EvalValue(v, line.m_astrExpr[0]) : v.m_save.m_nLastSlot;
    SaveGame(v, CString::Formatted("%d", slot));
    DrawSaveLoadPage(v, 0);
    PresentScreen(v);
    return Advance(v);
}

int CmdLoadSlot(CVornithView& v, const CScriptLine& line) {
    const int slot = EvalValue(v, line.m_astrExpr[0]);
    switch (LoadGame(v, CString::Formatted("%d", slot))) {
        case LOAD_OK:
            SetVar(v, "R", 0);
            v.m_save.m_nLastSlot = slot;
            break;
        case LOAD_NO_FILE: SetVar(v, "R", 1); break;
        case LOAD_BAD_FORMAT:
            AfxMessageBox(kMsgBadSaveFormat, MB_OK);
            SetVar(v, "R", 2);
            break;
        default: SetVar(v, "R", 2); break;  // its own message was shown
    }
    return Advance(v);
}

int CmdCopySlot(CVornithView& v, const CScriptLine& line) {
    const int target = EvalValue(v, line.m_astrExpr[0]);
    const int source = EvalValue(v, line.m_astrExpr[1]);
    const FileRead file = source >= 1 ? ReadWholeFile(SlotPath(source), kMaxCopiedBytes) : FileRead{};
    if (file.status == FileReadStatus::absent) {
        SetVar(v, "R", 1);
        return Advance(v);
    }
    if (file.status == FileReadStatus::unreadable) {
        ReportFailedRead(file.error);
        SetVar(v, "R", 2);
        return Advance(v);
    }
    if (file.status == FileReadStatus::tooLarge ||
        ReadSlotHeader(file.bytes.data(), file.bytes.size()).status == SlotHeaderStatus::notSlot) {
        AfxMessageBox(kMsgBadSaveFormat, MB_OK);
        SetVar(v, "R", 2);
        return Advance(v);
    }
    if (target >= 1 && CopySlotFile(file.bytes, source, target)) StoreSystemSave(v);
    return Advance(v);
}

int CmdSlotExists(CVornithView& v, const CScriptLine& line) {
    const int slot = EvalValue(v, line.m_astrExpr[0]);
    // Whatever stands there, read or not, is the slot's file.
    SetVar(v, "R", slot >= 1 && !PathAbsent(SlotPath(slot)) ? 1 : 0);
    return Advance(v);
}

int CmdDeleteSlot(CVornithView& v, const CScriptLine& line) {
    // The text as written, never evaluated ("07" is 07.sav), and never a file outside the folder,
    // nor one the folder leads elsewhere to.
    const CString& text = line.m_astrExpr[0];
    if (NamesDeletableSlotFile(text) && SaveFolderInsideGameFolder(g_strSaveDir))
        DeleteFileQuiet(g_strSaveDir + text + ".sav");
    return Advance(v);
}

void RegisterSave(CEngineRegistry& registry) {
    registry.commands.Set(OP_SAVE, CmdSaveSlot);
    registry.commands.Set(OP_LOAD, CmdLoadSlot);
    registry.commands.Set(OP_SAVE_COPY, CmdCopySlot);
    registry.commands.Set(OP_SAVE_EXISTS, CmdSlotExists);
    registry.commands.Set(OP_SAVE_DELETE, CmdDeleteSlot);
    registry.commands.Set(OP_SYSFILE, CmdSystemFile);
}
