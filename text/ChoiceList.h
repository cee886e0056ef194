#pragma once
// The items of a choice menu: the top-level list from the choice command's strings, sub-lists
// from the choice lines after it, conditions that hide items, and the hit rectangles of what
// was drawn.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/CString.h"

class CArchive;
class CScriptLine;
class ISaveSlotHeaders;

struct ChoiceList;

struct ChoiceEntry {
    // The "(" expression ")" before the label, taken off the text as written; empty when the
    // item is always shown.
    CString strCondition;
    // The label with its slot captions expanded.
    CString strText;
    std::unique_ptr<ChoiceList> pSub;  // sub-list entries never have one
};

struct ChoiceList {
    std::vector<ChoiceEntry> aEntries;
    int GetCount() const { return static_cast<int>(aEntries.size()); }
    // Item n, counted from 1; null outside the list.
    const ChoiceEntry* Item(int n) const {
        return n >= 1 && n <= GetCount() ? &aEntries[static_cast<size_t>(n - 1)] : nullptr;
    }
};

// One drawn item, in drawing order.
struct ChoiceHitRect {
    RECT rc;        // screen coordinates
    int nLevel = 0; // 0 top-level item, 1 sub-list item
    int nItem = 0;  // the item's own number in its list, from 1, hidden items counted
};

// An item text split into its condition (through the last ")") and its label; a text without
// ")" is all label.
struct SplitChoiceText {
    CString strCondition;
    CString strLabel;
};
SplitChoiceText SplitChoiceCondition(const CString& strRaw);
// An item from the text as written: the condition is split off before the slot tags are
// expanded, so a caption holding ")" (the weekday of a date) never reads as a condition.
ChoiceEntry MakeChoiceEntry(const CString& strRaw, ISaveSlotHeaders& slots);

using ChoiceEvalFn = std::function<int(const char* pszExpr)>;

// The items to show, in order: those without a condition or whose condition is exactly 1.
struct VisibleChoice {
    int nItem = 0;  // own number, from 1
    CString strLabel;
    const ChoiceEntry* pEntry = nullptr;
};
std::vector<VisibleChoice> VisibleChoices(const ChoiceList& list, const ChoiceEvalFn& evalValue);

// The choice command's scan. The top-level items are the strings of the command line; each
// following choice line (opcodes 29, 61, 66) gives the sub-list of the item its first expression
// names (a later line for the same item replaces an earlier one; a number outside the list is
// passed over like a line of another opcode); the end-of-choice line (opcode 1) ends the scan.
struct ChoiceScan {
    enum Result { found, missingEnd, stopped };
    Result result = missingEnd;
    ChoiceList list;
    int nEndLine = -1;  // the end-of-choice line when found
};
struct ChoiceScanSources {
    ChoiceEvalFn evalValue;
    ISaveSlotHeaders* pSlots = nullptr;
    // Checked before each line: true once the engine shuts down (an expression's error box may
    // have let the close through).
    std::function<bool()> isStopping;
};
ChoiceScan ScanChoice(const std::vector<CScriptLine>& lines, int nChoiceLine, const ChoiceScanSources& sources);

// The verb number of a command-panel label: 0 to 10 and 20 for the known verbs, else -1.
int GetVerbIndex(const CString& strText);

// The choice list as an archive: a 32-bit count, then per item its text (condition and label),
// the 32-bit count of its sub-items and their texts.
void WriteChoiceList(CArchive& ar, const ChoiceList& list);
