// The sample game played through as a player plays it, headless on the virtual clock: the whole
// tour from its first scene, twice (the second time with the saves of the first in their slots),
// a fixed answer to every wait (a click for a message, the first item of a choice, the closing
// choice's "again" and then the town, the town walked by keys and by the arrow pad), and the
// screen compared at the places where a stale or misdrawn picture would show.
// TESSEL_TOUR_FRAMES=<folder> writes the compared frames there as PPM files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "display/GpsSurface.h"
#include "display/Surfaces.h"
#include "display/view/Display.h"
#include "display/view/MessageWindow.h"
#include "script/AcdText.h"
#include "script/Script.h"
#include "tests/host/HostFixture.h"
#include "text/view/Message.h"
#include "townmap/MapGeometry.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;
using Frame = std::vector<std::uint32_t>;

constexpr int kW = 640, kH = 480;
constexpr RECT kScreen{0, 0, kW, kH};
// Beside the figure in the middle of the screen.
constexpr RECT kLeftOfFigure{0, 0, 200, kH}, kRightOfFigure{440, 0, kW, kH};
// The message window with its frame.
constexpr RECT kMessageWindow{kMsgWndSampleX, kMsgWndTop, kMsgWndSampleX + 584, kH};
// The sky's clouds: the two frames of its animation draw a cloud round (120, 140) and one round
// (144, 140), each 100 by 28 pixels; a point inside the first cloud only, one inside the second only.
constexpr POINT kFirstCloudOnly{80, 140}, kSecondCloudOnly{185, 140};
constexpr std::uint32_t kCloud = 0xFAFAFF;
// The choice styles of buttons and of the command panel.
constexpr int kButtons = 29, kCommandPanel = 66;
// The middles of the arrow pad's drawn arrows.
constexpr POINT kPadUp{552, 390}, kPadRight{592, 430};

std::uint32_t Rgb(std::uint32_t px) { return px & 0xFFFFFFu; }
int Channel(std::uint32_t px, int shift) { return static_cast<int>((px >> shift) & 0xFF); }
// The largest difference of one colour channel.
int Distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d = std::max(d, std::abs(Channel(a, shift) - Channel(b, shift)));
    return d;
}

// The pixels of a 32-bit surface as the window shows them.
Frame PixelsOf(const SurfacePtr& s) {
    Frame out(static_cast<size_t>(s->Width()) * static_cast<size_t>(s->Height()));
    for (int y = 0; y < s->Height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(s->Bits() + static_cast<ptrdiff_t>(y) * s->Pitch());
        for (int x = 0; x < s->Width(); ++x)
            out[static_cast<size_t>(y) * static_cast<size_t>(s->Width()) + static_cast<size_t>(x)] = Rgb(row[x]);
    }
    return out;
}

// How many pixels of the rectangle differ by more than the tolerance between a frame and a
// reference of the screen's size.
int Differing(const Frame& frame, const Frame& reference, RECT r, int tolerance = 24) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const size_t i = static_cast<size_t>(y) * kW + static_cast<size_t>(x);
            n += Distance(frame[i], reference[i]) > tolerance ? 1 : 0;
        }
    return n;
}

class SampleTour : public ::testing::Test {
protected:
    SampleTour() : platform(dir) {}

    void SetUp() override {
        const char* binary = std::getenv("TESSEL_BINARY_DIR");
        if (!binary) GTEST_SKIP() << "TESSEL_BINARY_DIR is not set";
        const fs::path game = fs::path(binary) / "sample" / "game";
        ASSERT_TRUE(fs::exists(game / "aecfg"));
        fs::copy(game, dir.path(), fs::copy_options::recursive);
        fs::remove_all(dir.path() / "save");
        platform.onStep = [this](const std::string& step) {
            if (step == "EndMovie") ++moviesEnded;
        };
        app = StartEngineApp(dir, "test_e2e");
        ASSERT_TRUE(app);
        v = app->GetEngineView();
    }
    void TearDown() override {
        if (app) app->ExitInstance();
    }

