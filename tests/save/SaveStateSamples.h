/*
 * Builds save states, the variable store behind them and the limits they are parsed under, and
 * turns states into named text fields for comparison. A store is filled first, then a state is
 * made from it, and the same store goes into the limits. The samples depend on each other: the
 * scripts, lines and scene numbers in the rich state have to fit the limits, and the stream tests
 * count on its array order and string lengths.
 */
#pragma once
// States for the stream tests: the smallest one and one where every field holds a value of its
// own, over a store with arrays.
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "save/SaveStateStream.h"
#include "text/FontFaces.h"

namespace tessel::test {

// Everything not set here keeps the default of SaveState or SceneRecord. The number of scenes
// matters to a reader, because the stream does not store it.
inline SaveState MinimalState(const CValiableList& store, int nScenes = 1) {
    SaveState s;
    s.vars = store.MakeRecord();
    s.scenes.resize(static_cast<size_t>(nScenes));
    s.strFontFace = kMessageFontFace;
    return s;
}

// A store with values in every family and two arrays, one of a seven-character name.
inline void FillStore(CValiableList& store) {
    // Arrays are declared before their elements are set, and the order of declaration shows in the
    // record: scores7 comes first, so a test finds its 500 at arrays[0].values[2], the last of
    // three elements. The stream gives a name six bytes, so the seventh character tests the cut to
    // "scores".
    store.SetVal("#0", 1);
    store.SetVal("#8191", 2);
    store.SetVal("@5", 7);
    store.SetVal("$3", 1234);
    store.SetVal("R", 9);
    store.DeclareArray("scores7", 3);
    store.SetVal("scores7[2]", 500);
    store.DeclareArray("#100", 2);
    store.SetVal("#100[1]", 1);
}

// The store has to be filled before this call, since the record is taken from it here and tests
// change arrays[0] and arrays[1] of the result. Tests that want a bad state change one field of
// this one, so it has to stay acceptable under LimitsFor with two scenes.
inline SaveState RichState(const CValiableList& store) {
    SaveState s;
    s.vars = store.MakeRecord();
    SceneRecord a;
    a.strBGName = "bganim";
    a.bBGAnimPlaying = 1;
    a.strAnimName = "layer";
    a.strWndName = "wnd";
    a.strMoveName = "move";
    a.nMoveX = -40;
    a.nMoveY = 120;
    a.sabun = {"ov1", "ov2"};
    a.chars = {{"girla", 1}, {"boya", 0}};
    a.nPresentMode = 7;
    a.nPresentParam = 255;
    a.strPictureName = "pict";
    SceneRecord b;
    b.strBGName = std::string(300, 'x');  // a length past the length byte
    s.scenes = {a, b};
    s.strScriptName = "chapter2";
    s.nPC = 17;
    s.sound = {"bgm01", 3};
    s.anSavedPair = {11, -12};
    s.rcDirty = RECT{1, 2, 3, 4};
    s.bFullTextRedraw = 0;
    // 15 is the highest cursor index a load takes, as 16 is refused.
    s.nCursorIndex = 15;
    s.bTextChoiceActive = 1;
    s.bChoiceBoxActive = 1;
    s.nDirtyMode = 2;
    s.bNovelMode = 1;
    s.callStack = {{CF_CALL, 1, 5, 0}, {CF_FUNC, 0, 9, 1}};
    // The text block has four different numbers, so a swap of two of them in the stream shows up.
    s.blockStack = {{BK_WHILE, 3, 0, 8, 0}, {BK_TEXT, 12, 14, 13, 15}};
    ChoiceHitRect rect;
    rect.rc = RECT{10, 20, 30, 40};
    rect.nLevel = 1;
    rect.nItem = 2;
    s.choiceRects = {rect};
    s.crText = 0x123456;
    s.nTextLine = 3;
    s.nTextColumn = 4;
    // The index counts characters, not bytes: the piece set below has six bytes but three
    // double-byte characters, so 3 is its end and 4 is refused.
    s.nTextCharIndex = 2;
    // nGameState and bPaused are left at their defaults, because a load refuses a state with
    // either of them set to 1.
    s.bForStep = 1;
    s.nDrawSceneNo = 1;
    s.nDisplaySceneNo = 0;
    s.bHoldDrawing = 1;
    s.bWindowHidden = 1;
    s.bMsgWindowShown = 1;
    s.bSkipAllowed = 0;
    s.strCurPiece = "\x82\xa0\x82\xa2\x82\xa4";  // あいう
    s.nFontSize = 24;
    // A hex escape ends at the first character that is no hex digit, so \x82l is the two bytes
    // 0x82 and 0x6C. The name has nine bytes, and RefusesBrokenBytes counts on that and on the six
    // bytes of strCurPiece.
    s.strFontFace = "\x82l\x82r \x96\xbe\x92\xa9";  // ＭＳ 明朝
    s.nNovelCols = 30;
    s.nNovelRows = 12;
    // The levels are sums of powers of two, so they are held exactly and can be compared with
    // plain equality after a trip through the stream.
    s.dSELevel = 7.5;
    s.dBGMLevel = 3.25;
    s.nVoiceLevel = 8;
    s.dBGMFade = 0.5;
    s.nLevelFadeTarget = 6;
    s.bFadedOut = 1;
    s.nLevelFadeStart = 2;
    s.bFreezeDisplay = 1;
    s.nSavedInt = 77;
    s.bFlagOp5 = 1;
    return s;
}

// Two scripts the rich state's frames and line fit: "autorun" of 20 lines, "chapter2" of 30.
inline SaveStateLimits LimitsFor(const CValiableList& store, int nScenes) {
    SaveStateLimits limits;
    limits.nSceneCount = nScenes;
    // Only the address is kept, so the store has to outlive the limits.
    limits.pStore = &store;
    // The position in this list is the script's index: autorun is 0 and chapter2 is 1, the numbers
    // that call frames hold and that a parse reports as nScript.
    limits.scripts = std::vector<LoadedScript>{{"autorun", 20}, {"chapter2", 30}};
    return limits;
}

}  // namespace tessel::test

