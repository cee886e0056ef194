/*
 * Turns a choice line of the script into a list of entries, decides which are shown and writes the
 * list to an archive. ScanChoice builds the top list from the starting line, then walks forward to
 * the closing OP_ADV_SELECT and hangs the choice lines it meets on the way under the entries they
 * belong to. Entry numbers count from 1 throughout, while aEntries is indexed from 0.
 */
#include "text/ChoiceList.h"

#include "platform/core/Archive.h"
#include "script/Opcodes.h"
#include "script/ScriptLine.h"
#include "text/SaveSlotCaptions.h"

namespace {

bool IsChoiceOpcode(int op) { return op == OP_SELECT || op == OP_NOVEL_SELECT || op == OP_CMD_SELECT; }

ChoiceList ItemsOfLine(const CScriptLine& line, ISaveSlotHeaders& slots) {
    ChoiceList list;
    for (int k = 0; k < line.m_nArgCount && k < kMaxScriptArgs; ++k)
        list.aEntries.push_back(MakeChoiceEntry(line.m_astrArg[k], slots));
    return list;
}

// Slot headers when the caller has none: every slot reads as missing.
class NoSlotHeaders : public ISaveSlotHeaders {
public:
    std::optional<SaveSlotHeader> ReadSlotHeader(int) override { return std::nullopt; }
};

}  // namespace

// Splits at the last closing bracket, so "(A==1)Look" gives the condition "(A==1)" and the label
// "Look". A label that itself contains a closing bracket loses everything up to it to the
// condition. Without a bracket the condition is empty and the entry is shown unconditionally.
SplitChoiceText SplitChoiceCondition(const CString& strRaw) {
    const int close = strRaw.ReverseFind(')');
    if (close < 0) return SplitChoiceText{CString(), strRaw};
    return SplitChoiceText{strRaw.Left(close + 1), strRaw.Mid(close + 1)};
}

ChoiceEntry MakeChoiceEntry(const CString& strRaw, ISaveSlotHeaders& slots) {
    SplitChoiceText split = SplitChoiceCondition(strRaw);
    ChoiceEntry entry;
    entry.strCondition = std::move(split.strCondition);
    entry.strText = ExpandSaveSlotTags(split.strLabel, slots);
    return entry;
}

std::vector<VisibleChoice> VisibleChoices(const ChoiceList& list, const ChoiceEvalFn& evalValue) {
    std::vector<VisibleChoice> out;
    for (int n = 1; n <= list.GetCount(); ++n) {
        const ChoiceEntry& entry = *list.Item(n);
        // Only a value of exactly 1 shows the entry; 2 hides it just as 0 does.
        if (!entry.strCondition.IsEmpty() && evalValue(entry.strCondition.c_str()) != 1) continue;
        // n is the place in the full list, not among the visible ones: with the second of three
        // hidden, the numbers are 1 and 3. The stored pointer refers into the list, which must
        // outlive the result and keep its entries in place.
        out.push_back(VisibleChoice{n, entry.strText, &entry});
    }
    return out;
}

