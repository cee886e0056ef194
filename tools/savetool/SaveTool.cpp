/*
 * Prints a save as text, stage by stage, and stops with status 1 and a reason at the first stage
 * that does not read. Main parses the options and calls Dump, which loads the file and lets the
 * result of ReadSlotHeader choose between DumpSlot and DumpSystem. DumpSlot reads the header,
 * unpacks the stream, settles the number of scene records and parses the state before DumpState
 * prints it. Both dumpers write to out as they go and end through one shared Refusal, so a refusal
 * follows the fields already shown.
 */
#include "tools/savetool/SaveTool.h"

#include <filesystem>
#include <vector>

#include "host/EngineConfig.h"
#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"
#include "save/SaveStateStream.h"
#include "save/SlotFile.h"
#include "save/SystemSaveFile.h"
#include "script/ScriptSet.h"
#include "tools/support/ToolFiles.h"
#include "tools/support/ToolNumbers.h"
#include "tools/support/archive/ToolArchive.h"
#include "tools/support/ToolBoxes.h"
#include "tools/support/ToolText.h"

namespace savetool {

namespace {

// A string of the save as it is shown, its control characters escaped: one field stays one line.
std::string Shown(std::string_view cp932) { return ShownName(Cp932ToUtf8(cp932)); }
// The quotes keep an empty string and trailing spaces visible in the dump.
std::string Text(const CString& s) { return "\"" + Shown(s.str()) + "\""; }

// The stored values carry no names: value i is named by entry i of the table, so the table needs
// at least as many entries as fixedValues. Fixed values of 0 are left out of the list, while array
// elements are all printed, zeros included.
void DumpStore(const VariableStoreRecord& vars, const CValiableList& table, std::ostream& out) {
    int nonZero = 0;
    // The comparison adds 0 or 1, so the values 5, 0, -3 count as 2.
    for (INT32 v : vars.fixedValues) nonZero += v != 0;
    out << "variables: " << vars.fixedValues.size() << " fixed, " << nonZero << " of them not 0\n";
    for (size_t i = 0; i < vars.fixedValues.size(); ++i)
        if (vars.fixedValues[i]) out << "  " << table.m_aVal[i].m_szName << " = " << vars.fixedValues[i] << "\n";
    out << "arrays: " << vars.arrays.size() << "\n";
    for (const VariableStoreRecord::Array& a : vars.arrays) {
        out << "  " << Shown(a.szName) << " width " << a.nBits << ", " << a.values.size() << " elements:";
        for (INT32 v : a.values) out << " " << v;
        out << "\n";
    }
}

// The labels are literals, not taken from the record: a member renamed in the engine has to be
// renamed here by hand. n is the record's place in the stream, counted from 0.
void DumpScene(size_t n, const SceneRecord& r, std::ostream& out) {
    out << "scene " << n << ":\n";
    out << "  CScene::m_strBGName " << Text(r.strBGName) << "\n";
    out << "  CScene::m_animBG playing " << r.bBGAnimPlaying << "\n";
    out << "  CScene::m_strAnimName " << Text(r.strAnimName) << "\n";
    out << "  CScene::m_strWndName " << Text(r.strWndName) << "\n";
    out << "  CScene::m_strMoveName " << Text(r.strMoveName) << " at " << r.nMoveX << "," << r.nMoveY << "\n";
    out << "  CScene::m_nSabunCount " << r.sabun.size() << ":";
    for (const CString& s : r.sabun) out << " " << Text(s);
    // The list before leaves its line open, so this text starts with the line break; with no names
    // the line simply ends at the colon.
    out << "\n  CScene::m_nCharCount " << r.chars.size() << ":";
    for (const SceneRecord::Character& c : r.chars) out << " " << Text(c.strName) << " playing " << c.bAnimPlaying << ";";
    out << "\n  CScene::m_nPresentMode " << r.nPresentMode << ", m_nPresentParam " << r.nPresentParam << "\n";
    out << "  CScene::m_strPictureName " << Text(r.strPictureName) << "\n";
}

void DumpState(const SaveState& s, const CValiableList& table, std::ostream& out) {
    DumpStore(s.vars, table, out);
    for (size_t i = 0; i < s.scenes.size(); ++i) DumpScene(i, s.scenes[i], out);
    out << "CScript::m_strName " << Text(s.strScriptName) << "\n";
    out << "m_nPC " << s.nPC << "\n";
    out << "CSoundManager::m_strBGMName " << Text(s.sound.strBGMName) << "\n";
    out << "CSoundManager::m_nLoopSE " << s.sound.nLoopSE << "\n";
    out << "m_nSavedPair " << s.anSavedPair[0] << " " << s.anSavedPair[1] << "\n";
    out << "m_rcDirty " << s.rcDirty.left << " " << s.rcDirty.top << " " << s.rcDirty.right << " " << s.rcDirty.bottom << "\n";
    out << "m_bFullTextRedraw " << s.bFullTextRedraw << "\nm_nCursorIndex " << s.nCursorIndex << "\nm_bTextChoiceActive "
        << s.bTextChoiceActive << "\nm_bChoiceBoxActive " << s.bChoiceBoxActive << "\nm_nDirtyMode " << s.nDirtyMode
        << "\nm_bNovelMode " << s.bNovelMode << "\n";
    out << "m_callStack " << s.callStack.size() << "\n";
    for (const CallFrame& f : s.callStack)
        out << "  kind " << f.nKind << ", script " << f.nScript << ", line " << f.nPC << ", block depth " << f.nBlockDepth << "\n";
    out << "m_blockStack " << s.blockStack.size() << "\n";
    for (const ScriptBlock& b : s.blockStack)
        out << "  kind " << b.nKind << ", body " << b.nBodyFirst << "-" << b.nBodyLast << ", else " << b.nElseFirst << "-"
            << b.nElseLast << "\n";
    out << "m_choiceRects " << s.choiceRects.size() << "\n";
    for (const ChoiceHitRect& r : s.choiceRects)
        out << "  " << r.rc.left << " " << r.rc.top << " " << r.rc.right << " " << r.rc.bottom << ", level " << r.nLevel
            << ", item " << r.nItem << "\n";
    out << "m_textPieces 0\n";
    // std::hex stays in force on the stream, so std::dec must follow at once or the numbers after
    // it would come out in hexadecimal. No width is set: 0x0000FF00 shows as 0xff00.
    out << "m_crText 0x" << std::hex << static_cast<DWORD>(s.crText) << std::dec << "\nm_nTextLine " << s.nTextLine
        << "\nm_nTextColumn " << s.nTextColumn << "\nm_nTextCharIndex " << s.nTextCharIndex << "\ng_nGameState "
        << s.nGameState << "\nm_bPaused " << s.bPaused << "\nm_bForStep " << s.bForStep << "\nm_nDrawSceneNo "
        << s.nDrawSceneNo << "\nm_nDisplaySceneNo " << s.nDisplaySceneNo << "\nm_bHoldDrawing " << s.bHoldDrawing
        << "\nm_bWindowHidden " << s.bWindowHidden << "\nm_bMsgWindowShown " << s.bMsgWindowShown << "\nm_bSkipAllowed "
        << s.bSkipAllowed << "\n";
    out << "m_strCurPiece " << Text(s.strCurPiece) << "\nm_nFontSize " << s.nFontSize << "\nm_strFontFace "
        << Text(s.strFontFace) << "\nm_nNovelCols " << s.nNovelCols << "\nm_nNovelRows " << s.nNovelRows << "\n";
    out << "m_dSELevel " << s.dSELevel << "\nm_dBGMLevel " << s.dBGMLevel << "\nm_nVoiceLevel " << s.nVoiceLevel
        << "\nm_dBGMFade " << s.dBGMFade << "\nm_nLevelFadeTarget " << s.nLevelFadeTarget << "\nm_bFadedOut "
        << s.bFadedOut << "\nm_nLevelFadeStart " << s.nLevelFadeStart << "\nm_bFreezeDisplay " << s.bFreezeDisplay
        << "\nm_nSavedInt " << s.nSavedInt << "\nm_bFlagOp5 " << s.bFlagOp5 << "\n";
}

// The scripts of the folder as the engine loads them, its archive "01" opened by the folder's
// path as given; false after saying why they do not load (the engine's own boxes go to the error
// stream too).
bool LoadScriptsOf(const std::string& folder, std::vector<LoadedScript>& scripts, std::ostream& err) {
    std::string why;
    CArcFile arc;
    // The first check that fails fills why and stops the rest: the archive is not tried in a
    // folder that cannot be used.
    if (!CheckFolder(folder, "read", &why) || !OpenToolArchive(arc, std::filesystem::path(folder) / "01", &why)) {
        err << ToolLine("tessel-savetool", why);
        return false;
    }
    CScriptSet set;
    BOOL loaded = FALSE;
    // Has to exist before LoadScripts runs and stay until it is done: it diverts the engine's
    // boxes from its construction to the end of this function.
    const BoxesToText boxes([&](const std::string& text) { err << ToolLine("tessel-savetool", folder + ": " + text); });
    // An exception leaves loaded at FALSE, so its own reason is printed first and the general line
    // below follows, with the same result as a plain failure.
    try {
        loaded = set.LoadScripts(arc, FromNativePath(folder + "/"));
    } catch (const CException& e) {
        err << ToolLine("tessel-savetool", folder + ": " + Cp932ToUtf8(e.Describe().str()));
    }
    if (!loaded) {
        err << ToolLine("tessel-savetool", folder + ": the engine cannot load these scripts");
        return false;
    }
    // Only the lower-cased name and the line count of each script leave this function, in the
    // order of the set. They are appended, so the caller passes an empty list.
    for (int i = 0; i < set.m_nScriptCount; ++i)
        scripts.push_back(LoadedScript{CString(MakeLowerDBCS(set[i].m_strName.str())), set[i].m_nLines});
    return true;
}

// The engine's refusal, on the error stream after what was read so far: status 1.
struct Refusal {
    // References, not copies: path and stream must outlive the Refusal. Dump builds it from its
    // own parameters and passes it down, which keeps them alive.
    const std::string& strPath;
    std::ostream& err;
    // Returns the exit status so that a caller can report and leave in one statement.
    int operator()(const std::string& why) const {
        err << ToolLine("tessel-savetool", strPath + ": refused: " + why);
        return 1;
    }
};

int DumpSlot(const std::vector<BYTE>& file, const DumpOptions& options, std::ostream& out, const Refusal& refuse) {
    std::ostream& err = refuse.err;
    out << "slot save\n";
    const SlotHeaderRead head = ReadSlotHeader(file.data(), file.size());
    // Dump has already sent files that are not slot saves elsewhere, so whatever is not ok here is
    // reported as a header cut short.
    if (head.status != SlotHeaderStatus::ok) {
        return refuse("the title or the date is cut short");
    }
    out << "title " << Text(head.header.strTitle) << "\ndate " << Text(head.header.strDate) << "\n";
    // A rest of fewer than 8 bytes is not printed, and the verdict on it is left to UnpackSlotFile
    // below.
    if (file.size() - head.nEnd >= 8) {
        const BYTE* p = file.data() + head.nEnd;
        // Each number is stored lowest byte first: the bytes 10 27 00 00 (hex) give 10000. The top
        // byte is widened to DWORD before its shift, since as an int a byte of 0x80 or more would
        // run into the sign bit.
        out << "R " << (p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24) << "\nP "
            << (p[4] | p[5] << 8 | p[6] << 16 | static_cast<DWORD>(p[7]) << 24) << "\n";
    }
    const SlotUnpacked unpacked = UnpackSlotFile(file);
    switch (unpacked.status) {
        case SlotUnpackStatus::ok: break;
        case SlotUnpackStatus::uncompressFailed: return refuse("uncompress failed");
        default: return refuse("the lengths or the packed data do not hold the stream");
    }
    const CValiableList table;
    SaveStateLimits limits;
    // One table serves both the parser's limits and the names in DumpStore. limits and its copies
    // hold only a pointer, so the table must live until the last parse.
    limits.pStore = &table;
    // Without the option limits.scripts stays unset, which is what the note on unchecked call
    // frames tests further down. The list is created before the call because LoadScriptsOf only
    // appends to it.
    if (options.strScriptDir) {
        limits.scripts.emplace();
        if (!LoadScriptsOf(*options.strScriptDir, *limits.scripts, err)) return 1;
    }
    // Each call changes its own copy of limits, so a trial without scripts leaves them in place
    // for the final parse.
    auto parse = [&](int nScenes, bool withScripts) {
        SaveStateLimits l = limits;
        l.nSceneCount = nScenes;
        if (!withScripts) l.scripts.reset();
        return ParseSaveState(unpacked.stream.data(), unpacked.stream.size(), l);
    };
    if (options.nScenes) {
        limits.nSceneCount = *options.nScenes;
        out << "scene records " << limits.nSceneCount << "\n";
    } else {
        // The stream of the configured count reads to its last byte; others run out of step.
        int found = 0;
        // Trials leave the scripts out, so that a mismatch with them is not taken for a wrong
        // count. If 1 and 2 fail and 3 reads, found becomes 3 and the loop ends before trying 4.
        for (int n = 1; n <= kMaxSceneCount && !found; ++n)
            if (parse(n, false).state) found = n;
        // Every count has failed, perhaps each for its own reason; the one shown is that of a
        // single record.
        if (!found)
            return refuse("no count of scene records from 1 to " + std::to_string(kMaxSceneCount) +
                          " reads the stream (with one: " + parse(1, false).strWhy.str() + ")");
        limits.nSceneCount = found;
        out << "scene records " << found << " (found)\n";
    }
    // The scripts are first checked here, and a count given by --scenes is first tried here, so
    // this parse can fail even after the steps above went through.
    const SaveStateParse parsed = parse(limits.nSceneCount, true);
    if (!parsed.state) return refuse(parsed.strWhy.str());
    // nScript has a meaning only when scripts were loaded. A saved name that none of them bears is
    // a note, not a refusal: the state is still printed and the status is 0.
    if (!limits.scripts) out << "call frames and program counter not checked against scripts\n";
    else if (parsed.nScript < 0) out << "no loaded script has the saved name: a load runs from line 0\n";
    DumpState(*parsed.state, table, out);
    return 0;
}

// Receives whatever is not a slot save, so a file of another kind also ends up here.
int DumpSystem(const std::vector<BYTE>& file, std::ostream& out, const Refusal& refuse) {
    out << "system file\n";
    // Must come before the reads below, which take bytes 0 to 7 unchecked and rely on the head
    // being at least that long.
    if (file.size() < kSystemSaveHeadBytes) return refuse("shorter than its head");
    const BYTE* p = file.data();
    // P comes first here and R second, the reverse of their order in a slot save.
    out << "P " << (p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24) << "\nR "
        << (p[4] | p[5] << 8 | p[6] << 16 | static_cast<DWORD>(p[7]) << 24) << "\nT " << StoredSystemT(p, file.size())
        << "\nlength " << file.size() << "\n";
    // An absent list means the data did not uncompress; an empty list is valid and shows as 0
    // images.
    const std::optional<std::vector<CString>> names = ReadSystemSaveList(p, file.size());
    if (!names) return refuse("uncompress failed");
    out << "images seen " << names->size() << "\n";
    for (const CString& n : *names) out << "  " << Text(n) << "\n";
    return 0;
}

}  // namespace

int Dump(const std::string& path, const DumpOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<BYTE> file;
    std::string why;
    if (!ReadInputFile(path, file, &why)) {
        err << ToolLine("tessel-savetool", why);
        return 1;
    }
    const Refusal refuse{path, err};
    // Only notSlot leads to the system reader. A slot save with a damaged header still goes to
    // DumpSlot, which refuses it for its own reason.
    if (ReadSlotHeader(file.data(), file.size()).status != SlotHeaderStatus::notSlot)
        return DumpSlot(file, options, out, refuse);
    return DumpSystem(file, out, refuse);
}

int Main(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const std::string usage = "usage: tessel-savetool dump FILE [--scenes N] [--scripts FOLDER]\n";
    // argc counts the program's name, so "dump FILE" makes 3.
    if (argc < 3 || std::string(argv[1]) != "dump") {
        err << usage;
        return 2;
    }
    DumpOptions options;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option in last place has no value and falls through to the usage text. The ++i below
        // steps over the value so that it is not read as an option; a repeated option replaces the
        // earlier value.
        if (arg == "--scenes" && i + 1 < argc) {
            int n = 0;
            if (!ParseToolInt(argv[++i], 1, kMaxSceneCount, n)) {
                err << ToolLine("tessel-savetool", "--scenes takes 1 to " + std::to_string(kMaxSceneCount));
                return 2;
            }
            options.nScenes = n;
        } else if (arg == "--scripts" && i + 1 < argc) {
            options.strScriptDir = argv[++i];
        } else {
            err << usage;
            return 2;
        }
    }
    return Dump(argv[2], options, out, err);
}

}  // namespace savetool