namespace tessel::test {

// Each field of a state by its name and value, for comparisons that say which field differs.
inline std::vector<std::pair<std::string, std::string>> FieldsOf(const SaveState& s) {
    std::vector<std::pair<std::string, std::string>> f;
    auto add = [&](std::string name, const auto& value) {
        // A stream prints a double with six significant digits by default, so two levels that
        // differ only beyond those give the same text.
        std::ostringstream out;
        out << value;
        f.emplace_back(std::move(name), out.str());
    };
    // Only nonzero variables get an entry, which keeps the list short. A variable that is zero in
    // one state and set in the other is therefore missing from one list, and DifferingFields
    // reports it for that.
    for (size_t i = 0; i < s.vars.fixedValues.size(); ++i)
        if (s.vars.fixedValues[i]) add("fixed " + std::to_string(i), s.vars.fixedValues[i]);
    for (size_t i = 0; i < s.vars.arrays.size(); ++i) {
        const auto& a = s.vars.arrays[i];
        // The width and length are entered even when the elements are all zero, so an array never
        // drops out of the comparison.
        add("array " + std::to_string(i), std::string(a.szName) + " w" + std::to_string(a.nBits) + " n" + std::to_string(a.values.size()));
        for (size_t k = 0; k < a.values.size(); ++k)
            if (a.values[k]) add("array " + std::to_string(i) + "[" + std::to_string(k) + "]", a.values[k]);
    }
    for (size_t i = 0; i < s.scenes.size(); ++i) {
        const SceneRecord& r = s.scenes[i];
        const std::string p = "scene " + std::to_string(i) + " ";
        add(p + "bg", r.strBGName.str());
        add(p + "bg playing", r.bBGAnimPlaying);
        add(p + "anim", r.strAnimName.str());
        add(p + "wnd", r.strWndName.str());
        add(p + "move", r.strMoveName.str() + " " + std::to_string(r.nMoveX) + "," + std::to_string(r.nMoveY));
        // The lists are joined into one text each, so a difference in one element is reported as
        // the whole list.
        std::string sabun, chars;
        for (const CString& n : r.sabun) sabun += n.str() + ";";
        for (const auto& c : r.chars) chars += c.strName.str() + ":" + std::to_string(c.bAnimPlaying) + ";";
        add(p + "sabun", sabun);
        add(p + "chars", chars);
        add(p + "present", std::to_string(r.nPresentMode) + "/" + std::to_string(r.nPresentParam) + " " + r.strPictureName.str());
    }
    add("script", s.strScriptName.str());
    add("pc", s.nPC);
    add("bgm", s.sound.strBGMName.str());
    add("loop se", s.sound.nLoopSE);
    add("saved pair", std::to_string(s.anSavedPair[0]) + "," + std::to_string(s.anSavedPair[1]));
    add("dirty rect", std::to_string(s.rcDirty.left) + "," + std::to_string(s.rcDirty.top) + "," +
                          std::to_string(s.rcDirty.right) + "," + std::to_string(s.rcDirty.bottom));
    add("full text redraw", s.bFullTextRedraw);
    add("cursor", s.nCursorIndex);
    add("text choice", s.bTextChoiceActive);
    add("choice box", s.bChoiceBoxActive);
    add("dirty mode", s.nDirtyMode);
    add("novel", s.bNovelMode);
    std::string calls, blocks, rects;
    for (const CallFrame& c : s.callStack)
        calls += std::to_string(c.nKind) + "/" + std::to_string(c.nScript) + "/" + std::to_string(c.nPC) + "/" + std::to_string(c.nBlockDepth) + ";";
    for (const ScriptBlock& b : s.blockStack)
        blocks += std::to_string(b.nKind) + "/" + std::to_string(b.nBodyFirst) + "/" + std::to_string(b.nElseFirst) + "/" +
                  std::to_string(b.nBodyLast) + "/" + std::to_string(b.nElseLast) + ";";
    for (const ChoiceHitRect& r : s.choiceRects)
        rects += std::to_string(r.rc.left) + "," + std::to_string(r.rc.top) + "," + std::to_string(r.rc.right) + "," +
                 std::to_string(r.rc.bottom) + "/" + std::to_string(r.nLevel) + "/" + std::to_string(r.nItem) + ";";
    add("call stack", calls);
    add("block stack", blocks);
    add("choice rects", rects);
    add("text colour", s.crText);
    add("text line", s.nTextLine);
    add("text column", s.nTextColumn);
    add("text index", s.nTextCharIndex);
    add("game state", s.nGameState);
    add("paused", s.bPaused);
    add("for step", s.bForStep);
    add("draw scene", s.nDrawSceneNo);
    add("display scene", s.nDisplaySceneNo);
    add("hold", s.bHoldDrawing);
    add("window hidden", s.bWindowHidden);
    add("message window", s.bMsgWindowShown);
    add("skip allowed", s.bSkipAllowed);
    add("piece", s.strCurPiece.str());
    add("font size", s.nFontSize);
    add("font face", s.strFontFace.str());
    add("novel grid", std::to_string(s.nNovelCols) + "x" + std::to_string(s.nNovelRows));
    add("se level", s.dSELevel);
    add("bgm level", s.dBGMLevel);
    add("voice level", s.nVoiceLevel);
    add("bgm fade", s.dBGMFade);
    add("fade target", s.nLevelFadeTarget);
    add("faded out", s.bFadedOut);
    add("fade start", s.nLevelFadeStart);
    add("freeze", s.bFreezeDisplay);
    add("saved int", s.nSavedInt);
    add("flag op5", s.bFlagOp5);
    return f;
}

// The names of the fields in which two states differ.
inline std::vector<std::string> DifferingFields(const SaveState& a, const SaveState& b) {
    const auto fa = FieldsOf(a), fb = FieldsOf(b);
    // No two fields share a name, so the maps lose no entry.
    std::map<std::string, std::string> ma(fa.begin(), fa.end()), mb(fb.begin(), fb.end());
    std::vector<std::string> out;
    for (const auto& [name, value] : ma)
        if (!mb.count(name) || mb[name] != value) out.push_back(name);
    // The first loop sees the names of a alone; this one adds those that only b has, such as a
    // variable that is zero in a.
    for (const auto& [name, value] : mb)
        if (!ma.count(name)) out.push_back(name);
    return out;
}

}  // namespace tessel::test
