#pragma once
// The state stream of a slot save: everything needed to resume play at the line after a save
// command, in one framework archive without header, version or counts of its parts. The byte
// layout is a stored-file format:
//   the variable store; one scene record per virtual VRAM (VRAM 0 first, their number not
//   stored); the running script's name and pc; the sound manager's music name and looping
//   effect; the view fields (the saved pair, the dirty rectangle, six flags); four lists, each an
//   ArchiveCount and its elements (call frames, blocks, choice hit rectangles, text pieces: always
//   none); thirteen integers; the current piece, the font and the novel grid; the levels and
//   fades, doubles and integers mixed.
#include <array>
#include <optional>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/CString.h"
#include "scene/Scene.h"
#include "script/Stacks.h"
#include "script/Variables.h"
#include "sound/SoundManager.h"
#include "text/ChoiceList.h"

struct SaveState {
    VariableStoreRecord vars;
    std::vector<SceneRecord> scenes;
    CString strScriptName;  // without ".acd"
    INT32 nPC = 0;          // the save command's own line
    SoundManagerRecord sound;

    std::array<INT32, 2> anSavedPair{};
    RECT rcDirty{0, 0, 640, 480};
    INT32 bFullTextRedraw = 1;
    INT32 nCursorIndex = 0;
    INT32 bTextChoiceActive = 0;
    INT32 bChoiceBoxActive = 0;
    INT32 nDirtyMode = 0;
    INT32 bNovelMode = 0;

    CallStack callStack;
    BlockStack blockStack;
    std::vector<ChoiceHitRect> choiceRects;

    INT32 crText = 0xFFFFFF;
    INT32 nTextLine = 0;
    INT32 nTextColumn = 0;
    INT32 nTextCharIndex = 0;
    INT32 nGameState = 0;
    INT32 bPaused = 0;
    INT32 bForStep = 0;
    INT32 nDrawSceneNo = 0;
    INT32 nDisplaySceneNo = 0;
    INT32 bHoldDrawing = 0;
    INT32 bWindowHidden = 0;
    INT32 bMsgWindowShown = 0;
    INT32 bSkipAllowed = 1;

    CString strCurPiece;
    INT32 nFontSize = 30;
    CString strFontFace;
    INT32 nNovelCols = 40;
    INT32 nNovelRows = 20;

    double dSELevel = 10.0;
    double dBGMLevel = 10.0;
    INT32 nVoiceLevel = 10;
    double dBGMFade = 1.0;
    INT32 nLevelFadeTarget = 0;
    INT32 bFadedOut = 0;
    INT32 nLevelFadeStart = 0;
    INT32 bFreezeDisplay = 0;
    INT32 nSavedInt = 0;
    INT32 bFlagOp5 = 0;
};

// A loaded script as a stream is checked against it.
struct LoadedScript {
    CString strLowerName;  // lower-cased, without ".acd"
    int nLines = 0;
};

// What a stream is checked against: the engine it is to be loaded into.
struct SaveStateLimits {
    // The configured number of virtual VRAMs: the number of scene records.
    int nSceneCount = 1;
    // The store whose table the fixed variables must match.
    const CValiableList* pStore = nullptr;
    // The loaded scripts, by index; without them the call frames' scripts and lines are not
    // checked (the save tool).
    std::optional<std::vector<LoadedScript>> scripts;
};

// A parsed stream, or why it is refused.
struct SaveStateParse {
    std::optional<SaveState> state;
    CString strWhy;  // empty when parsed
    // The index of the loaded script the stream names, -1 when none of them has its name (the
    // game is then restored with the running script kept and pc 0).
    int nScript = -1;
};

// Writes the stream; names and widths of the fixed variables come from the store's table.
void WriteSaveState(CArchive& ar, const SaveState& state, const CValiableList& store);
// The stream's bytes, written through a store archive of 4096 bytes into a growing memory file.
std::vector<BYTE> EncodeSaveState(const SaveState& state, const CValiableList& store);

// Reads the whole stream and checks every count and index before anything may be applied: the
// store's table, overlay and character counts, present modes 0-7 (their parameters are any
// level), scene numbers below the scene count, the cursor below 16, novel columns and rows and
// the font size at least 1, finite levels, the typewriter's index inside its piece, game state
// and pause 0, call-frame kinds 1-4 with their scripts and lines (a line may equal the line
// count), block kinds 5-9, no text pieces, and the stream ending exactly at its last byte. Every
// value the commands leave is accepted.
SaveStateParse ParseSaveState(const BYTE* data, size_t size, const SaveStateLimits& limits);
