// The state stream against a reader written from the layout, round trips, and the streams a load
// refuses.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "tests/save/SaveStateSamples.h"
#include "tests/save/StreamCursor.h"

namespace tessel::test {
namespace {

// resize both pads and cuts: "R" becomes R and five NULs, and "scores7" becomes "scores".
std::string Bytes6(const char* name) {
    std::string s(name);
    s.resize(6, '\0');
    return s;
}

// Walks the stream as the layout gives it and compares each field with the state it was written
// from; the fixed variables' names and widths with the store's table.
void ExpectLayout(const std::vector<BYTE>& bytes, const SaveState& s, const CValiableList& table) {
    // The cursor moves on with each read, so the order of the checks below is the order of the
    // stream. A failed ASSERT leaves only this function, and the calling test goes on. It guards
    // the counts because a wrong one would shift the reads that follow.
    StreamCursor c(bytes);
    // A fixed variable takes 18 bytes: 6 of name, then a count of 1, the value and the width with
    // 4 each. The values follow the order of m_aVal, so the index i serves both.
    for (size_t i = 0; i < table.m_aVal.size(); ++i) {
        const CValiable& v = table.m_aVal[i];
        ASSERT_EQ(c.Raw(6), Bytes6(v.m_szName)) << i;
        ASSERT_EQ(c.I32(), 1);
        ASSERT_EQ(c.I32(), s.vars.fixedValues[i]) << v.m_szName;
        ASSERT_EQ(c.I32(), v.m_nBits);
    }
    // The number of arrays is a full 32-bit integer, unlike the stacks further down, which are
    // read with Count.
    ASSERT_EQ(c.I32(), static_cast<INT32>(s.vars.arrays.size()));
    for (const VariableStoreRecord::Array& a : s.vars.arrays) {
        EXPECT_EQ(c.Raw(6), Bytes6(a.szName));
        ASSERT_EQ(c.I32(), static_cast<INT32>(a.values.size()));
        for (INT32 x : a.values) EXPECT_EQ(c.I32(), x);
        // An array's width comes after its elements, so a reader needs the length to find it.
        EXPECT_EQ(c.I32(), a.nBits);
    }
    // No count of scenes comes before them in the stream. The loop takes it from the state, and a
    // parse has to be told it through the limits.
    for (const SceneRecord& r : s.scenes) {
        EXPECT_EQ(c.Str(), r.strBGName.str());
        EXPECT_EQ(c.I32(), r.bBGAnimPlaying);
        EXPECT_EQ(c.Str(), r.strAnimName.str());
        EXPECT_EQ(c.Str(), r.strWndName.str());
        EXPECT_EQ(c.Str(), r.strMoveName.str());
        EXPECT_EQ(c.I32(), r.nMoveX);
        EXPECT_EQ(c.I32(), r.nMoveY);
        ASSERT_EQ(c.I32(), static_cast<INT32>(r.sabun.size()));
        for (const CString& n : r.sabun) EXPECT_EQ(c.Str(), n.str());
        ASSERT_EQ(c.I32(), static_cast<INT32>(r.chars.size()));
        for (const SceneRecord::Character& ch : r.chars) {
            EXPECT_EQ(c.Str(), ch.strName.str());
            EXPECT_EQ(c.I32(), ch.bAnimPlaying);
        }
        EXPECT_EQ(c.I32(), r.nPresentMode);
        EXPECT_EQ(c.I32(), r.nPresentParam);
        EXPECT_EQ(c.Str(), r.strPictureName.str());
    }
    EXPECT_EQ(c.Str(), s.strScriptName.str());
    EXPECT_EQ(c.I32(), s.nPC);
    EXPECT_EQ(c.Str(), s.sound.strBGMName.str());
    EXPECT_EQ(c.I32(), s.sound.nLoopSE);
    EXPECT_EQ(c.I32(), s.anSavedPair[0]);
    EXPECT_EQ(c.I32(), s.anSavedPair[1]);
    for (LONG side : {s.rcDirty.left, s.rcDirty.top, s.rcDirty.right, s.rcDirty.bottom}) EXPECT_EQ(c.I32(), side);
    for (INT32 f : {s.bFullTextRedraw, s.nCursorIndex, s.bTextChoiceActive, s.bChoiceBoxActive, s.nDirtyMode, s.bNovelMode})
        EXPECT_EQ(c.I32(), f);
    // From here the list lengths are read with Count, whose short form takes two bytes.
    ASSERT_EQ(c.Count(), s.callStack.size());
    for (const CallFrame& f : s.callStack)
        for (INT32 x : {f.nKind, f.nScript, f.nPC, f.nBlockDepth}) EXPECT_EQ(c.I32(), x);
    ASSERT_EQ(c.Count(), s.blockStack.size());
    for (const ScriptBlock& b : s.blockStack)
        for (INT32 x : {b.nKind, b.nBodyFirst, b.nElseFirst, b.nBodyLast, b.nElseLast}) EXPECT_EQ(c.I32(), x);
    ASSERT_EQ(c.Count(), s.choiceRects.size());
    for (const ChoiceHitRect& r : s.choiceRects)
        for (INT32 x : {r.rc.left, r.rc.top, r.rc.right, r.rc.bottom, r.nLevel, r.nItem}) EXPECT_EQ(c.I32(), x);
    // A load takes no other number here: RefusesBrokenBytes sets this count to 1 and expects a
    // refusal.
    EXPECT_EQ(c.Count(), 0u);  // text pieces
    // These are the 13 integers that the tail length in RefusesBrokenBytes starts with; a field
    // added here has to be added there.
    for (INT32 f : {s.crText, s.nTextLine, s.nTextColumn, s.nTextCharIndex, s.nGameState, s.bPaused, s.bForStep,
                    s.nDrawSceneNo, s.nDisplaySceneNo, s.bHoldDrawing, s.bWindowHidden, s.bMsgWindowShown, s.bSkipAllowed})
        EXPECT_EQ(c.I32(), f);
    EXPECT_EQ(c.Str(), s.strCurPiece.str());
    EXPECT_EQ(c.I32(), s.nFontSize);
    EXPECT_EQ(c.Str(), s.strFontFace.str());
    EXPECT_EQ(c.I32(), s.nNovelCols);
    EXPECT_EQ(c.I32(), s.nNovelRows);
    EXPECT_EQ(c.F64(), s.dSELevel);
    EXPECT_EQ(c.F64(), s.dBGMLevel);
    EXPECT_EQ(c.I32(), s.nVoiceLevel);
    EXPECT_EQ(c.F64(), s.dBGMFade);
    for (INT32 f : {s.nLevelFadeTarget, s.bFadedOut, s.nLevelFadeStart, s.bFreezeDisplay, s.nSavedInt, s.bFlagOp5})
        EXPECT_EQ(c.I32(), f);
    // Bytes written after the last field would pass the reads above unnoticed, so the end is
    // checked as well.
    EXPECT_TRUE(c.AtEnd()) << c.At() << " of " << bytes.size();
}

TEST(SaveStateStream, SmallestStreamHasItsFixedLength) {
    const CValiableList store;
    SaveState s = MinimalState(store);
    const std::vector<BYTE> bytes = EncodeSaveState(s, store);
    // The variables take 18 bytes each whatever they hold, so the length does not depend on their
    // values. If this number changes, so has the layout, or the variable table or the default font
    // name.
    EXPECT_EQ(bytes.size(), 189162u);
    ExpectLayout(bytes, s, store);
    s.strScriptName = "autorun";
    // An empty string already has its length byte, so "autorun" adds just its seven letters.
    EXPECT_EQ(EncodeSaveState(s, store).size(), 189162u + 7);
}

TEST(SaveStateStream, EveryFieldInItsPlaceAndWidth) {
    CValiableList store;
    FillStore(store);
    const SaveState s = RichState(store);
    ExpectLayout(EncodeSaveState(s, store), s, store);
}

TEST(SaveStateStream, LongListsTakeTheWideCount) {
    const CValiableList store;
    SaveState s = MinimalState(store);
    // 0xFFFF is the largest value two bytes can hold, and a list of this length already needs the
    // wide form. Both the layout reader and the parser have to take it.
    s.blockStack.assign(0xFFFF, ScriptBlock{BK_IF, 1, 0, 2, 0});
    const std::vector<BYTE> bytes = EncodeSaveState(s, store);
    ExpectLayout(bytes, s, store);
    const SaveStateParse parsed = ParseSaveState(bytes.data(), bytes.size(), LimitsFor(store, 1));
    // The state is optional and is dereferenced below, so the test stops here with the parser's
    // reason when there is none.
    ASSERT_TRUE(parsed.state) << parsed.strWhy;
    EXPECT_EQ(parsed.state->blockStack.size(), 0xFFFFu);
}

TEST(SaveStateStream, ParsedStreamWritesTheSameBytes) {
    CValiableList store;
    FillStore(store);
    const SaveState s = RichState(store);
    const std::vector<BYTE> bytes = EncodeSaveState(s, store);
    const SaveStateParse parsed = ParseSaveState(bytes.data(), bytes.size(), LimitsFor(store, 2));
    ASSERT_TRUE(parsed.state) << parsed.strWhy;
    // chapter2 is the second script in LimitsFor, so its index is 1.
    EXPECT_EQ(parsed.nScript, 1);
    // The encoder is checked against the layout in the tests above, so equal bytes mean that the
    // parse put each field back where the encoder looks for it. The checks after this name a few
    // values directly.
    EXPECT_EQ(EncodeSaveState(*parsed.state, store), bytes);
    EXPECT_EQ(parsed.state->vars.arrays[0].values[2], 500);
    EXPECT_EQ(parsed.state->scenes[0].chars[0].strName, "girla");
    EXPECT_EQ(parsed.state->dBGMFade, 0.5);

    // Script names match whatever their letter case; an unknown name is no refusal.
    SaveState other = s;
    other.strScriptName = "CHAPTER2";
    std::vector<BYTE> b = EncodeSaveState(other, store);
    EXPECT_EQ(ParseSaveState(b.data(), b.size(), LimitsFor(store, 2)).nScript, 1);
    other.strScriptName = "gone";
    other.nPC = 5000;  // not checked against a script that is not there
    b = EncodeSaveState(other, store);
    const SaveStateParse unknown = ParseSaveState(b.data(), b.size(), LimitsFor(store, 2));
    EXPECT_TRUE(unknown.state);
    // -1 stands for a script that was not found; the state is still returned, so a caller has to
    // look at both.
    EXPECT_EQ(unknown.nScript, -1);
}

// One case: its change is applied to a fresh rich state, and its name goes into the failure
// message.
struct Refusal {
    const char* name;
    std::function<void(SaveState&)> change;
};

TEST(SaveStateStream, RefusesEveryCountAndIndexOutOfItsRange) {
    CValiableList store;
    FillStore(store);
    // Many cases lie one step past an edge. The second call frame is in autorun with 20 lines, so
    // 21 is refused, while the state's own line is in chapter2 with 30 lines, so 31 is. Drawing
    // scene 2 is refused because two scenes have the numbers 0 and 1.
    const Refusal cases[] = {
        {"11 overlays", [](SaveState& s) { s.scenes[0].sabun.assign(11, "ov1"); }},
        {"11 characters", [](SaveState& s) { s.scenes[1].chars.assign(11, {"girla", 0}); }},
        {"present mode 8", [](SaveState& s) { s.scenes[0].nPresentMode = 8; }},
        {"present mode -1", [](SaveState& s) { s.scenes[0].nPresentMode = -1; }},
        {"drawing scene 2 of 2", [](SaveState& s) { s.nDrawSceneNo = 2; }},
        {"display scene 25", [](SaveState& s) { s.nDisplaySceneNo = 25; }},
        {"display scene -1", [](SaveState& s) { s.nDisplaySceneNo = -1; }},
        {"cursor 16", [](SaveState& s) { s.nCursorIndex = 16; }},
        {"novel columns 0", [](SaveState& s) { s.nNovelCols = 0; }},
        {"novel rows -3", [](SaveState& s) { s.nNovelRows = -3; }},
        {"font size 0", [](SaveState& s) { s.nFontSize = 0; }},
        {"NaN level", [](SaveState& s) { s.dSELevel = std::numeric_limits<double>::quiet_NaN(); }},
        {"infinite music level", [](SaveState& s) { s.dBGMLevel = std::numeric_limits<double>::infinity(); }},
        {"infinite fade", [](SaveState& s) { s.dBGMFade = -std::numeric_limits<double>::infinity(); }},
        {"text index past its piece", [](SaveState& s) { s.nTextCharIndex = 4; }},
        {"negative text index", [](SaveState& s) { s.nTextCharIndex = -1; }},
        {"game state 1", [](SaveState& s) { s.nGameState = 1; }},
        {"paused", [](SaveState& s) { s.bPaused = 1; }},
        {"block kind 4", [](SaveState& s) { s.blockStack[0].nKind = 4; }},
        {"block kind 10", [](SaveState& s) { s.blockStack[1].nKind = 10; }},
        {"call frame kind 0", [](SaveState& s) { s.callStack[0].nKind = 0; }},
        {"call frame of script 2", [](SaveState& s) { s.callStack[0].nScript = 2; }},
        {"call frame past its script", [](SaveState& s) { s.callStack[1].nPC = 21; }},
        {"call frame before its script", [](SaveState& s) { s.callStack[1].nPC = -1; }},
        {"pc past its script", [](SaveState& s) { s.nPC = 31; }},
        {"array of 0 elements", [](SaveState& s) { s.vars.arrays[0].values.clear(); }},
        {"array width 2", [](SaveState& s) { s.vars.arrays[1].nBits = 2; }},
        {"17 arrays", [](SaveState& s) { s.vars.arrays.resize(17, s.vars.arrays[0]); }},
    };
    for (const Refusal& c : cases) {
        // Each case starts from a new state, so a refusal comes from its one change and not from
        // an earlier case.
        SaveState s = RichState(store);
        c.change(s);
        // The encoder has to write such values as they stand, since it is the parse that is under
        // test.
        const std::vector<BYTE> b = EncodeSaveState(s, store);
        const SaveStateParse parsed = ParseSaveState(b.data(), b.size(), LimitsFor(store, 2));
        EXPECT_FALSE(parsed.state) << c.name;
        EXPECT_FALSE(parsed.strWhy.IsEmpty()) << c.name;
    }
    // The edges that are fine: a line equal to the line count, the text index at the piece's end,
    // the present parameters of tints at any percentage.
    SaveState edges = RichState(store);
    // All the edges go into one state, so a single accepted parse covers them, but a failure does
    // not tell which one was refused.
    edges.callStack[1].nPC = 20;
    edges.nPC = 30;
    edges.nTextCharIndex = 3;
    edges.scenes[0].nPresentParam = INT_MIN;
    edges.scenes[1].nPresentParam = 382;
    const std::vector<BYTE> b = EncodeSaveState(edges, store);
    EXPECT_TRUE(ParseSaveState(b.data(), b.size(), LimitsFor(store, 2)).state);
}

TEST(SaveStateStream, RefusesBrokenBytes) {
    CValiableList store;
    FillStore(store);
    const std::vector<BYTE> good = EncodeSaveState(RichState(store), store);
    // Works on a copy, so the good stream stays whole for the other cases. The integer is copied
    // in the machine's own byte order.
    auto patched = [&](size_t at, INT32 v) {
        std::vector<BYTE> b = good;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    // The text-piece count: the two bytes before the 13 integers, the piece, the font, the grid
    // and the levels.
    const size_t tail = 13 * 4 + (1 + 6) + 4 + (1 + 9) + 4 + 4 + (8 + 8 + 4 + 8 + 6 * 4);
    std::vector<BYTE> piece = good;
    // Before the patch the count has to be that of an empty list; another value would mean that
    // the offset no longer fits the layout.
    ASSERT_EQ(piece[good.size() - tail - 2], 0);
    piece[good.size() - tail - 2] = 1;
    // The patched offsets lie in the first variable's record: name at 0, count at 6, value at 10,
    // width at 14. The cut at 1000 bytes falls inside the 56th record, as 55 records of 18 bytes
    // end at 990.
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"empty", {}},
        {"ends early", std::vector<BYTE>(good.begin(), good.end() - 1)},
        {"ends in the store", std::vector<BYTE>(good.begin(), good.begin() + 1000)},
        {"a byte after its end", [&] { auto b = good; b.push_back(0); return b; }()},
        {"a variable count of 2", patched(6, 2)},
        {"a flag of width 16", patched(14, 16)},
        {"a text piece", piece},
    };
    for (const Case& c : cases) EXPECT_FALSE(ParseSaveState(c.bytes.data(), c.bytes.size(), LimitsFor(store, 2)).state) << c.name;
    // A stream of two VRAMs read as one, or as three, does not parse.
    EXPECT_FALSE(ParseSaveState(good.data(), good.size(), LimitsFor(store, 1)).state);
    // With a third scene expected, the parser takes the script name and what follows it for scene
    // fields.
    EXPECT_FALSE(ParseSaveState(good.data(), good.size(), LimitsFor(store, 3)).state);
    // The same bytes pass with the right number of scenes, so the two refusals above come from the
    // number alone.
    EXPECT_TRUE(ParseSaveState(good.data(), good.size(), LimitsFor(store, 2)).state);
}

}  // namespace
}  // namespace tessel::test
