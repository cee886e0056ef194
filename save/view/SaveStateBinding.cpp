// The display and text parts each keep a copy of the novel-mode, choice and message-window flags
// and of the typewriter's line and column: a save takes a flag as set when either copy has it and
// the position from the typewriter's copy, and a load sets both copies.
#include "save/view/SaveStateBinding.h"

#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/VornithView.h"
#include "script/view/RunLoop.h"

SaveState CaptureSaveState(CVornithView& v) {
    SaveState s;
    const CScriptPart& script = v.m_script;
    const CDisplayPart& display = v.m_display;
    const CTextPart& text = v.m_text;
    const CScenePart& scene = v.m_scene;
    const CSoundPart& sound = v.m_sound;

    s.vars = script.m_vars.MakeRecord();
    for (int i = 0; i < g_nSceneCount && i < CScenePart::kMaxScenes; ++i) {
        const CScene* sc = scene.m_pScene[static_cast<size_t>(i)].get();
        s.scenes.push_back(sc ? sc->MakeRecord() : SceneRecord{});
    }
    const CScript* running = CurrentScript(v);
    s.strScriptName = running ? running->m_strName : CString();
    s.nPC = script.m_nPC;
    s.sound = sound.MakeRecord();

    s.anSavedPair = v.m_save.m_nSavedPair;
    s.rcDirty = display.m_rcDirty;
    s.bFullTextRedraw = text.m_bFullTextRedraw;
    s.nCursorIndex = v.m_host.m_nCursorIndex;
    s.bTextChoiceActive = text.m_bTextChoiceActive;
    s.bChoiceBoxActive = text.m_bChoiceBoxActive;
    s.nDirtyMode = display.m_nDirtyMode;
    s.bNovelMode = text.m_bNovelMode;

    s.callStack = script.m_callStack;
    s.blockStack = script.m_blockStack;
    s.choiceRects = text.m_choiceRects;

    s.crText = static_cast<INT32>(text.m_crText);
    s.nTextLine = text.m_nTextLine;
    s.nTextColumn = text.m_nTextColumn;
    s.nTextCharIndex = text.m_nTextCharIndex;
    s.nGameState = g_nGameState;
    s.bPaused = script.m_bPaused;
    s.bForStep = script.m_bForStep;
    s.nDrawSceneNo = scene.m_nDrawSceneNo;
    s.nDisplaySceneNo = scene.m_nDisplaySceneNo;
    s.bHoldDrawing = scene.m_bHoldDrawing;
    s.bWindowHidden = v.m_host.m_bWindowHidden;
    s.bMsgWindowShown = text.m_bMsgWindowShown;
    s.bSkipAllowed = script.m_bSkipAllowed;

    s.strCurPiece = text.m_strCurPiece;
    s.nFontSize = text.m_nFontSize;
    s.strFontFace = text.m_strFontFace;
    s.nNovelCols = text.m_nNovelCols;
    s.nNovelRows = text.m_nNovelRows;

    s.dSELevel = sound.m_dSELevel;
    s.dBGMLevel = sound.m_dBGMLevel;
    s.nVoiceLevel = sound.m_nVoiceLevel;
    s.dBGMFade = sound.m_dBGMFade;
    s.nLevelFadeTarget = sound.m_nLevelFadeTarget;
    s.bFadedOut = sound.m_bFadedOut;
    s.nLevelFadeStart = sound.m_nLevelFadeStart;
    s.bFreezeDisplay = scene.m_bFreezeDisplay;
    s.nSavedInt = v.m_save.m_nSavedInt;
    s.bFlagOp5 = script.m_bFlagOp5;
    return s;
}

SaveStateLimits SaveStateLimitsOf(CVornithView& v) {
    SaveStateLimits limits;
    limits.nSceneCount = g_nSceneCount;
    limits.pStore = &v.m_script.m_vars;
    std::vector<LoadedScript> scripts;
    const CScriptSet& set = v.m_script.m_scripts;
    for (int i = 0; i < set.m_nScriptCount; ++i)
        scripts.push_back(LoadedScript{CString(MakeLowerDBCS(set[i].m_strName.str())), set[i].m_nLines});
    limits.scripts = std::move(scripts);
    return limits;
}

void ApplySaveState(CVornithView& v, SaveState&& s, int nScript) {
    CScriptPart& script = v.m_script;
    CDisplayPart& display = v.m_display;
    CTextPart& text = v.m_text;
    CScenePart& scene = v.m_scene;
    CSoundPart& sound = v.m_sound;

    script.m_vars.ApplyRecord(std::move(s.vars));
    for (size_t i = 0; i < s.scenes.size() && i < scene.m_pScene.size(); ++i)
        if (CScene* sc = scene.m_pScene[i].get()) sc->ApplyRecord(s.scenes[i]);
    if (nScript >= 0) {
        script.m_nCurScript = nScript;
        script.m_nPC = s.nPC;
    } else {
        script.m_nPC = 0;
    }
    sound.ApplyRecord(s.sound);

    v.m_save.m_nSavedPair = s.anSavedPair;
    display.m_rcDirty = s.rcDirty;
    text.m_bFullTextRedraw = s.bFullTextRedraw;
    v.m_host.m_nCursorIndex = s.nCursorIndex;
    text.m_bTextChoiceActive = s.bTextChoiceActive;
    text.m_bChoiceBoxActive = s.bChoiceBoxActive;
    display.m_nDirtyMode = s.nDirtyMode;
    text.m_bNovelMode = s.bNovelMode;

    script.m_callStack = std::move(s.callStack);
    script.m_blockStack = std::move(s.blockStack);
    text.m_choiceRects = std::move(s.choiceRects);
    text.m_textPieces.clear();
    // Rubies belong to the piece they came with, not to the restored one.
    for (auto& ruby : text.m_apCurRuby) ruby.reset();

    text.m_crText = static_cast<COLORREF>(s.crText);
    text.m_nTextLine = s.nTextLine;
    text.m_nTextColumn = s.nTextColumn;
    text.m_nTextCharIndex = s.nTextCharIndex;
    g_nGameState = s.nGameState;
    script.m_bPaused = s.bPaused;
    script.m_bForStep = s.bForStep;
    scene.m_nDrawSceneNo = s.nDrawSceneNo;
    scene.m_nDisplaySceneNo = s.nDisplaySceneNo;
    scene.m_bHoldDrawing = s.bHoldDrawing;
    v.m_host.m_bWindowHidden = s.bWindowHidden;
    text.m_bMsgWindowShown = s.bMsgWindowShown;
    script.m_bSkipAllowed = s.bSkipAllowed;

    text.m_strCurPiece = s.strCurPiece;
    text.m_nFontSize = s.nFontSize;
    text.m_strFontFace = s.strFontFace;
    text.m_nNovelCols = s.nNovelCols;
    text.m_nNovelRows = s.nNovelRows;

    sound.m_dSELevel = s.dSELevel;
    sound.m_dBGMLevel = s.dBGMLevel;
    sound.m_nVoiceLevel = s.nVoiceLevel;
    sound.m_dBGMFade = s.dBGMFade;
    sound.m_nLevelFadeTarget = s.nLevelFadeTarget;
    sound.m_bFadedOut = s.bFadedOut;
    sound.m_nLevelFadeStart = s.nLevelFadeStart;
    scene.m_bFreezeDisplay = s.bFreezeDisplay;
    v.m_save.m_nSavedInt = s.nSavedInt;
    script.m_bFlagOp5 = s.bFlagOp5;
}
