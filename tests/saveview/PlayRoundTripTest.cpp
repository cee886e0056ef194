// Games saved after what play can reach: every one loads with R = 0, and the loaded game saved
// again writes the same stream.
#include "tests/saveview/SaveViewFixture.h"

#include "save/SlotFile.h"
#include "save/view/SaveStateBinding.h"
#include "tests/save/SaveStateSamples.h"
#include "tests/sound/SoundFixtures.h"

namespace tessel::test {
namespace {

struct PlayCase {
    const char* name;
    std::string script;  // saves to slot 1 on its way to the idle loop
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

std::string Repeated(const std::string& line, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += line;
    return out;
}

std::string Arrays() {
    std::string out = "dim \"big\" 1048576\nlet \"big[1048575]\" 7\n";
    for (int i = 1; i < 16; ++i) out += "dim \"a" + std::to_string(i) + "\" " + std::to_string(i) + "\n";
    return out;
}

const PlayCase kPlayCases[] = {
    // Tints at every level their table gives: full, a percentage of any size, the level kept.
    {"ShadeBeyondFullAndBack", "shade_out 0 150\nshade_in 0\nsave 1"},
    {"ShadeAtHalf", "shade_out 0 50\nsave 1"},
    {"ShadeFull", "shade_out 0\nsave 1"},
    {"ShadeBelowNone", "shade_out 0 -40\nsave 1"},
    {"ShadeAtTheEndsOfAnInt", "shade_out 0 -2147483647\nshade_in 0\ndraw_vram 1\nshade_out 0 2147483647\nsave 1"},
    {"ColourTint", "color_out 0 255 170 80 40\nsave 1"},
    {"ColourBeyondFullAndBack", "color_out 0 300 -5 0 1000\ncolor_in 0\nsave 1"},
    {"BlackOut", "bg \"bg480\"\nblack_out 0\nsave 1"},
    {"BlackOutAndIn", "black_out 0\nblack_in 0\nsave 1"},
    {"WhiteOut", "white_out 0\nsave 1"},
    {"RedOut", "red_out 0\nsave 1"},
    {"GrayOut", "bg \"grad\"\ngray_out 0\nsave 1"},
    {"PictureOut", "bg \"bg480\"\npicture_out \"pict\" 0\nsave 1"},
    {"MosaicOut", "bg \"grad\"\nmosaic_out 0\nsave 1"},
    // The Move window where the script put it, inside the picture or not.
    {"MoveToOutsideThePicture", "move \"move\" 0 0\nmove_to 5000 -30 0\nsave 1"},
    {"MoveToWithoutAPicture", "move_to -100000 100000 0\nsave 1"},
    // Portraits of every frame, the board drawn into its background again by the load.
    {"PortraitBoard",
     "mug_clear\nmug_set \"girla\" 0 0\nnop10 \"a\"\nmug_set \"boya\" 1 2\nnop10 \"b\"\nmug_set \"odd\" 2 -2000000000\nnop10 \"c\"\n"
     "bg \"hallmugbg\"\nmove_clear\nsave 1"},
    // Music, a looping effect and levels beyond their scale; a fade on its way.
    {"MusicAndLevels", "bgm \"bgm01\"\nse_loop 1\nbgm_level 70\nse_level -3\nsave 1"},
    {"MusicFading", "bgm \"bgm01\"\nbgm_fadeout 600\nwait 100\nsave 1"},
    // Fonts and grids of any value the commands take, in the window and in novel mode.
    {"FontSizeZero", "font 1\nfont_size 0\nsave 1"},
    {"FontSizeBelowZero", "font_size -7\nsave 1"},
    {"NovelGridOfNoColumns", "novel_grid 0 5\nsave 1"},
    {"NovelGridBelowZero", "novel_grid -3 -1\nsave 1"},
    {"NovelMode", "font_size 24\nnovel_grid 30 12\ntext\n{\nmes \"字字\"\nsave 1\n}"},
    {"MessageInTheWindow", "mes \"字\\b<1>字\"\nsave 1"},
    // Saves inside the interpreter's stacks.
    {"InsideCall", "call \"sub\"\njmp \"idle\"\nlabel \"sub\"\nsave 1\nreturn"},
    {"InsideWhile", "let \"I\" 0\nwhile I<3\n{\nlet \"I\" I+1\nif I==2\n{\nsave 1\n}\n}"},
    {"InsideFor", "for K=0 K<3 1\n{\nif K==1\n{\nsave 1\n}\n}"},
    {"InsideFunction", "fcall \"f\" \"3\"\njmp \"idle\"\nfunc \"f\" \"n\"\n{\nsave 1\nfreturn 0\n}"},
    // Full scenes on both VRAMs, held and frozen; every array the store takes.
    {"FullScenes",
     "bg \"bg480\"\n" + Repeated("sabun \"ov1\"\n", 11) + Repeated("chara \"girla\" 2\n", 11) +
         "draw_vram 1\nbg \"bganim\"\nanim \"layer\"\nanim_play\nwnd \"wnd\" 0\nhold_on\nfreeze_on\ndisp_vram 1\nsave 1"},
    {"EveryArray", Arrays() + "let \"$229\" 2147483647\nlet \"#8191\" 1\nsave 1"},
    {"ViewFlags", "skip_off\nflag_on\nsave 1"},
};

class PlayRoundTrip : public SaveViewTest, public ::testing::WithParamInterface<PlayCase> {
protected:
    std::vector<BYTE> StreamOf(int slot) const {
        const std::vector<unsigned char> file = SaveViewTest::Bytes(Slot(slot));
        return UnpackSlotFile(std::vector<BYTE>(file.begin(), file.end())).stream;
    }
    std::vector<std::string> Differences(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
        const SaveStateParse pa = ParseSaveState(a.data(), a.size(), SaveStateLimitsOf(*v));
        const SaveStateParse pb = ParseSaveState(b.data(), b.size(), SaveStateLimitsOf(*v));
        if (!pa.state || !pb.state) return {"unreadable: " + std::string(pa.strWhy.c_str()) + pb.strWhy.c_str()};
        return DifferingFields(*pa.state, *pb.state);
    }
};

TEST_P(PlayRoundTrip, LoadsAndSavesTheSameStreamAgain) {
    const std::vector<BYTE> music = PcmWave(std::vector<BYTE>(4410, 0));
    WriteArchive(dir, "sound/03", {{"s0001.wav", music}, {"bgm01.wav", music}});
    static const ArcWriteEntry board{"hallmugbg.gps", SolidGps(640, 480, RGB(20, 20, 20))};
    Start(GetParam().script + "\nlabel \"idle\"\nwait 1000\njmp \"idle\"\n", 2000, {board});
    ASSERT_TRUE(Boxes().empty()) << Boxes()[0].c_str();
    const std::vector<BYTE> saved = StreamOf(1);
    ASSERT_FALSE(saved.empty());

    Do("load 1");
    EXPECT_EQ(Var("R"), 0);
    ASSERT_TRUE(Boxes().empty()) << Boxes()[0].c_str();
    // Back on the save line, where the game stood when it was saved.
    v->m_script.m_nPC -= 1;
    Exec("save 2");
    const std::vector<BYTE> again = StreamOf(2);
    EXPECT_TRUE(again == saved) << ::testing::PrintToString(Differences(saved, again));
}

INSTANTIATE_TEST_SUITE_P(Play, PlayRoundTrip, ::testing::ValuesIn(kPlayCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessel::test