    const Frame& Screen() const { return platform.headless->Frame(); }
    CString ScriptName() {
        const CScript* s = CurrentScript(*v);
        return s ? s->m_strName : CString();
    }
    // The text of the line the script stands on (its first string argument).
    std::string LineText() {
        const CScript* s = CurrentScript(*v);
        const int pc = v->m_script.m_nPC;
        if (!s || pc < 0 || pc >= static_cast<int>(s->m_pLines.size())) return {};
        const CScriptLine& line = s->m_pLines[static_cast<size_t>(pc)];
        return line.m_nArgCount > 0 ? std::string(line.m_astrArg[0].str()) : std::string();
    }
    static std::string Sjis(const char* utf8) {
        std::string out;
        EXPECT_TRUE(Utf8ToShiftJis(utf8, out));
        return out;
    }
    void Dump(const std::string& name, const Frame& f) {
        const char* folder = std::getenv("TESSEL_TOUR_FRAMES");
        if (!folder) return;
        std::ofstream out(fs::path(folder) / (name + ".ppm"), std::ios::binary);
        out << "P6\n" << kW << " " << kH << "\n255\n";
        for (std::uint32_t px : f) {
            const char rgb[3] = {static_cast<char>(Channel(px, 16)), static_cast<char>(Channel(px, 8)),
                                 static_cast<char>(Channel(px, 0))};
            out.write(rgb, 3);
        }
    }

    // A picture of the game's archive as the screen shows it: the top 480 rows, a strip of half
    // the height stretched (every row twice).
    static Frame Picture(const char* name) {
        const SurfacePtr s = LoadGpsSurface(name);
        EXPECT_TRUE(s) << name;
        if (!s) return Frame(static_cast<size_t>(kW) * kH);
        const Frame all = PixelsOf(s);
        const int stretch = s->Height() == kH / 2 ? 2 : 1;
        Frame out(static_cast<size_t>(kW) * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                out[static_cast<size_t>(y) * kW + static_cast<size_t>(x)] =
                    all[static_cast<size_t>(y / stretch) * static_cast<size_t>(s->Width()) + static_cast<size_t>(x)];
        return out;
    }

    // The message window as the typewriter types the text into an empty window (the text speed
    // at 0 for the retyping): what the window must show.
    void ExpectWindowText(const char* utf8) {
        const Frame typed = Screen();
        CTextPart& t = v->m_text;
        const int wait = v->m_host.m_nWaitNormal;
        v->m_host.m_nWaitNormal = 0;
        ClearWindowText(*v);
        t.m_strCurPiece = CString(Sjis(utf8).c_str());
        t.m_nTextCharIndex = 0;
        t.m_nTextLine = 0;
        t.m_nTextColumn = 0;
        t.m_bJustWrapped = FALSE;
        while (PutMessageChar(*v, 1) == 0) {
        }
        v->m_host.m_nWaitNormal = wait;
        v->m_display.m_nDirtyMode = 0;
        PresentScreen(*v);
        Dump("reference", Screen());
        EXPECT_LT(Differing(typed, Screen(), kMessageWindow), 40) << utf8;
    }

    void ClickChoice(size_t pick) {
        if (v->m_text.m_choiceRects.size() <= pick) return;
        const RECT r = v->m_text.m_choiceRects[pick].rc;
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        platform.headless->InjectMouse(WM_MOUSEMOVE, x, y);
        RunFor(5);
        platform.headless->InjectClick(x, y);
    }
    // The rectangle round every choice item on the screen (empty when none).
    RECT ChoicesBounds() const {
        RECT all{kW, kH, 0, 0};
        for (const ChoiceHitRect& c : v->m_text.m_choiceRects) {
            all.left = std::min(all.left, c.rc.left);
            all.top = std::min(all.top, c.rc.top);
            all.right = std::max(all.right, c.rc.right);
            all.bottom = std::max(all.bottom, c.rc.bottom);
        }
        return all;
    }
    // The screen left and right of the choice buttons and above them.
    std::vector<RECT> BandsBesideTheButtons() const {
        const RECT all = ChoicesBounds();
        if (all.right <= all.left) return {};
        return {RECT{0, 0, all.left, kH}, RECT{all.right, 0, kW, kH}, RECT{all.left, 0, all.right, all.top}};
    }

    bool SlotOneSaved() const { return fs::exists(dir.path() / "save" / "1.sav"); }
    // The screen beside the choices, above the message window, is the scene as it stands
    // (darkened in novel mode).
    void ExpectNothingBesideTheChoices(const char* where) {
        const Frame scene = PixelsOf(v->m_scene.m_pDisplayScene->m_pPresentSurface);
        const RECT all = ChoicesBounds();
        ASSERT_LT(all.left, all.right) << where;
        const LONG top = std::max<LONG>(all.top, 0), bottom = std::min<LONG>(all.bottom, kMsgWndTop);
        // In novel mode the page's text begins 40 pixels in from each edge: the strips at the
        // edges stay the scene.
        const bool novel = v->m_text.m_bNovelMode;
        const RECT left{0, top, novel ? 30 : std::max<LONG>(all.left, 0), bottom};
        const RECT right{novel ? kW - 30 : std::min<LONG>(all.right, kW), top, kW, bottom};
        int differing = 0;
        for (RECT r : {left, right})
            if (r.left < r.right && r.top < r.bottom) differing += Differing(Screen(), scene, r);
        EXPECT_LT(differing, 50) << where;
        EXPECT_GE(all.left, 0) << where;
        EXPECT_LE(all.right, kW) << where;
    }
    // Each button's label stands clear of its ends: the columns just inside them look as they
    // do on the other buttons.
    void ExpectLabelsInsideTheButtons() {
        const std::vector<ChoiceHitRect>& rects = v->m_text.m_choiceRects;
        ASSERT_GE(rects.size(), 2u);
        auto ends = [this](const RECT& r) {
            Frame out;
            for (LONG y = r.top + 4; y < r.bottom - 4; ++y)
                for (LONG x : {r.left + 6, r.left + 12, r.right - 12, r.right - 6})
                    out.push_back(Screen()[static_cast<size_t>(y) * kW + static_cast<size_t>(x)]);
            return out;
        };
        const Frame first = ends(rects.front().rc);
        for (const ChoiceHitRect& c : rects) {
            const Frame mine = ends(c.rc);
            int differing = 0;
            for (size_t i = 0; i < std::min(mine.size(), first.size()); ++i)
                differing += Distance(mine[i], first[i]) > 40 ? 1 : 0;
            EXPECT_LT(differing, 4) << "the button at " << c.rc.left << ", " << c.rc.top;
        }
    }

    void Key(UINT vk, DWORD ms = 600) {
        platform.headless->InjectKey(vk, true);
        platform.headless->InjectKey(vk, false);
        RunFor(ms);
    }
    void Click(POINT p, DWORD ms = 600) {
        platform.headless->InjectClick(p.x, p.y);
        RunFor(ms);
    }
    const CTownMapPart& Map() const { return v->m_map; }
    // Every pixel of a keyed map picture that is not the key, at its place on the screen.
    int MissingPictureAt(const SurfacePtr& picture, POINT at, RECT part) {
        if (!picture) return 1;
        const Frame pixels = PixelsOf(picture);
        const std::uint32_t key = Rgb(SurfaceColorMatch(picture, RGB(0, 255, 0)));
        int missing = 0;
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x) {
                const std::uint32_t px =
                    pixels[static_cast<size_t>(y) * static_cast<size_t>(picture->Width()) + static_cast<size_t>(x)];
                if (px == key) continue;
                const std::uint32_t on = Screen()[static_cast<size_t>(at.y + y - part.top) * kW +
                                                  static_cast<size_t>(at.x + x - part.left)];
                missing += Distance(px, on) > 24 ? 1 : 0;
            }
        return missing;
    }
    void ExpectTheWalksDisplay(const char* where) {
        const SIZE pad{Map().m_pArrowPad->Width(), Map().m_pArrowPad->Height()};
        const RECT padAt = ArrowPadRect(SIZE{kW, kH}, pad);
        EXPECT_EQ(MissingPictureAt(Map().m_pArrowPad, POINT{padAt.left, padAt.top}, RECT{0, 0, pad.cx, pad.cy}), 0)
            << "the pad, " << where;
        const SurfacePtr& walker = Map().m_pWalkerSheet;
        const SIZE cell{walker->Width() / 7, walker->Height() / 2};
        const RECT standing{0, Map().m_nSpriteRow * cell.cy, cell.cx, (Map().m_nSpriteRow + 1) * cell.cy};
        EXPECT_EQ(MissingPictureAt(walker, POINT{(kW - cell.cx) / 2, 380 - walker->Height() / 4}, standing), 0)
            << "the walker, " << where;
    }