ChoiceScan ScanChoice(const std::vector<CScriptLine>& lines, int nChoiceLine, const ChoiceScanSources& sources) {
    ChoiceScan scan;
    if (nChoiceLine < 0 || static_cast<size_t>(nChoiceLine) >= lines.size()) return scan;
    NoSlotHeaders none;
    ISaveSlotHeaders& slots = sources.pSlots ? *sources.pSlots : none;
    scan.list = ItemsOfLine(lines[static_cast<size_t>(nChoiceLine)], slots);
    for (size_t i = static_cast<size_t>(nChoiceLine) + 1; i < lines.size(); ++i) {
        // Asked before each line, so a long script can be left early; the list built so far is
        // still returned.
        if (sources.isStopping && sources.isStopping()) {
            scan.result = ChoiceScan::stopped;
            return scan;
        }
        const CScriptLine& line = lines[i];
        if (line.m_nOpcode == OP_ADV_SELECT) {
            scan.result = ChoiceScan::found;
            scan.nEndLine = static_cast<int>(i);
            return scan;
        }
        if (!IsChoiceOpcode(line.m_nOpcode)) continue;
        // The line's first expression gives the number of the parent entry. Without an evaluator
        // it counts as 0, so no sub-lists are attached.
        const int n = sources.evalValue ? sources.evalValue(line.m_astrExpr[0].c_str()) : 0;
        if (n < 1 || n > scan.list.GetCount()) continue;
        // A later line for the same entry replaces the earlier sub-list. ItemsOfLine never fills
        // pSub, so the nesting stops at one level.
        scan.list.aEntries[static_cast<size_t>(n - 1)].pSub = std::make_unique<ChoiceList>(ItemsOfLine(line, slots));
    }
    scan.result = ChoiceScan::missingEnd;
    return scan;
}

int GetVerbIndex(const CString& strText) {
    // The literals are Shift-JIS bytes compared whole. Some are split, as in "\x98" "b", because
    // the hex escape would otherwise take in the following b as another digit.
    static const struct {
        const char* pszText;
        int nVerb;
    } kVerbs[] = {
        {"\x8c\xa9\x82\xe9", 0},                          // 見る
        {"\x82\xdd\x82\xe9", 0},                          // みる
        {"\x98" "b\x82\xb7", 1},                          // 話す
        {"\x82\xcd\x82\xc8\x82\xb7", 1},                  // はなす
        {"\x88\xda\x93\xae", 2},                          // 移動
        {"\x82\xa2\x82\xc7\x82\xa4", 2},                  // いどう
        {"\x89\x9f\x82\xb7", 3},                          // 押す
        {"\x82\xa8\x82\xb7", 3},                          // おす
        {"\x92\xcd\x82\xde", 4},                          // 掴む
        {"\x82\xc2\x82\xa9\x82\xde", 4},                  // つかむ
        {"\x8aJ\x82\xaf\x82\xe9", 5},                     // 開ける
        {"\x82\xa0\x82\xaf\x82\xe9", 5},                  // あける
        {"\x89\xa3\x82\xe9", 6},                          // 殴る
        {"\x82\xc8\x82\xae\x82\xe9", 6},                  // なぐる
        {"\x83L\x83X", 7},                                // キス
        {"\x83L\x83X\x82\xb7\x82\xe9", 7},                // キスする
        {"\x94\xad\x8e\xcb", 8},                          // 発射
        {"\x8c\x82\x82\xc2", 8},                          // 撃つ
        {"\xe4r\x82\xdf\x82\xe9", 9},                     // 舐める
        {"\x82\xc8\x82\xdf\x82\xe9", 9},                  // なめる
        {"\x9d\x86\x82\xde", 10},                         // 揉む
        {"\x82\xe0\x82\xde", 10},                         // もむ
        {"\x83}\x83" "b\x83v\x82\xd6", 20},               // マップへ
    };
    for (const auto& verb : kVerbs)
        if (strText == verb.pszText) return verb.nVerb;
    return -1;
}

// Conditions are joined to their labels again, with the save slot tags already expanded. Two
// entries, the first with three sub-items, are written as 2, first text, 3, three sub texts,
// second text, 0. A missing sub-list and an empty one both give 0.
void WriteChoiceList(CArchive& ar, const ChoiceList& list) {
    ar << static_cast<INT32>(list.GetCount());
    for (const ChoiceEntry& entry : list.aEntries) {
        ar << (entry.strCondition + entry.strText);
        const INT32 nSub = entry.pSub ? entry.pSub->GetCount() : 0;
        ar << nSub;
        if (entry.pSub)
            for (const ChoiceEntry& sub : entry.pSub->aEntries) ar << (sub.strCondition + sub.strText);
    }
}
