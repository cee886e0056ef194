// Choice items: the scan of the choice lines, conditions and hidden items, slot captions, the
// per-style geometry, keys and the list writer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "TextTestSupport.h"
#include "platform/core/Archive.h"
#include "script/AcdText.h"
#include "text/ChoiceLayout.h"
#include "text/ChoiceList.h"
#include "text/SaveSlotCaptions.h"

namespace {

using tessel::test::Sjis;
using tessel::test::Utf8;

std::vector<CScriptLine> Lines(std::string_view text) {
    std::vector<CScriptLine> lines;
    AcdTextError error;
    EXPECT_TRUE(AssembleAcdText(text, lines, error)) << error.nLine << ": " << error.strMessage;
    return lines;
}

// Expressions are numbers; "(V)" and friends evaluate the number between the brackets.
int Eval(const char* e) {
    std::string s(e);
    // One leading bracket is dropped and strtol reads up to the first non-digit: "(2)" gives 2,
    // while "a)b(1)" starts with a letter and gives 0.
    if (!s.empty() && s.front() == '(') s = s.substr(1);
    return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

// Serves save headers from memory: a test fills headers by slot number, and a slot without an
// entry reads as nullopt, which the captions show as "no data".
class FakeSlots : public ISaveSlotHeaders {
public:
    std::optional<SaveSlotHeader> ReadSlotHeader(int n) override {
        asked.push_back(n);
        auto it = headers.find(n);
        if (it == headers.end()) return std::nullopt;
        return it->second;
    }
    std::map<int, SaveSlotHeader> headers;
    std::vector<int> asked;
};

// Captions are formatted in local time: the tests fix it to UTC.
void UseUtc() {
    setenv("TZ", "UTC", 1);
    tzset();
}

// A save made on a Sunday: its date holds "(日)".
SaveSlotHeader SundaySave(std::string_view title, std::time_t tLastWrite) {
    SaveSlotHeader header;
    header.bValidFormat = TRUE;
    header.strTitle = Sjis(title);
    header.strDate = Sjis("2003/8/10 (日)  9:05");
    header.tLastWrite = tLastWrite;
    return header;
}

std::vector<std::string> Labels(const ChoiceList& list) {
    std::vector<std::string> out;
    for (const ChoiceEntry& e : list.aEntries) out.push_back(Utf8((e.strCondition + e.strText).str()));
    return out;
}

TEST(ChoiceScan, SubListsComeFromTheChoiceLinesUpToTheEndLine) {
    const auto lines = Lines(
        "label \"x\"\n"
        "select \"a\" \"b\" \"c\"\n"
        "select 2 \"b1\" \"b2\"\n"
        "let \"X\" 1\n"
        "novel_select 2 \"b3\"\n"       // replaces the first sub-list of b
        "cmd_select 0 \"zero\"\n"       // outside 1..3: passed over
        "select 4 \"four\"\n"
        "select -1 \"minus\"\n"
        "cmd_select 3 \"c1\"\n"
        "adv_select\n"
        "mes \"after\"\n");
    FakeSlots slots;
    // The scan starts at index 1, the line with the main items; a numbered line then gives the
    // sub-list of that item. Lines of other commands, such as let, are passed over until
    // adv_select at index 9.
    const ChoiceScan scan = ScanChoice(lines, 1, ChoiceScanSources{Eval, &slots, nullptr});
    ASSERT_EQ(scan.result, ChoiceScan::found);
    EXPECT_EQ(scan.nEndLine, 9);
    EXPECT_EQ(Labels(scan.list), (std::vector<std::string>{"a", "b", "c"}));
    // Item counts from 1 and gives nullptr outside the list, here for 0 and 4; an item that no
    // numbered line names has a null pSub.
    EXPECT_EQ(scan.list.Item(1)->pSub, nullptr);
    ASSERT_NE(scan.list.Item(2)->pSub, nullptr);
    EXPECT_EQ(Labels(*scan.list.Item(2)->pSub), (std::vector<std::string>{"b3"}));
    EXPECT_EQ(Labels(*scan.list.Item(3)->pSub), (std::vector<std::string>{"c1"}));
    EXPECT_EQ(scan.list.Item(4), nullptr);
    EXPECT_EQ(scan.list.Item(0), nullptr);
}

TEST(ChoiceScan, AMissingEndLineOrAShutdownEndsTheScan) {
    const auto lines = Lines("select \"a\"\nselect 1 \"a1\"\nmes \"no end\"\n");
    ChoiceScan scan = ScanChoice(lines, 0, ChoiceScanSources{Eval, nullptr, nullptr});
    EXPECT_EQ(scan.result, ChoiceScan::missingEnd);
    EXPECT_EQ(scan.nEndLine, -1);
    int checks = 0;
    // The third source is polled during the scan. It returns false on the first call and true on
    // the second, so the scan stops after exactly two checks.
    scan = ScanChoice(lines, 0, ChoiceScanSources{Eval, nullptr, [&] { return ++checks > 1; }});
    EXPECT_EQ(scan.result, ChoiceScan::stopped);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(ScanChoice(lines, 7, ChoiceScanSources{Eval, nullptr, nullptr}).result, ChoiceScan::missingEnd);
}

TEST(ChoiceConditions, HiddenItemsKeepTheirNumbers) {
    const auto lines = Lines("select \"one\" \"(0)two\" \"(1)three\" \"(2)four\" \"a)b(1)five\"\nadv_select\n");
    const ChoiceScan scan = ScanChoice(lines, 0, ChoiceScanSources{Eval, nullptr, nullptr});
    std::vector<std::string> condEvaluated;
    // Only a condition worth exactly 1 shows its item: 0 and 2 hide theirs, and "a)b(1)" evaluates
    // to 0. The item "one" has no condition, so the callback is not called for it.
    const auto visible = VisibleChoices(scan.list, [&](const char* e) {
        condEvaluated.emplace_back(e);
        return Eval(e);
    });
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(visible[0].nItem, 1);
    EXPECT_EQ(visible[0].strLabel, "one");
    EXPECT_EQ(visible[1].nItem, 3);
    EXPECT_EQ(visible[1].strLabel, "three");
    // The condition runs to the last ")".
    EXPECT_EQ(condEvaluated, (std::vector<std::string>{"(0)", "(1)", "(2)", "a)b(1)"}));
}

TEST(SaveSlotCaptions, SlotTagsShowTheSlotsCaptions) {
    UseUtc();
    FakeSlots slots;
    const SaveSlotHeader good = SundaySave("一日目", 1060506300);  // 2003-08-10 09:05 UTC
    slots.headers[3] = good;
    slots.headers[12] = good;
    slots.headers[4] = SaveSlotHeader{};  // not "SAV"
    const std::string caption = "03/08/10  09:05　一日目2003/8/10 (日)  9:05";
    // "\d12" is slot 12, but "\d45" is slot 4 followed by a typed 5, and "\d05" is slot 0 followed
    // by 5. The second Shift-JIS byte of "表" is 0x5C, the backslash code, so "表d3" must not be
    // taken for a tag.
    const struct {
        std::string text;
        std::string expanded;
    } cases[] = {
        {"plain", "plain"},
        {"\\d3", caption},
        {"[\\d2]", "[no data]"},
        {"\\d4", "不正なファイル形式"},
        {"\\d12", caption},
        {"\\d45", "不正なファイル形式5"},
        {"\\d32", caption + "2"},
        {"\\d05", "no data5"},
        {"\\dx\\d", "\\dx\\d"},
        {"表d3", "表d3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8(ExpandSaveSlotTags(Sjis(c.text), slots).str()), c.expanded) << c.text;
}

// A caption holds "(日)": the condition is taken off the text as written, before the tags are
// expanded, so the item of an existing save stays visible with its whole caption.
TEST(SaveSlotCaptions, ACaptionWithBracketsIsNoCondition) {
    UseUtc();
    FakeSlots slots;
    slots.headers[1] = SundaySave("", 0);
    const auto lines = Lines("select \"\\d1\" \"(1)\\d1\"\nadv_select\n");
    const ChoiceScan scan = ScanChoice(lines, 0, ChoiceScanSources{Eval, &slots, nullptr});
    const auto visible = VisibleChoices(scan.list, Eval);
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(Utf8(visible[0].strLabel.str()), "70/01/01  00:00　2003/8/10 (日)  9:05");
    EXPECT_EQ(visible[1].strLabel, visible[0].strLabel);
}

TEST(ChoiceLayout, ButtonsTextLinesAndTheCommandPanel) {
    // Style 29: four items 420 / 5 apart, a sub-list of three 520 / 4 apart.
    const SIZE sgsen{200, 60};
    std::vector<LONG> tops;
    // The spacing is also the first top: 420 / 5 = 84 puts item j at 84 * (j + 1), and three
    // sub-items use 520 / 4 = 130.
    for (int j = 0; j < 4; ++j) tops.push_back(ButtonChoiceRect(j, 4, sgsen, FALSE).top);
    EXPECT_EQ(tops, (std::vector<LONG>{84, 168, 252, 336}));
    tops.clear();
    for (int j = 0; j < 3; ++j) tops.push_back(ButtonChoiceRect(j, 3, sgsen, TRUE).top);
    EXPECT_EQ(tops, (std::vector<LONG>{130, 260, 390}));
    // A button is as wide as sgsen and half as high (60 / 2 = 30), centred on a width of 640: (640
    // - 200) / 2 = 220.
    EXPECT_EQ(ButtonChoiceRect(0, 4, sgsen, FALSE), (RECT{220, 84, 420, 114}));
    // The shadow lies one pixel right of and below the centred label: 220 + (200 - 100) / 2 + 1 =
    // 271 and 84 + (30 - 20) / 2 + 1 = 90.
    const POINT shadow = ButtonChoiceShadowPos(RECT{220, 84, 420, 114}, sgsen, SIZE{100, 20});
    EXPECT_EQ(shadow, (POINT{271, 90}));

    // Style 61: rows 20, the typewriter on line 5.
    EXPECT_EQ(TextChoiceRect(0, 5, 20, SIZE{100, 27}), (RECT{270, 152, 370, 179}));
    EXPECT_EQ(TextChoiceRect(1, 5, 0, SIZE{100, 27}).top, 7 * 440 + 20);

    // Style 66: "ssen" of 9 cells of 20 and 14 rows of 30.
    const SIZE ssen{180, 420};
    const struct {
        int width;
        int cells;
    } widths[] = {{59, 3}, {60, 4}, {159, 8}, {160, 9}, {1000, 9}};
    // The cell count is width / 20 + 1, at most the 9 cells of ssen: 59 gives 3, 60 gives 4, 1000
    // gives 9. Each count from 3 up has two rows, normal then hover, so 9 cells use rows 12 and
    // 13, the last of the 14.
    for (const auto& w : widths) {
        const ChoiceButtonRects r = GetChoiceButtonRects(ssen, w.width);
        const int row = 2 * (w.cells - 3);
        EXPECT_EQ(r.rcNormal, (RECT{0, row * 30, w.cells * 20, (row + 1) * 30})) << w.width;
        EXPECT_EQ(r.rcHover, (RECT{0, (row + 1) * 30, w.cells * 20, (row + 2) * 30})) << w.width;
        EXPECT_EQ(r.nWidth, w.cells * 20);
    }
    EXPECT_EQ(CommandRowHeight(ssen), 30);
    // The surface starts at row 2 * 30 = 60; the label sits 5 right and 4 down inside it, and the
    // hit area is the surface moved by 10 and 70.
    const CommandChoicePlace top = CommandChoiceAt(0, 60, 2, 30);
    EXPECT_EQ(top.rcSurface, (RECT{0, 60, 60, 90}));
    EXPECT_EQ(top.ptLabel, (POINT{5, 64}));
    EXPECT_EQ(top.rcHit, (RECT{10, 130, 70, 160}));
    // Sub-item 0 of item V = 3 in the second column.
    const CommandChoicePlace sub = CommandChoiceAt(60, 80, 3 - 1 + 0, 30);
    EXPECT_EQ(sub.rcHit, (RECT{70, 130, 150, 160}));
    // A tiny "ssen" gives no cells but no division by zero either.
    EXPECT_EQ(GetChoiceButtonRects(SIZE{5, 5}, 10).nWidth, 0);
}

TEST(ChoiceKeys, UpAndDownStopAtTheEnds) {
    // -1 is no selection: up enters at the last item and down at the first. At an end the
    // selection stays instead of wrapping, and an empty list keeps -1.
    EXPECT_EQ(MoveChoiceKeySelection(-1, 3, FALSE), 3);
    EXPECT_EQ(MoveChoiceKeySelection(-1, 3, TRUE), 1);
    EXPECT_EQ(MoveChoiceKeySelection(3, 3, TRUE), 3);
    EXPECT_EQ(MoveChoiceKeySelection(1, 3, FALSE), 1);
    EXPECT_EQ(MoveChoiceKeySelection(2, 3, TRUE), 3);
    EXPECT_EQ(MoveChoiceKeySelection(-1, 0, TRUE), -1);
    const std::vector<ChoiceHitRect> rects = {{RECT{0, 0, 10, 10}, 0, 1}, {RECT{5, 5, 20, 20}, 1, 3}};
    // The point (6, 6) lies in both rectangles and the first in the list wins. Right and bottom
    // edges are outside, so (20, 20) hits nothing.
    EXPECT_EQ(FindChoiceHit(rects, POINT{6, 6})->nItem, 1);
    EXPECT_EQ(FindChoiceHit(rects, POINT{15, 15})->nItem, 3);
    EXPECT_EQ(FindChoiceHit(rects, POINT{20, 20}), nullptr);
}

TEST(ChoiceVerbs, KnownVerbsAndOthers) {
    const struct {
        const char* text;
        int verb;
    } cases[] = {{"見る", 0}, {"みる", 0}, {"話す", 1}, {"いどう", 2}, {"押す", 3}, {"つかむ", 4}, {"開ける", 5},
                 {"なぐる", 6}, {"キス", 7}, {"キスする", 7}, {"撃つ", 8}, {"舐める", 9}, {"もむ", 10},
                 {"マップへ", 20}, {"見るx", -1}, {"", -1}};
    // The whole label must match, so "見るx" gives -1.
    for (const auto& c : cases) EXPECT_EQ(GetVerbIndex(Sjis(c.text)), c.verb) << c.text;
}

TEST(ChoiceWriter, CountsTextsAndSubLists) {
    const auto lines = Lines("select \"a\" \"(1)b\"\nselect 2 \"x\" \"y\"\nadv_select\n");
    const ChoiceScan scan = ScanChoice(lines, 0, ChoiceScanSources{Eval, nullptr, nullptr});
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        WriteChoiceList(ar, scan.list);
        ar.Close();
    }
    // Each main item is its length-prefixed text, condition included, then the 4-byte
    // little-endian count of its sub-items: 0 after "a", 2 after "(1)b". The sub-items x and y
    // follow as texts alone, with no count of their own.
    const std::vector<BYTE> expect = {2, 0, 0, 0, 1, 'a', 0, 0, 0, 0, 4, '(', '1', ')', 'b', 2, 0, 0, 0, 1, 'x', 1, 'y'};
    EXPECT_EQ(file.Detach(), expect);
}

}  // namespace