    // The town by its keys and its arrow pad, as the town's test walks it, to the square.
    void WalkTheTown() {
        RunFor(600);
        Dump("town_start", Screen());
        ExpectTheWalksDisplay("at the start");
        // The drawn up arrow steps onto the corridor's event: the shop.
        Click(kPadUp);
        EXPECT_EQ(Map().m_nY, 2) << "a click on the drawn up arrow";
        EXPECT_EQ(g_nGameState, GS_MAP_SCREEN_A);
        Key(VK_RETURN);
        EXPECT_EQ(g_nGameState, GS_MAP_SCREEN_B);
        Key(VK_LEFT, 2000);
        EXPECT_EQ(g_nGameState, GS_MAP_POPUP);
        Key(VK_RETURN, 1000);
        ASSERT_EQ(g_nGameState, GS_MAP_WALK);
        Dump("after_popup", Screen());
        ExpectTheWalksDisplay("after the pop-up");
        Key(VK_RIGHT);  // the fourth time: "Mode adv", back at the start
        Key(VK_UP, 1500);  // the shop again, then sub-screen B
        Key(VK_RETURN);
        Key(VK_UP, 1500);  // to the crossing
        Key(VK_LEFT);
        Key(VK_UP, 1500);  // to the west end
        EXPECT_EQ(Map().m_nX, 1);
        Key(VK_RETURN);  // its pop-up
        Click(POINT{10, 10});
        Key(VK_DOWN);
        Key(VK_UP, 1500);  // back to the crossing
        Click(kPadUp);
        Click(kPadUp);
        EXPECT_EQ(Map().m_nX, 5) << "two clicks on the drawn up arrow";
        Click(kPadRight);  // facing south
        Key(VK_LEFT);
        Key(VK_UP);  // the square
    }

