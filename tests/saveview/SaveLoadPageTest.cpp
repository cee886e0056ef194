// The save and load page: its captions and completion rate, drawn only inside their rectangles,
// laid over the save and load screens, and drawn again only when what it shows changed.
#include "tests/saveview/SaveViewFixture.h"

#include "display/Surfaces.h"
#include "display/view/Display.h"
#include "platform/core/FileTime.h"
#include "save/CompletionRate.h"
#include "save/SaveLoadPage.h"
#include "save/SaveMessages.h"
#include "save/SlotFile.h"
#include "save/SlotHeaderReader.h"
#include "save/SlotMessages.h"
#include "save/SystemSaveFile.h"
#include "tests/saveview/UnreadableFiles.h"
#include "text/SaveSlotCaptions.h"

namespace tessel::test {
namespace {

bool InRect(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

class SavePageTest : public SaveViewTest {
protected:
    // A slot file of the given header over a small valid stream.
    void WriteSlot(int n, const CString& title, const CString& date) {
        const std::vector<BYTE> file = *PackSlotFile(SlotSaveHeader{title, date}, std::vector<BYTE>(100, 1));
        dir.write("save/" + std::to_string(n) + ".sav", std::vector<unsigned char>(file.begin(), file.end()));
    }
    void WriteSystemSave(const std::vector<CString>& seen) {
        const std::vector<BYTE> record = *BuildSystemSave(seen, 0);
        dir.write("save/0.sav", std::vector<unsigned char>(record.begin(), record.end()));
    }
    // The page as the library draws these texts, for comparison.
    SurfacePtr Expected(const SavePageText& text) {
        SurfacePtr s;
        EXPECT_EQ(CreateOffscreenSurface(&s, 640, 480), DD_OK);
        DrawSavePageText(s, text);
        return s;
    }
    static bool SamePixels(const SurfacePtr& a, const SurfacePtr& b) {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (PixelAt(a, x, y) != PixelAt(b, x, y)) return false;
        return true;
    }
    static SavePageText PageText(int nPage, std::array<CString, 4> captions, const char* rate) {
        SavePageText t;
        t.nFirstSlot = nPage * 4 + 1;
        t.captions = std::move(captions);
        t.strRate = CString(rate) + "\x81\x93";
        return t;
    }
};

// Black text on white, only inside the four caption rectangles and the rate's.
TEST_F(SavePageTest, TextOnlyInsideItsFiveRectangles) {
    Start();
    const SurfacePtr page = Expected(PageText(0, {"A\r\nB", "no data", "title\r\n2003/8/10 (\x93\xfa)  9:05", "x"}, "100"));
    const RECT rects[] = {SlotCaptionRect(1), SlotCaptionRect(2), SlotCaptionRect(3), SlotCaptionRect(4), kRateRect};
    EXPECT_EQ(SlotCaptionRect(6).top, 175);
    EXPECT_EQ(SlotCaptionRect(4).top, 315);
    EXPECT_EQ(SlotCaptionRect(9).bottom, 155);
    int inked[5] = {};
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const COLORREF c = PixelAt(page, x, y);
            if (c == RGB(255, 255, 255)) continue;
            int in = -1;
            for (int k = 0; k < 5; ++k)
                if (InRect(rects[k], x, y)) in = k;
            ASSERT_GE(in, 0) << x << "," << y;
            ++inked[in];
        }
    for (int k = 0; k < 5; ++k) EXPECT_GT(inked[k], 20) << k;
    // Two lines: the date's line starts below the title's.
    bool secondLine = false;
    for (int x = 170; x < 640 && !secondLine; ++x)
        for (int y = 105 + 27; y < 155; ++y) secondLine = secondLine || PixelAt(page, x, y) != RGB(255, 255, 255);
    EXPECT_TRUE(secondLine);
}

TEST_F(SavePageTest, CaptionsOfThePagesSlots) {
    WriteSlot(6, "A", "B");
    WriteSlot(1, "first", "d1");
    dir.write("save/7.sav", "SAV\n\xff\xff\xff\xff\xff\xff\xff\xff");  // a title longer than the file
    Start();
    DrawSaveLoadPage(*v, 1);
    EXPECT_TRUE(SamePixels(g_pSavePageSurface,
                           Expected(PageText(1, {kMsgPageNoData, "A\r\nB", kMsgBadSaveFormat, kMsgPageNoData}, "  0"))));
    DrawSaveLoadPage(*v, 0);
    EXPECT_TRUE(SamePixels(g_pSavePageSurface,
                           Expected(PageText(0, {"first\r\nd1", kMsgPageNoData, kMsgPageNoData, kMsgPageNoData}, "  0"))));
    // A page outside the table addresses no slot: the rate alone.
    SavePageText rateOnly;
    rateOnly.strRate = FormatCompletionRate(0);
    for (int page : {-1, 3, 8}) {
        DrawSaveLoadPage(*v, page);
        EXPECT_TRUE(SamePixels(g_pSavePageSurface, Expected(rateOnly))) << page;
    }
    EXPECT_TRUE(Boxes().empty());
}

struct RateCase {
    const char* name;
    std::vector<CString> seen;
    std::string pnl;  // "-" for no file
    int rate;
};

TEST_F(SavePageTest, CompletionRateFromTheSystemFileAndThePictureList) {
    Start();
    std::string three;
    for (int i = 0; i < 300; ++i) three += CString::Formatted("pic%03d\n", i).str();
    std::vector<CString> all;
    for (int i = 0; i < 300; ++i) all.push_back(CString::Formatted("pic%03d", i));
    const std::vector<CString> half(all.begin(), all.begin() + 150), most(all.begin(), all.begin() + 299);
    const RateCase cases[] = {
        {"1 of 300", {"pic007"}, three, 1},
        {"299 of 300", most, three, 99},
        {"300 of 300", all, three, 100},
        {"150 of 300", half, three, 50},
        {"an empty list", {}, three, 0},
        {"no pnl", all, "-", 0},
        {"an empty pnl", all, "", 0},
        {"letter case aside", {"bg01"}, "BG01\nbg02\n", 50},
    };
    for (const RateCase& c : cases) {
        WriteSystemSave(c.seen);
        if (c.pnl == "-")
            std::filesystem::remove(dir.path() / "data" / "pnl");
        else
            dir.write("data/pnl", c.pnl);
        EXPECT_EQ(DrawSaveLoadPage(*v, 0), c.rate) << c.name;
    }
    std::filesystem::remove(dir.path() / "save" / "0.sav");
    EXPECT_EQ(DrawSaveLoadPage(*v, 0), 0);
    EXPECT_TRUE(Boxes().empty());
}

// Only the display scene's save and load screens get the page, over everything, from the fourth
// character of the background's name.
TEST_F(SavePageTest, LaidOverTheSaveAndLoadScreens) {
    WriteSlot(5, "A", "B");
    Start();
    Exec("bg \"ssv2\"\nmove_clear");
    PresentScreen(*v);
    EXPECT_TRUE(SamePixels(g_pSavePageSurface, Expected(PageText(1, {"A\r\nB", kMsgPageNoData, kMsgPageNoData, kMsgPageNoData}, "  0"))));
    auto inked = [&](const RECT& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Screen(x, y) != Stored(kSaveScreen);
        return n;
    };
    EXPECT_GT(inked(SlotCaptionRect(5)), 20);
    EXPECT_GT(inked(kRateRect), 20);
    EXPECT_EQ(inked(RECT{0, 0, 170, 480}), 0);
    EXPECT_EQ(inked(RECT{170, 0, 640, 105}), 0);
    // The same name in capital letters is no save screen.
    Exec("bg \"SSV1\"\nmove_clear");
    PresentScreen(*v);
    EXPECT_EQ(inked(RECT{0, 0, 640, 480}), 0);
}

// The page is not drawn again while nothing it shows changed: neither its slot files, "0.sav",
// "pnl", the page number nor the surface. A copy with the same size and times is still a change.
TEST_F(SavePageTest, DrawnAgainOnlyWhenWhatItShowsChanged) {
    WriteSlot(1, "AAAA", "same");
    WriteSlot(2, "BBBB", "same");
    Start();
    const FILETIME stamp = FileTimeFromUInt64(127049799001234567ull);
    ASSERT_TRUE(SetFileTime(Slot(1).c_str(), &stamp));
    ASSERT_TRUE(SetFileTime(Slot(2).c_str(), &stamp));
    ASSERT_EQ(Bytes(Slot(1)).size(), Bytes(Slot(2)).size());
    DrawSaveLoadPage(*v, 0);
    FillSurface(g_pSavePageSurface, RGB(255, 0, 0));
    DrawSaveLoadPage(*v, 0);
    EXPECT_EQ(PixelAt(g_pSavePageSurface, 5, 5), Stored(RGB(255, 0, 0)));  // kept

    // Slot 2's bytes and times replace slot 1's as save_copy gives them (without the system
    // file's rewrite that follows a copy).
    std::filesystem::copy_file(Slot(2), Slot(1) + ".new");
    std::filesystem::rename(Slot(1) + ".new", Slot(1));
    ASSERT_TRUE(SetFileTime(Slot(1).c_str(), &stamp));
    FILETIME copied{};
    ASSERT_TRUE(GetFileTime(Slot(1).c_str(), &copied));
    ASSERT_EQ(FileTimeToUInt64(copied), FileTimeToUInt64(stamp));
    DrawSaveLoadPage(*v, 0);
    EXPECT_TRUE(SamePixels(g_pSavePageSurface,
                           Expected(PageText(0, {"BBBB\r\nsame", "BBBB\r\nsame", kMsgPageNoData, kMsgPageNoData}, "  0"))));
    // Another page, and a new surface, are drawn.
    FillSurface(g_pSavePageSurface, RGB(255, 0, 0));
    DrawSaveLoadPage(*v, 1);
    EXPECT_EQ(PixelAt(g_pSavePageSurface, 5, 5), Stored(RGB(255, 255, 255)));
    g_pSavePageSurface.reset();
    DrawSaveLoadPage(*v, 1);
    ASSERT_TRUE(g_pSavePageSurface);
    EXPECT_EQ(PixelAt(g_pSavePageSurface, 5, 5), Stored(RGB(255, 255, 255)));
}

// A broken "0.sav", or one that cannot be read, is reported once however often the save screen is
// presented, and once more when it changes.
TEST_F(SavePageTest, BrokenOrUnreadableSystemFileReportedOnce) {
    Start();
    Exec("bg \"sld1\"\nmove_clear");
    dir.write("save/0.sav", std::string(300, 'z'));
    dir.write("data/pnl", "bg480\n");
    platform->headless->Boxes.clear();
    for (int i = 0; i < 5; ++i) PresentScreen(*v);
    EXPECT_EQ(Boxes(), std::vector<CString>{kMsgUncompressFailed});
    dir.write("save/0.sav", std::string(301, 'z'));
    for (int i = 0; i < 5; ++i) PresentScreen(*v);
    EXPECT_EQ(Boxes().size(), 2u);
    std::filesystem::remove(SaveFile("0.sav"));
    kUnreadableKinds[0].make(SaveFile("0.sav"));
    for (int i = 0; i < 5; ++i) PresentScreen(*v);
    EXPECT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes().back(), ReadFailedBox(SaveFile("0.sav"), kUnreadableKinds[0].cause));
}

// A slot that is there but cannot be read shows so on its page and in the choice captions as soon
// as it stands there, without a box.
TEST_F(SavePageTest, UnreadableSlotsShowAsUnreadable) {
    WriteSlot(6, "A", "B");
    Start();
    DrawSaveLoadPage(*v, 0);
    int slot = 1;
    for (const UnreadableKind& kind : kUnreadableKinds) kind.make(Slot(slot++));
    const CString u = kMsgPageUnreadable;
    DrawSaveLoadPage(*v, 0);
    EXPECT_TRUE(SamePixels(g_pSavePageSurface, Expected(PageText(0, {u, u, u, u}, "  0"))));
    DrawSaveLoadPage(*v, 1);
    EXPECT_TRUE(SamePixels(g_pSavePageSurface, Expected(PageText(1, {u, "A\r\nB", kMsgPageNoData, kMsgPageNoData}, "  0"))));
    ISaveSlotHeaders& headers = SaveSlotHeaders(*v);
    for (int n = 1; n < slot; ++n) EXPECT_EQ(ExpandSaveSlotTags(CString::Formatted("\\d%d", n), headers), u) << n;
    EXPECT_TRUE(Boxes().empty());
}

// The captions of choice items read the slot headers through the save folder's reader.
TEST_F(SavePageTest, SlotHeadersForTheChoiceCaptions) {
    WriteSlot(3, "T", "D");
    dir.write("save/4.sav", "nothing\n");
    Start();
    ISaveSlotHeaders& headers = SaveSlotHeaders(*v);
    const std::optional<SaveSlotHeader> h = headers.ReadSlotHeader(3);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->bValidFormat);
    EXPECT_EQ(h->strTitle, "T");
    EXPECT_EQ(h->strDate, "D");
    FILETIME written{};
    ASSERT_TRUE(GetFileTime(Slot(3).c_str(), &written));
    EXPECT_EQ(h->tLastWrite, TimespecFromFileTime(written).tv_sec);
    EXPECT_FALSE(headers.ReadSlotHeader(4)->bValidFormat);
    EXPECT_FALSE(headers.ReadSlotHeader(5));
    EXPECT_EQ(ExpandSaveSlotTags("\\d5", headers), kMsgPageNoData);
    EXPECT_EQ(ExpandSaveSlotTags("\\d4", headers), kMsgBadSaveFormat);
}

}  // namespace
}  // namespace tessel::test
