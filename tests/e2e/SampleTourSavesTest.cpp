// The sample game's whole tour played headless on the virtual clock as a player would, with a save
// after each of its steps: every save the tour writes loads with R = 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "host/EngineRegistry.h"
#include "save/SlotFile.h"
#include "save/view/SaveStateBinding.h"
#include "script/AcdText.h"
#include "script/view/RunLoop.h"
#include "tests/host/HostFixture.h"
#include "tools/acdasm/ScriptSources.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

// Far above the slots the saves area uses.
constexpr int kFirstSlot = 100;

std::string Trimmed(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

bool IsCommand(const std::string& line) { return !line.empty() && line[0] != ';'; }

std::string Keyword(const std::string& line) { return line.substr(0, line.find(' ')); }

// A save may follow a command unless the next command opens its block or else-part, the command
// is mug_set (the next line is its caption) or nothing runs after it.
bool SaveMayFollow(const std::string& command, const std::string& next) {
    static const std::set<std::string> kLeaves = {"jmp", "change", "return", "freturn", "quit"};
    const std::string keyword = Keyword(command);
    return next != "{" && Keyword(next) != "else" && keyword != "mug_set" && kLeaves.count(keyword) == 0;
}

// Inserts "save N" after every step of the script, N counting up from nSlot, and returns the next
// N. A step is a command; the passes of a for loop (the text tour's 260 pages) are one step, saved
// after the loop.
int InsertSaves(std::string& text, int nSlot) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(Trimmed(line));
    std::string out;
    int forDepth = 0, depth = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        out += line + "\n";
        if (!IsCommand(line)) continue;
        if (line == "{") ++depth;
        if (line == "}" && depth-- == forDepth) forDepth = 0;
        if (Keyword(line) == "for" && forDepth == 0) forDepth = depth + 1;
        std::string next;
        for (size_t j = i + 1; j < lines.size() && next.empty(); ++j)
            if (IsCommand(lines[j])) next = lines[j];
        if (forDepth == 0 && SaveMayFollow(line, next)) out += "save " + std::to_string(nSlot++) + "\n";
    }
    text = out;
    return nSlot;
}

bool AtTheClosingChoice(CVornithView& v) {
    const CScript* script = CurrentScript(v);
    return g_nGameState == GS_CHOICE && script && script->m_strName == CString("autorun");
}

// Every click wait clicked, every choice made by keys, the room's click map pointed at.
void PlayTheTour(CHeadlessBackend& input, CVornithView& v) {
    auto press = [&](UINT vk) {
        input.InjectKey(vk, true);
        input.InjectKey(vk, false);
        RunFor(1);
    };
    for (int step = 0; step < 4000 && !AtTheClosingChoice(v); ++step) {
        switch (g_nGameState) {
            case GS_WAIT_CLICK:
                input.InjectClick(320, 200);
                RunFor(1);
                break;
            case GS_CHOICE:
                press(VK_DOWN);
                press(VK_RETURN);
                break;
            case GS_REGION_SELECT:
                input.InjectClick(470, 150);
                RunFor(1);
                break;
            default: RunFor(50); break;
        }
    }
}

TEST(SampleGame, EverySaveMadeAlongTheWholeTourLoads) {
    const char* binary = std::getenv("TESSEL_BINARY_DIR");
    ASSERT_TRUE(binary);
    TempDir dir;
    fs::copy(fs::path(binary) / "sample" / "game", dir.path(), fs::copy_options::recursive);
    std::vector<AcdSource> sources = ReadScriptSources(TESSEL_SAMPLE_SCRIPTS);
    int nEnd = kFirstSlot;
    for (AcdSource& source : sources) nEnd = InsertSaves(source.strText, nEnd);
    const std::vector<BYTE> scripts = BuildScriptArchive(sources);
    dir.write("script/01", std::vector<unsigned char>(scripts.begin(), scripts.end()));
    PlatformForTest platform(dir);
    std::unique_ptr<CVornithApp> app;
    ASSERT_TRUE(LaunchEngine(dir, "test_e2e", app));
    CVornithView& v = *app->GetEngineView();

    PlayTheTour(*platform.headless, v);
    ASSERT_TRUE(AtTheClosingChoice(v));
    // The sound area's one missing effect is the only box of the tour.
    ASSERT_EQ(platform.headless->Boxes.size(), 1u) << platform.headless->Boxes.back().text.c_str();

    std::vector<CScriptLine> load;
    AcdTextError error;
    std::set<std::string> areas;
    int loaded = 0;
    for (int slot = kFirstSlot; slot < nEnd; ++slot) {
        const fs::path path = dir.path() / "save" / (std::to_string(slot) + ".sav");
        if (!fs::exists(path)) continue;  // on a branch the tour did not take
        const std::vector<unsigned char> file = readFileBytes(path.string());
        const SlotUnpacked unpacked = UnpackSlotFile(std::vector<BYTE>(file.begin(), file.end()));
        const SaveStateParse parsed =
            ParseSaveState(unpacked.stream.data(), unpacked.stream.size(), SaveStateLimitsOf(v));
        if (parsed.state) areas.insert(parsed.state->strScriptName.c_str());

        ASSERT_TRUE(AssembleAcdText("load " + std::to_string(slot), load, error)) << error.strMessage;
        v.m_script.m_vars.SetVal("R", 9);
        EngineRegistry().commands.Get(load[0].m_nOpcode)(v, load[0]);
        EXPECT_EQ(v.m_script.m_vars.GetVal("R"), 0) << "slot " << slot << ": " << parsed.strWhy.c_str();
        ++loaded;
    }
    EXPECT_EQ(platform.headless->Boxes.size(), 1u) << platform.headless->Boxes.back().text.c_str();
    EXPECT_GT(loaded, 300);
    EXPECT_EQ(areas, (std::set<std::string>{"autorun", "scenes", "transitions", "movies", "text", "sounds", "saves"}));
    app->ExitInstance();
}

}  // namespace
}  // namespace tessel::test
