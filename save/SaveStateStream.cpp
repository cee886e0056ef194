#include "save/SaveStateStream.h"

#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/File.h"

namespace {

constexpr int kCursorCount = 16;
constexpr int kLastPresentMode = PM_BLEND_COLOR;
// More hit rectangles than any choice list draws.
constexpr size_t kMaxChoiceRects = 65536;

// Thrown inside the parse for a field that breaks its limits; carries the field's name.
struct Refusal {
    const char* pszWhy;
};

void Check(bool ok, const char* why) {
    if (!ok) throw Refusal{why};
}

// Elements of a framework list; each read one by one, so a count the data does not hold ends at
// the end of the data.
template <typename T, typename ReadOne>
void ReadList(CArchive& ar, std::vector<T>& out, size_t nMax, const char* why, ReadOne readOne) {
    const DWORD n = ar.ReadCount();
    Check(n <= nMax, why);
    for (DWORD i = 0; i < n; ++i) out.push_back(readOne());
}

// The present parameter is any level the tint commands computed from a percentage (blends
// limit it as they draw); only the mode picks a way of presenting.
void CheckScene(const SceneRecord& r) {
    Check(r.nPresentMode >= PM_NORMAL && r.nPresentMode <= kLastPresentMode, "present mode");
}

int FindScript(const std::vector<LoadedScript>& scripts, const CString& name) {
    const CString lower = MakeLowerDBCS(name.str());
    for (size_t i = 0; i < scripts.size(); ++i)
        if (scripts[i].strLowerName == lower) return static_cast<int>(i);
    return -1;
}

bool LineOf(const std::vector<LoadedScript>& scripts, INT32 nScript, INT32 nLine) {
    return nScript >= 0 && static_cast<size_t>(nScript) < scripts.size() && nLine >= 0 &&
           nLine <= scripts[static_cast<size_t>(nScript)].nLines;
}

void ReadStream(CArchive& ar, const SaveStateLimits& limits, SaveState& s, int& nScript) {
    Check(limits.pStore && limits.pStore->ReadRecord(ar, &s.vars), "variable store");
    for (int i = 0; i < limits.nSceneCount; ++i) {
        SceneRecord r;
        Check(CScene::ReadRecord(ar, &r), "overlay or character count");
        CheckScene(r);
        s.scenes.push_back(std::move(r));
    }
    ar >> s.strScriptName >> s.nPC;
    CSoundManager::ReadRecord(ar, &s.sound);

    ar >> s.anSavedPair[0] >> s.anSavedPair[1] >> s.rcDirty.left >> s.rcDirty.top >> s.rcDirty.right >> s.rcDirty.bottom;
    ar >> s.bFullTextRedraw >> s.nCursorIndex >> s.bTextChoiceActive >> s.bChoiceBoxActive >> s.nDirtyMode >> s.bNovelMode;
    Check(s.nCursorIndex >= 0 && s.nCursorIndex < kCursorCount, "cursor index");

    ReadList(ar, s.callStack, kMaxCallDepth, "call stack depth", [&] {
        CallFrame f;
        ar >> f.nKind >> f.nScript >> f.nPC >> f.nBlockDepth;
        Check(f.nKind >= CF_RESUME && f.nKind <= CF_FUNC, "call frame kind");
        Check(!limits.scripts || LineOf(*limits.scripts, f.nScript, f.nPC), "call frame script or line");
        return f;
    });
    ReadList(ar, s.blockStack, kMaxBlockDepth, "block stack depth", [&] {
        ScriptBlock b;
        ar >> b.nKind >> b.nBodyFirst >> b.nElseFirst >> b.nBodyLast >> b.nElseLast;
        Check(b.nKind >= BK_IF && b.nKind <= BK_TEXT, "block kind");
        return b;
    });
    ReadList(ar, s.choiceRects, kMaxChoiceRects, "choice rectangles", [&] {
        ChoiceHitRect c;
        ar >> c.rc.left >> c.rc.top >> c.rc.right >> c.rc.bottom >> c.nLevel >> c.nItem;
        return c;
    });
    // A save is made only once the message command has used up its pieces.
    Check(ar.ReadCount() == 0, "text pieces");

    ar >> s.crText >> s.nTextLine >> s.nTextColumn >> s.nTextCharIndex >> s.nGameState >> s.bPaused >> s.bForStep >>
        s.nDrawSceneNo >> s.nDisplaySceneNo >> s.bHoldDrawing >> s.bWindowHidden >> s.bMsgWindowShown >> s.bSkipAllowed;
    Check(s.nGameState == 0, "game state");
    Check(s.bPaused == 0, "pause");
    Check(s.nDrawSceneNo >= 0 && s.nDrawSceneNo < limits.nSceneCount, "drawing scene");
    Check(s.nDisplaySceneNo >= 0 && s.nDisplaySceneNo < limits.nSceneCount, "display scene");

    ar >> s.strCurPiece >> s.nFontSize >> s.strFontFace >> s.nNovelCols >> s.nNovelRows;
    // The typewriter counts the piece in two-byte units; its end is a valid place.
    Check(s.nTextCharIndex >= 0 && s.nTextCharIndex <= (static_cast<long long>(s.strCurPiece.GetLength()) + 1) / 2,
          "text index");
    // The font and grid commands never leave less than 1.
    Check(s.nFontSize >= 1, "font size");
    Check(s.nNovelCols >= 1 && s.nNovelRows >= 1, "novel grid");

    ar >> s.dSELevel >> s.dBGMLevel >> s.nVoiceLevel >> s.dBGMFade >> s.nLevelFadeTarget >> s.bFadedOut >>
        s.nLevelFadeStart >> s.bFreezeDisplay >> s.nSavedInt >> s.bFlagOp5;
    Check(std::isfinite(s.dSELevel) && std::isfinite(s.dBGMLevel) && std::isfinite(s.dBGMFade), "level");

    if (limits.scripts) {
        nScript = FindScript(*limits.scripts, s.strScriptName);
        Check(nScript < 0 || LineOf(*limits.scripts, nScript, s.nPC), "program counter");
    }
}

}  // namespace

