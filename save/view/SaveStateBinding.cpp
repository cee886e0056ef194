// The view fields of the stream, each beside the engine field it is taken from and put back into;
// the novel-mode, choice and message-window flags and the typewriter's position are the text part's.
#include "save/view/SaveStateBinding.h"

#include <type_traits>

#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/VornithView.h"
#include "script/view/RunLoop.h"

namespace {

// Calls bind(saved, live) for every stream field that mirrors one engine field.
template <typename Bind>
void BindViewFields(CVornithView& v, SaveState& s, Bind bind) {
    // This one list serves both directions: CaptureSaveState copies live into saved,
    // ApplySaveState moves saved into live. A pair added here is therefore captured and restored
    // together, and one left out is neither.
    bind(s.anSavedPair, v.m_save.m_nSavedPair);
    bind(s.rcDirty, v.m_display.m_rcDirty);
    bind(s.bFullTextRedraw, v.m_text.m_bFullTextRedraw);
    bind(s.nCursorIndex, v.m_host.m_nCursorIndex);
    bind(s.bTextChoiceActive, v.m_text.m_bTextChoiceActive);
    bind(s.bChoiceBoxActive, v.m_text.m_bChoiceBoxActive);
    bind(s.nDirtyMode, v.m_display.m_nDirtyMode);
    bind(s.bNovelMode, v.m_text.m_bNovelMode);

    bind(s.callStack, v.m_script.m_callStack);
    bind(s.blockStack, v.m_script.m_blockStack);
    bind(s.choiceRects, v.m_text.m_choiceRects);

    bind(s.crText, v.m_text.m_crText);
    bind(s.nTextLine, v.m_text.m_nTextLine);
    bind(s.nTextColumn, v.m_text.m_nTextColumn);
    bind(s.nTextCharIndex, v.m_text.m_nTextCharIndex);
    // A global, not a member of the view: restoring into any view changes it for the whole
    // program.
    bind(s.nGameState, g_nGameState);
    bind(s.bPaused, v.m_script.m_bPaused);
    bind(s.bForStep, v.m_script.m_bForStep);
    bind(s.nDrawSceneNo, v.m_scene.m_nDrawSceneNo);
    bind(s.nDisplaySceneNo, v.m_scene.m_nDisplaySceneNo);
    bind(s.bHoldDrawing, v.m_scene.m_bHoldDrawing);
    bind(s.bWindowHidden, v.m_host.m_bWindowHidden);
    bind(s.bMsgWindowShown, v.m_text.m_bMsgWindowShown);
    bind(s.bSkipAllowed, v.m_script.m_bSkipAllowed);

    bind(s.strCurPiece, v.m_text.m_strCurPiece);
    bind(s.nFontSize, v.m_text.m_nFontSize);
    bind(s.strFontFace, v.m_text.m_strFontFace);
    bind(s.nNovelCols, v.m_text.m_nNovelCols);
    bind(s.nNovelRows, v.m_text.m_nNovelRows);

    bind(s.dSELevel, v.m_sound.m_dSELevel);
    bind(s.dBGMLevel, v.m_sound.m_dBGMLevel);
    bind(s.nVoiceLevel, v.m_sound.m_nVoiceLevel);
    bind(s.dBGMFade, v.m_sound.m_dBGMFade);
    bind(s.nLevelFadeTarget, v.m_sound.m_nLevelFadeTarget);
    bind(s.bFadedOut, v.m_sound.m_bFadedOut);
    bind(s.nLevelFadeStart, v.m_sound.m_nLevelFadeStart);
    bind(s.bFreezeDisplay, v.m_scene.m_bFreezeDisplay);
    bind(s.nSavedInt, v.m_save.m_nSavedInt);
    bind(s.bFlagOp5, v.m_script.m_bFlagOp5);
}

}  // namespace

// Builds the record from three sources: the records the variables, scenes and sound make of
// themselves, the running script's name and line, and the fields paired in BindViewFields. The
// view is only read; it is not const because BindViewFields also serves restoring.
SaveState CaptureSaveState(CVornithView& v) {
    SaveState s;
    const CScenePart& scene = v.m_scene;

    s.vars = v.m_script.m_vars.MakeRecord();
    for (int i = 0; i < g_nSceneCount && i < CScenePart::kMaxScenes; ++i) {
        const CScene* sc = scene.m_pScene[static_cast<size_t>(i)].get();
        // A missing scene still gets an empty record, since ApplySaveState matches records to
        // scenes by position. With scenes 0 and 2 present out of three, the list is record 0, an
        // empty one, record 2.
        s.scenes.push_back(sc ? sc->MakeRecord() : SceneRecord{});
    }
    const CScript* running = CurrentScript(v);
    s.strScriptName = running ? running->m_strName : CString();
    s.nPC = v.m_script.m_nPC;
    s.sound = v.m_sound.MakeRecord();
    BindViewFields(v, s, [](auto& saved, const auto& live) {
        // The cast allows the stream's type and the engine's type of a field to differ.
        saved = static_cast<std::remove_reference_t<decltype(saved)>>(live);
    });
    return s;
}

SaveStateLimits SaveStateLimitsOf(CVornithView& v) {
    SaveStateLimits limits;
    limits.nSceneCount = g_nSceneCount;
    // Points at the view's live store, not a copy, so the limits must not outlive the view.
    limits.pStore = &v.m_script.m_vars;
    std::vector<LoadedScript> scripts;
    const CScriptSet& set = v.m_script.m_scripts;
    // Entry i describes script i of the set, with no gaps, so a position in this list is also an
    // index into the set.
    for (int i = 0; i < set.m_nScriptCount; ++i)
        scripts.push_back(LoadedScript{CString(MakeLowerDBCS(set[i].m_strName.str())), set[i].m_nLines});
    limits.scripts = std::move(scripts);
    return limits;
}

// Only sets fields and draws nothing. LoadGame stops the animation timers before this call and
// runs BringEngineInLine after it, which reloads the images and redraws from the restored numbers.
// The state is moved from and must not be used afterwards.
void ApplySaveState(CVornithView& v, SaveState&& s, int nScript) {
    CScriptPart& script = v.m_script;
    CScenePart& scene = v.m_scene;
    CTextPart& text = v.m_text;

    script.m_vars.ApplyRecord(std::move(s.vars));
    // Records without a live scene at their position are skipped; no scene is created here.
    for (size_t i = 0; i < s.scenes.size() && i < scene.m_pScene.size(); ++i)
        if (CScene* sc = scene.m_pScene[i].get()) sc->ApplyRecord(s.scenes[i]);
    if (nScript >= 0) {
        script.m_nCurScript = nScript;
        script.m_nPC = s.nPC;
    } else {
        // The saved line belongs to a script that is not loaded, so it is not applied to the one
        // kept.
        script.m_nPC = 0;
    }
    // Goes before the bound fields, so the levels and fade values in BindViewFields have the last
    // word on those members.
    v.m_sound.ApplyRecord(s.sound);
    BindViewFields(v, s, [](auto& saved, auto& live) {
        live = static_cast<std::remove_reference_t<decltype(live)>>(std::move(saved));
    });
    // The pieces are not part of the stream; those still here belong to the text shown before the
    // load.
    text.m_textPieces.clear();
    // Rubies belong to the piece they came with, not to the restored one.
    for (auto& ruby : text.m_apCurRuby) ruby.reset();
}
