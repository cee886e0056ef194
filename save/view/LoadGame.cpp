// Restoring a slot file: the whole stream is read and checked before any of it is applied, and
// the engine is then brought in line with the restored state.
#include "display/view/Display.h"
#include "display/view/MessageWindow.h"
#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "platform/msg/MessageBox.h"
#include "save/Packing.h"
#include "save/SaveFolder.h"
#include "save/SaveMessages.h"
#include "save/SlotFile.h"
#include "save/view/FailedFile.h"
#include "save/view/Save.h"
#include "save/view/SaveStateBinding.h"
#include "scene/view/SceneCommands.h"
#include "script/view/Queries.h"
#include "sound/view/Sound.h"
#include "text/view/Backlog.h"
#include "text/view/Text.h"

namespace {

// No slot file the engine writes comes near this: the largest stream and its header.
constexpr size_t kMaxSlotFileBytes = kMaxUnpackedBytes + kMaxSlotHeaderBytes + 8;

void ComposeAll(CScene* scene) {
    if (scene) scene->Compose(0, -1);
}

// The engine after the restored state: the backlog starts anew, the scenes of the restored
// numbers are selected, reload their images and compose, the animations run again unless in
// novel mode, the message font, window background, choices and volumes follow the restored
// fields, and T comes from "0.sav" (0 when it is missing or cannot be read).
void BringEngineInLine(CVornithView& v) {
    CreateBacklogFile(v);
    SelectDrawScene(v, v.m_scene.m_nDrawSceneNo);
    SelectDisplayScene(v, v.m_scene.m_nDisplaySceneNo);
    for (int i = 0; i < g_nSceneCount && i < CScenePart::kMaxScenes; ++i)
        if (CScene* scene = v.m_scene.m_pScene[static_cast<size_t>(i)].get()) {
            scene->Reload(0);
            ComposeAll(scene);
        }
    if (v.m_scene.m_pDrawScene) v.m_scene.m_pDrawScene->Present();
    if (!v.m_text.m_bNovelMode) RestartAnimTimers(v);
    if (CScene* shown = v.m_scene.m_pDisplayScene) {
        ComposeAll(shown);
        shown->Present();
    }
    CreateMessageFont(v);
    UpdateMessageWindowBack(v);
    DrawChoices(v);
    UpdateVolumes(v);
    PresentScreen(v);
    SetVar(v, "T", ReadSystemSaveT(v));
}

}  // namespace

int LoadGame(CVornithView& v, const CString& strSlot) {
    const std::optional<int> slot = CanonicalSlot(strSlot);
    if (!slot) return LOAD_NO_FILE;
    const FileRead file = ReadWholeFile(SlotFilePath(g_strSaveDir, *slot), kMaxSlotFileBytes);
    switch (file.status) {
        case FileReadStatus::read: break;
        case FileReadStatus::absent: return LOAD_NO_FILE;
        case FileReadStatus::unreadable: ReportFailedRead(file.error); return LOAD_UNREADABLE;
        case FileReadStatus::tooLarge: return LOAD_BAD_FORMAT;
    }
    SlotUnpacked unpacked = UnpackSlotFile(file.bytes);
    if (unpacked.status == SlotUnpackStatus::uncompressFailed) {
        AfxMessageBox(kMsgUncompressFailed, MB_OK);
        return LOAD_UNPACK_FAILED;
    }
    if (unpacked.status != SlotUnpackStatus::ok) return LOAD_BAD_FORMAT;
    SaveStateParse parsed = ParseSaveState(unpacked.stream.data(), unpacked.stream.size(), SaveStateLimitsOf(v));
    if (!parsed.state) return LOAD_BAD_FORMAT;

    // Message boxes let timer ticks through: no animation may step the scenes while they are
    // being replaced.
    StopAnimTimers(v);
    v.m_save.m_strSaveTitle = unpacked.header.strTitle;
    ApplySaveState(v, std::move(*parsed.state), parsed.nScript);
    if (parsed.nScript < 0) AfxMessageBox(kMsgSavedScriptMissing, MB_OK);
    BringEngineInLine(v);
    return LOAD_OK;
}