void WriteSaveState(CArchive& ar, const SaveState& s, const CValiableList& store) {
    store.WriteRecord(ar, s.vars);
    for (const SceneRecord& r : s.scenes) CScene::WriteRecord(ar, r);
    ar << s.strScriptName << s.nPC;
    CSoundManager::WriteRecord(ar, s.sound);
    ar << s.anSavedPair[0] << s.anSavedPair[1];
    ar << static_cast<INT32>(s.rcDirty.left) << static_cast<INT32>(s.rcDirty.top) << static_cast<INT32>(s.rcDirty.right)
       << static_cast<INT32>(s.rcDirty.bottom);
    ar << s.bFullTextRedraw << s.nCursorIndex << s.bTextChoiceActive << s.bChoiceBoxActive << s.nDirtyMode << s.bNovelMode;
    // The view's three fonts go to the archive here as well and add no bytes.
    ar.WriteCount(static_cast<DWORD>(s.callStack.size()));
    for (const CallFrame& f : s.callStack) ar << f.nKind << f.nScript << f.nPC << f.nBlockDepth;
    ar.WriteCount(static_cast<DWORD>(s.blockStack.size()));
    for (const ScriptBlock& b : s.blockStack) ar << b.nKind << b.nBodyFirst << b.nElseFirst << b.nBodyLast << b.nElseLast;
    ar.WriteCount(static_cast<DWORD>(s.choiceRects.size()));
    for (const ChoiceHitRect& c : s.choiceRects)
        ar << static_cast<INT32>(c.rc.left) << static_cast<INT32>(c.rc.top) << static_cast<INT32>(c.rc.right)
           << static_cast<INT32>(c.rc.bottom) << static_cast<INT32>(c.nLevel) << static_cast<INT32>(c.nItem);
    ar.WriteCount(0);  // the text pieces: used up before any save line runs
    ar << s.crText << s.nTextLine << s.nTextColumn << s.nTextCharIndex << s.nGameState << s.bPaused << s.bForStep
       << s.nDrawSceneNo << s.nDisplaySceneNo << s.bHoldDrawing << s.bWindowHidden << s.bMsgWindowShown << s.bSkipAllowed;
    ar << s.strCurPiece << s.nFontSize << s.strFontFace << s.nNovelCols << s.nNovelRows;
    ar << s.dSELevel << s.dBGMLevel << s.nVoiceLevel << s.dBGMFade << s.nLevelFadeTarget << s.bFadedOut
       << s.nLevelFadeStart << s.bFreezeDisplay << s.nSavedInt << s.bFlagOp5;
}

std::vector<BYTE> EncodeSaveState(const SaveState& s, const CValiableList& store) {
    CMemFile file(4096);
    CArchive ar(&file, CArchive::store, 4096);
    WriteSaveState(ar, s, store);
    ar.Close();
    return file.Detach();
}

SaveStateParse ParseSaveState(const BYTE* data, size_t size, const SaveStateLimits& limits) {
    SaveStateParse out;
    if (size > 0xFFFFFFFFu) {
        out.strWhy = "stream length";
        return out;
    }
    // Only read: the memory file never writes into the caller's bytes.
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    SaveState s;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        ReadStream(ar, limits, s, out.nScript);
        ar.Flush();
        if (file.GetPosition() != static_cast<long long>(size)) throw Refusal{"bytes after the stream"};
    } catch (const Refusal& r) {
        out.strWhy = r.pszWhy;
        out.nScript = -1;
        return out;
    } catch (const CException&) {
        out.strWhy = "the stream ends early";
        out.nScript = -1;
        return out;
    }
    out.state = std::move(s);
    return out;
}