    TempDir dir;
    PlatformForTest platform;
    std::unique_ptr<CVornithApp> app;
    CVornithView* v = nullptr;
    int moviesEnded = 0;
};

TEST_F(SampleTour, EveryScreenOfTheTourShowsWhatItMeans) {
    // Without the movie made at build time the movies pass as missing ones, and the screen after
    // them would be compared with a scene no movie ever covered.
    ASSERT_TRUE(fs::exists(dir.path() / "data" / "opening.amd"))
        << "the sample game's movie data/opening.amd is missing: it is made at build time by ffmpeg "
           "(target sample_game_media)";
    std::set<std::string> seen;
    // Each place is compared once, the first time the tour stands there.
    auto place = [&](const std::string& name, bool here) {
        if (!here || seen.count(name)) return false;
        seen.insert(name);
        return true;
    };
    const Frame street = Picture("street");
    const Frame room = Picture("room");
    const Frame sky = Picture("sky");
    bool town = false;
    int closingChoices = 0;
    for (int step = 0; step < 8000 && !town; ++step) {
        RunFor(50);
        const CString script = ScriptName();
        const CScene* shown = v->m_scene.m_pDisplayScene;
        const bool secondVram = shown == v->m_scene.m_pScene[1].get();

        // The second virtual VRAM, drawn while the first is shown and then shown itself: the
        // street behind the figure (and the sparkles over it in the saves), then the sky.
        const CString bg = shown->m_strBGName;
        if (place("scenes: the street in VRAM 1", script == "scenes" && secondVram && bg == "street")) {
            Dump("vram1_street", Screen());
            EXPECT_LT(Differing(Screen(), street, kLeftOfFigure) + Differing(Screen(), street, kRightOfFigure), 200)
                << "the street behind the figure";
        }
        const bool skyAlone = bg == "sky" && shown->m_nCharCount == 0;
        if (place("scenes: the sky in VRAM 1", script == "scenes" && secondVram && skyAlone)) {
            RunFor(50);
            Dump("vram1_sky", Screen());
            EXPECT_LT(Differing(Screen(), sky, kScreen, 40), 2000) << "the sky over the whole screen";
            // Its clouds drift while it is shown: each frame's cloud where that frame draws it, the
            // sky where the other frame's was.
            auto index = [](POINT p) { return static_cast<size_t>(p.y) * kW + static_cast<size_t>(p.x); };
            auto cloudAt = [&](POINT p) { return Distance(Screen()[index(p)], kCloud) <= 24; };
            auto skyAt = [&](POINT p) { return Distance(Screen()[index(p)], sky[index(p)]) <= 40; };
            bool first = false, second = false;
            for (int i = 0; i < 30 && !(first && second); ++i) {
                RunFor(50);
                first = first || (cloudAt(kFirstCloudOnly) && skyAt(kSecondCloudOnly));
                second = second || (cloudAt(kSecondCloudOnly) && skyAt(kFirstCloudOnly));
                if (first && second) Dump("vram1_clouds", Screen());
            }
            EXPECT_TRUE(first && second) << "the clouds over the sky: the first frame's " << first << ", the second's " << second;
        }
        if (place("saves: the street in VRAM 1", script == "saves" && secondVram && bg == "street")) {
            // While the wait lasts (500 ms) the sparkles step: each step shows the rectangle it
            // changed, which must be the street's and not a picture the VRAM held before.
            for (int i = 0; i < 8 && v->m_scene.m_pDisplayScene == shown; ++i) {
                RunFor(50);
                EXPECT_LT(Differing(Screen(), street, kLeftOfFigure) + Differing(Screen(), street, kRightOfFigure), 300)
                    << "the street with its sparkles, " << i;
            }
            Dump("vram1_sparkles", Screen());
        }
        // The movies over: the scene, not the movie's last picture.
        if (place("movies: after the movies", script == "movies" && moviesEnded == 2 && g_nGameState != GS_MOVIE)) {
            Dump("after_movies", Screen());
            EXPECT_LT(Differing(Screen(), PixelsOf(shown->m_pPresentSurface), kScreen), 500) << "the scene is back";
            RunFor(3000);  // the blinks go on over it
            EXPECT_LT(Differing(Screen(), PixelsOf(shown->m_pPresentSurface), kScreen), 500) << "the scene stays";
        }

        if (g_nGameState == GS_WAIT_CLICK) {
            const std::string text = LineText();
            if (place("text: the variable and the save title", text.starts_with(Sjis("変数の値は")))) {
                Dump("variable_line", Screen());
                ExpectWindowText("変数の値は１２０です。読み込んだセーブの題は「」（まだ何も読み込んでいません）。");
            }
            if (place("text: the click map's prompt", text.starts_with(Sjis("部屋の中を指して")))) {
                Dump("click_map_prompt", Screen());
                ExpectWindowText("部屋の中を指して選んでください（矢印キーとＥｎｔｅｒでも選べます）。");
            }
            if (place("town: the square", script == "town" && text.starts_with(Sjis("広場に出た")))) {
                Dump("square", Screen());
                // The window's background is the square behind it, made again from the screen.
                const Frame before = Screen();
                UpdateMessageWindowBack(*v);
                PresentScreen(*v);
                EXPECT_LT(Differing(before, Screen(), kMessageWindow), 100) << "the window over the square";
                town = true;
            }
            platform.headless->InjectClick(320, 200);
        } else if (g_nGameState == GS_CHOICE) {
            const bool idle = script.CompareNoCase("autorun") == 0;
            if (place("autorun: the closing choice", idle)) {
                Dump("closing_choice", Screen());
                int differing = 0;
                for (RECT r : BandsBesideTheButtons()) differing += Differing(Screen(), room, r);
                EXPECT_LT(differing, 300) << "the room around the buttons";
            }
            // Once slot 1 holds a save (the second tour), its caption could stand in a choice:
            // nothing of an item may lie outside its button, its panel or the screen.
            const bool saved = script == "text" && SlotOneSaved();
            if (place("text: a button choice with a save", saved && v->m_text.m_nChoiceStyle == kButtons)) {
                Dump("buttons", Screen());
                ExpectNothingBesideTheChoices("the buttons");
                ExpectLabelsInsideTheButtons();
            }
            if (place("text: the command panel with a save", saved && v->m_text.m_nChoiceStyle == kCommandPanel)) {
                Dump("command_panel", Screen());
                ExpectNothingBesideTheChoices("the command panel");
            }
            if (place("text: a novel choice with a save", saved && v->m_text.m_bNovelMode)) {
                Dump("novel_choice", Screen());
                ExpectNothingBesideTheChoices("the novel page");
            }
            // The closing choice: the tour once more, then the town.
            closingChoices += idle ? 1 : 0;
            ClickChoice(idle && closingChoices > 1 ? 1 : 0);
        } else if (g_nGameState == GS_REGION_SELECT) {
            seen.insert("text: the click map");
            platform.headless->InjectMouse(WM_MOUSEMOVE, 100, 100);
            RunFor(5);
            platform.headless->InjectClick(100, 100);
        } else if (g_nGameState == GS_MAP_WALK && !seen.count("town: walked")) {
            seen.insert("town: walked");
            WalkTheTown();
        }
    }
    for (const char* name :
         {"scenes: the street in VRAM 1", "scenes: the sky in VRAM 1", "saves: the street in VRAM 1",
          "movies: after the movies", "text: the variable and the save title", "text: the click map's prompt",
          "text: the click map", "autorun: the closing choice", "text: a button choice with a save",
          "text: the command panel with a save", "text: a novel choice with a save", "town: walked", "town: the square"})
        EXPECT_TRUE(seen.count(name)) << "the tour never stood at: " << name;
    // The boxes of the tour: the effect that is missing on purpose (once a tour) and the town's
    // "Mode adv".
    std::vector<std::string> boxes;
    for (const auto& b : platform.headless->Boxes) boxes.emplace_back(b.text.c_str());
    const std::string missing = Sjis("SEファイルの読み込みに失敗");
    EXPECT_EQ(boxes, (std::vector<std::string>{missing, missing, "Mode adv"}));
}

}  // namespace
}  // namespace tessel::test
