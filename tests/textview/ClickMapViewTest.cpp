// Click maps on the engine view: loading, the hovered area's highlight, cursor and sound, choosing
// by mouse and by keys, the maps loaded without a picture, and the maps the engine refuses.
#include "display/PixelEffects.h"
#include "host/EngineGlobals.h"
#include "tests/textview/TextViewFixture.h"
#include "text/ClickMap.h"

namespace tessel::test {
namespace {

// White (area 0) with area 5 at (100, 100)-(200, 200) and area 9 at (300, 100)-(400, 200); area 5
// shows cursor 3, area 9 a cursor the view does not have.
std::vector<BYTE> RoomsMap() {
    CDibImage image;
    EXPECT_TRUE(image.Create(640, 480, 24));
    image.FillRect(RECT{0, 0, 640, 480}, AreaColor(0));
    image.FillRect(RECT{100, 100, 200, 200}, AreaColor(5));
    image.FillRect(RECT{300, 100, 400, 200}, AreaColor(9));
    std::array<INT32, kClickMapAreas> cursors{};
    cursors[5] = 3;
    cursors[9] = 44;
    return BuildClickMapFile(image, cursors);
}

const char kRooms[] = "bg \"bg960\"\nmove_clear\ncmp_load \"rooms\"\nclick_select\nmes \"後\\s\"\ncmp_free\nclick_select";

TEST_F(TextViewTest, TheHoveredAreaIsHighlightedWithItsCursorAndSound) {
    StartText(kRooms, 5, {}, {{"rooms.cmp", RoomsMap()}});
    ASSERT_EQ(g_nGameState, GS_REGION_SELECT);
    EXPECT_EQ(Utf8(v->m_text.m_strClickMapName.str()), "rooms");
    EXPECT_FALSE(v->m_text.m_bMsgWindowShown);
    platform->steps.clear();
    Move(150, 150);
    EXPECT_EQ(v->m_text.m_nHoverRegion, 5);
    EXPECT_EQ(v->m_host.m_nCursorIndex, 3);
    EXPECT_EQ(CursorSounds(), 1);
    EXPECT_EQ(Screen(150, 150), kBottom);  // the lower half of the background is the area's look
    EXPECT_EQ(Screen(250, 150), kTop);
    const int presents = Presents();
    Move(160, 170);
    EXPECT_EQ(Presents(), presents);  // the same area: nothing to show
    Move(250, 150);  // onto no area: the highlight goes, no sound
    EXPECT_EQ(v->m_text.m_nHoverRegion, 0);
    EXPECT_EQ(Screen(150, 150), kTop);
    EXPECT_EQ(CursorSounds(), 1);
    Move(350, 150);
    EXPECT_EQ(v->m_text.m_nHoverRegion, 9);
    EXPECT_EQ(v->m_host.m_nCursorIndex, 0);  // 44 is no cursor of the view
    Click(150, 150);
    EXPECT_EQ(Var("V"), 5);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_EQ(v->m_host.m_nCursorIndex, 0);
    EXPECT_TRUE(v->m_text.m_bRegionHighlight);
    // Freed, the next selection finds no area anywhere.
    Click(5, 5);
    ASSERT_EQ(g_nGameState, GS_REGION_SELECT);
    EXPECT_FALSE(v->m_text.m_clickMap.IsLoaded());
    Click(150, 150);
    EXPECT_EQ(Var("V"), 0);
}

// The arrows move the pointer 10 pixels and keep it on the screen; Enter chooses where it is.
TEST_F(TextViewTest, ArrowKeysMoveThePointerAndEnterChooses) {
    StartText(kRooms, 5, {}, {{"rooms.cmp", RoomsMap()}});
    const auto pointer = [this] {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(&pt);
        return pt;
    };
    Input().SetCursorPos(POINT{5, 5});
    Press(VK_LEFT);
    Press(VK_UP);
    EXPECT_EQ(pointer(), (POINT{0, 0}));
    Input().SetCursorPos(POINT{635, 475});
    Press(VK_RIGHT);
    Press(VK_DOWN);
    EXPECT_EQ(pointer(), (POINT{639, 479}));
    Input().SetCursorPos(POINT{150, 185});
    Press(VK_DOWN);
    EXPECT_EQ(pointer(), (POINT{150, 195}));
    EXPECT_EQ(v->m_text.m_nHoverRegion, 5);  // the pointer's move reached the hover
    Press(VK_RETURN);
    EXPECT_EQ(Var("V"), 5);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
}

TEST_F(TextViewTest, EnterOutsideEveryAreaChoosesNone) {
    StartText(kRooms, 5, {}, {{"rooms.cmp", RoomsMap()}});
    Input().SetCursorPos(POINT{600, 400});
    RunFor(1);
    Press(VK_RETURN);
    EXPECT_EQ(Var("V"), 0);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
}

std::vector<BYTE> WithPictureOffset(DWORD offset) {
    std::vector<BYTE> data = RoomsMap();
    std::memcpy(data.data() + kCmpOffsetField, &offset, 4);
    return data;
}

struct MapCase {
    const char* name;
    std::vector<BYTE> data;
    friend void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }
};

class MapsWithoutAPicture : public TextViewTest, public ::testing::WithParamInterface<MapCase> {};

// The GPS reader refuses the picture, or the picture would start at or past the end of the entry:
// the cursor table is read, the script goes on, and the selection finds no area.
TEST_P(MapsWithoutAPicture, LetTheScriptGoOnWithNoArea) {
    StartText(kRooms, 5, {}, {{"rooms.cmp", GetParam().data}});
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(g_nGameState, GS_REGION_SELECT);
    EXPECT_FALSE(v->m_text.m_clickMap.IsLoaded());
    EXPECT_EQ(v->m_text.m_clickMap.m_regions.RawEntry(5), 3);
    Click(150, 150);
    EXPECT_EQ(Var("V"), 0);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
}

std::vector<BYTE> NotAGpsPicture() {
    std::vector<BYTE> data = RoomsMap();
    data[kCmpHeaderSize + 3] = 'X';  // "GPSX"
    return data;
}

INSTANTIATE_TEST_SUITE_P(ClickMaps, MapsWithoutAPicture,
                         ::testing::Values(MapCase{"NotAGpsPicture", NotAGpsPicture()},
                                           MapCase{"OffsetAtTheEnd", WithPictureOffset(static_cast<DWORD>(RoomsMap().size()))},
                                           MapCase{"OffsetPastTheEnd", WithPictureOffset(0xFFFFFFF0)}),
                         [](const auto& info) { return std::string(info.param.name); });

class RefusedMaps : public TextViewTest, public ::testing::WithParamInterface<MapCase> {};

// A missing map and one cut short of its cursor table stop the game with the same message.
TEST_P(RefusedMaps, StopTheGameWithTheMissingFileMessage) {
    std::vector<ArcWriteEntry> maps;
    if (!GetParam().data.empty()) maps.push_back({"rooms.cmp", GetParam().data});
    StartText(kRooms, 5, {}, maps);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Utf8(Boxes().front().str()),
              "ファイル読み込みエラー\nrooms.cmp が見つかりません\n\n復帰できないエラーのためプログラムは強制終了されます");
    EXPECT_FALSE(v->m_text.m_clickMap.IsLoaded());
    EXPECT_NE(g_nGameState, GS_REGION_SELECT);
}

INSTANTIATE_TEST_SUITE_P(ClickMaps, RefusedMaps,
                         ::testing::Values(MapCase{"Missing", {}}, MapCase{"Short", std::vector<BYTE>(200, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessel::test
