// The whole program run in-process on fixture game folders: headless backend, virtual clock.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "host/DeviceProbes.h"
#include "host/HostMessages.h"
#include "host/TesselMain.h"
#include "platform/core/Paths.h"
#include "platform/msg/EndRequest.h"
#include "save/SaveMessages.h"
#include "save/SlotMessages.h"
#include "save/SystemSaveFile.h"
#include "script/view/CommandMessages.h"
#include "tests/host/HostFixture.h"
#include "tests/support/OtherUser.h"
#include "townmap/MapMessages.h"

namespace tessel::test {
namespace {

class EngineRun : public ::testing::Test {
protected:
    EngineRun() : platform(dir) {}

    // Runs the program on the folder; the loop ends when the engine closes or stalls.
    int Run(TesselRunOptions options = {}) {
        options.useSdl = false;
        options.clock = ClockKind::Virtual;
        std::string exe = "tessel";
        std::string folder = dir.path().string();
        char* argv[] = {exe.data(), folder.data(), nullptr};
        return TesselMain(2, argv, options);
    }
    // The built sample game, without saves, its start script replaced by the given text.
    void CopySampleGameWithScript(const char* autorun) { test::CopySampleGameWithScript(dir, autorun); }
    // Closes the main frame as the close box does, once the start-up load has run.
    void CloseAfterStartupLoad() {
        platform.onStep = [](const std::string& step) {
            if (step == "StartupLoad")
                if (CWnd* frame = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr)
                    PostMessage(frame->GetSafeHwnd(), WM_CLOSE);
        };
    }
    std::vector<CString> BoxTexts() const {
        std::vector<CString> texts;
        for (auto& b : platform.headless->Boxes) texts.push_back(b.text);
        return texts;
    }
    bool Traced(const char* step) const {
        return std::find(platform.steps.begin(), platform.steps.end(), step) != platform.steps.end();
    }

    TempDir dir;
    PlatformForTest platform;
};

TEST_F(EngineRun, StartsAndShutsDownInOrderWithEveryTimerKilled) {
    WriteGameFolder(dir, EncodeEngineConfig(SampleConfig()));
    int runningAtStart = -1;
    TesselRunOptions options;
    bool shownDuringStartUp = true;
    platform.onStep = [&](const std::string& step) {
        if (step == "StartTimer40") shownDuringStartUp = platform.headless->MainWindowShown();
        if (step == "StartupLoad")
            if (CWnd* frame = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr) PostMessage(frame->GetSafeHwnd(), WM_CLOSE);
    };
    options.onStarted = [&](CVornithApp& app) {
        // The frame appears once start-up has built the display, not before.
        EXPECT_FALSE(shownDuringStartUp);
        EXPECT_TRUE(platform.headless->MainWindowShown());
        // Slots the script's kill leaves alone must be stopped by the view's destructor.
        StartTimer(*app.GetEngineView(), TMR_CD_LOOP, 60000);
        StartTimer(*app.GetEngineView(), TMR_MOVIE_POLL, 1000);
        runningAtStart = RunningTimerCount();
        EXPECT_EQ(platform.headless->Caption(), kAppTitle);
        EXPECT_TRUE(platform.headless->HasMainWindow());
    };
    EXPECT_EQ(Run(options), 0);

    const std::vector<std::string> expected = {
        "SingleInstance", "ProbeVideo", "ProbeAudio", "ProbeKeyboard", "CreateDocument",
        "ViewConstruct", "ReadConfigFile", "OpenArchives", "timeBeginPeriod", "FrameCreate",
        "ViewCreate", "OnInitialUpdate", "CreateSoundDevice", "CreateKeyboard", "BuildTileOrder",
        "SaveFolder", "SystemSave", "LoadCursors", "FontSmoothing", "LoadSettings", "CreateFonts",
        "CreateScenes", "InitDisplay", "DrawSaveLoadPage 0", "StartTimer40", "ShowFrame", "StartupLoad", "OnDestroy",
        "RestoreFontSmoothing", "ViewDestruct", "ReleaseKeyboard", "CloseArchives", "ReleaseDisplay",
        "ReleaseEngine", "RestoreCdVolume"};
    EXPECT_TRUE(InOrder(platform.steps, expected)) << ::testing::PrintToString(platform.steps);
    EXPECT_FALSE(InOrder(platform.steps, {"OnDestroy", "StartupLoad"}));
    EXPECT_EQ(runningAtStart, 3);  // slot 40 and the two above
    EXPECT_EQ(RunningTimerCount(), 0);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(DirectoryExists((g_strExeDir + "save").c_str()));
    EXPECT_FALSE(platform.headless->HasMainWindow());
}

TEST_F(EngineRun, CdAudioSettingOpensAndClosesTheCd) {
    auto cfg = SampleConfig();
    cfg.bCdAudio = 1;
    WriteGameFolder(dir, EncodeEngineConfig(cfg));
    CloseAfterStartupLoad();
    EXPECT_EQ(Run(), 0);
    auto at = [&](const char* s) { return std::find(platform.steps.begin(), platform.steps.end(), s); };
    EXPECT_LT(at("LoadSettings"), at("OpenCdAudio"));
    EXPECT_LT(at("OpenCdAudio"), at("CreateFonts"));
    EXPECT_LT(at("ReleaseEngine"), at("CloseCdAudio"));
}

// A game folder whose start script is the given text.
void WriteGameWithScript(const TempDir& dir, const char* autorun) {
    dir.write("aecfg", [] {
        auto img = EncodeEngineConfig(SampleConfig());
        return std::vector<unsigned char>(img.begin(), img.end());
    }());
    auto scripts = BuildScriptArchive({AcdSource{"autorun.acd", autorun}});
    dir.write("script/01", std::vector<unsigned char>(scripts.begin(), scripts.end()));
}

// Under a file-size limit the engine's writes fail as on a full disk: the save says which file
// and why, the script goes on to its end and the program ends as ever, never by SIGXFSZ (whose
// default, set here, ends the process at the first write past the limit).
TEST_F(EngineRun, ASaveUnderAFileSizeLimitFailsAndTheGameGoesOn) {
    WriteGameFolder(dir, EncodeEngineConfig(SampleConfig()));
    auto scripts = BuildScriptArchive({AcdSource{"autorun.acd", "save 1\nquit\n"}});
    dir.write("script/01", std::vector<unsigned char>(scripts.begin(), scripts.end()));
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    limit.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const int code = Run();
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(code, 0);
    const CString slot = FromNativePath((dir.path() / "save" / "1.sav").string());
    const std::vector<CString> boxes = BoxTexts();
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), CString(kMsgWriteFailed) + slot + "\n\n" + kMsgWriteFailedDiskFull),
              boxes.end())
        << ::testing::PrintToString(boxes);
    EXPECT_EQ(boxes.back(), kMsgQuitConfirm);
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "save"))
        EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
}

// The system file of three pictures seen and T 5 refuses reading (mode 0200, the game run by
// another user than root): the start-up says so, with the file and the cause, the script's
// "sysfile 1" says so again, and the file is kept as it was.
TEST_F(EngineRun, ASystemFileThatRefusesReadingIsToldAndKept) {
    WriteGameFolder(dir, EncodeEngineConfig(SampleConfig()));
    auto scripts = BuildScriptArchive({AcdSource{"autorun.acd", "sysfile 1\nquit\n"}});
    dir.write("script/01", std::vector<unsigned char>(scripts.begin(), scripts.end()));
    const std::vector<BYTE> record = *BuildSystemSave({"bg01", "bg02", "bg03"}, 5);
    const std::string system = dir.write("save/0.sav", std::vector<unsigned char>(record.begin(), record.end()));
    ASSERT_EQ(::chmod(system.c_str(), 0200), 0);
    const CString box = CString(kMsgReadFailed) + FromNativePath(system) + "\n\n" + kMsgReadFailedDenied;
    EXPECT_EXIT(
        {
            // Root reads whatever the mode says: the run is made by an ordinary user.
            if (!GiveToOrdinaryUser(dir.path()) || !BecomeOrdinaryUser()) std::_Exit(2);
            const int code = Run();
            std::_Exit(code == 0 && BoxTexts() == std::vector<CString>{box, box, kMsgQuitConfirm} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFileBytes(system), std::vector<unsigned char>(record.begin(), record.end()));
}

struct FailedRunCase {
    const char* name;
    std::function<void(const TempDir&)> write;
    const char* boxUtf8;  // the box the run ends on, as standard error shows it
};

const FailedRunCase kFailedRuns[] = {
    {"NoScriptArchive",
     [](const TempDir& d) {
         auto img = EncodeEngineConfig(SampleConfig());
         d.write("aecfg", std::vector<unsigned char>(img.begin(), img.end()));
     },
     "ACDファイルがありません"},
    {"ScriptError", [](const TempDir& d) { WriteGameWithScript(d, "jmp \"nowhere\"\n"); },
     "jmpで指定されたラベルが見つかりません"},
    {"CallsItselfWithoutEnd", [](const TempDir& d) { WriteGameWithScript(d, "label \"a\"\ncall \"a\"\n"); },
     "call,callmes,fcallが深すぎます"},
    {"FunctionRecursesWithoutEnd",
     [](const TempDir& d) {
         WriteGameWithScript(d, "func \"f\"\nblock_open\nfcall \"f\"\nblock_close\nfcall \"f\"\n");
     },
     "call,callmes,fcallが深すぎます"},
};

class FailedRun : public EngineRun, public ::testing::WithParamInterface<FailedRunCase> {};

// Headless, nobody sees the boxes: each is printed on standard error, and a run that ends on an
// error exits with 1.
TEST_P(FailedRun, PrintsItsBoxAndExitsWithOne) {
    GetParam().write(dir);
    ::testing::internal::CaptureStderr();
    const int code = Run();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find(GetParam().boxUtf8), std::string::npos) << err;
    EXPECT_NE(err.find("[Tessel]"), std::string::npos) << err;
    EXPECT_EQ(RunningTimerCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Games, FailedRun, ::testing::ValuesIn(kFailedRuns),
                         [](const auto& info) { return info.param.name; });

struct BadConfigCase {
    const char* name;
    std::function<std::vector<BYTE>()> image;
};

std::vector<BYTE> edited(std::function<void(std::vector<BYTE>&)> edit) {
    auto img = EncodeEngineConfig(SampleConfig());
    edit(img);
    return img;
}

const BadConfigCase kBadConfigs[] = {
    {"Missing", [] { return std::vector<BYTE>{}; }},
    {"Short", [] { return edited([](auto& img) { img.resize(103); }); }},
    {"BadMagic", [] { return edited([](auto& img) { img[0] = 'C'; }); }},
    {"SceneCountZero", [] { return edited([](auto& img) { img[100] = 0; }); }},
    {"SceneCount21", [] { return edited([](auto& img) { img[100] = 21; }); }},
    {"FolderWithoutNul", [] { return edited([](auto& img) { std::fill(img.begin() + 16, img.begin() + 36, 'a'); }); }},
};

class BadConfigRun : public EngineRun, public ::testing::WithParamInterface<BadConfigCase> {};

TEST_P(BadConfigRun, ShowsItsMessageAndExitsWithoutAWindow) {
    WriteGameFolder(dir, GetParam().image());
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(BoxTexts(), std::vector<CString>{kMsgConfigUnreadable});
    EXPECT_FALSE(Traced("FrameCreate"));
    EXPECT_FALSE(Traced("OnInitialUpdate"));
    EXPECT_FALSE(platform.headless->HasMainWindow());
    EXPECT_EQ(RunningTimerCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, BadConfigRun, ::testing::ValuesIn(kBadConfigs),
                         [](const auto& info) { return info.param.name; });

struct ProbeCase {
    const char* name;
    ProbeDevice missing;
    const char* message;
};

const ProbeCase kProbes[] = {
    {"Video", ProbeDevice::Video, kMsgDirectDrawInitFailed},
    {"Audio", ProbeDevice::Audio, kMsgDirectSoundInitFailed},
    {"Keyboard", ProbeDevice::Keyboard, kMsgDirectInputInitFailed},
};

class ProbeRun : public EngineRun, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeRun, MissingDeviceShowsItsMessageAndEndsStartUp) {
    WriteGameFolder(dir, EncodeEngineConfig(SampleConfig()));
    const ProbeDevice missing = GetParam().missing;
    auto old = SetDeviceProbeHook([missing](ProbeDevice d) { return d != missing; });
    EXPECT_EQ(Run(), 1);
    SetDeviceProbeHook(std::move(old));
    ASSERT_EQ(platform.headless->Boxes.size(), 1u);
    EXPECT_EQ(platform.headless->Boxes[0].text, GetParam().message);
    EXPECT_EQ(platform.headless->Boxes[0].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(platform.headless->Boxes[0].caption, kAppTitle);
    EXPECT_FALSE(Traced("CreateDocument"));
    EXPECT_FALSE(platform.headless->HasMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Devices, ProbeRun, ::testing::ValuesIn(kProbes),
                         [](const auto& info) { return info.param.name; });

TEST_F(EngineRun, CloseTakenByANestedPumpWaitsForTheHandlerAndStillEndsTheProgram) {
    WriteGameFolder(dir, EncodeEngineConfig(SampleConfig()));
    bool viewAliveAfterNestedPump = false;
    bool shutdownSeenByHandler = false;
    platform.onStep = [&](const std::string& step) {
        if (step != "StartupLoad") return;
        // Inside the start-up tick's handler: a close arrives and a timed loop pumps it.
        CWnd* frame = AfxGetApp()->m_pMainWnd;
        PostMessage(frame->GetSafeHwnd(), WM_CLOSE);
        for (int i = 0; i < 5 && !g_bShutdown; ++i) PumpOneMessage();
        shutdownSeenByHandler = g_bShutdown;
        auto* app = static_cast<CVornithApp*>(AfxGetApp());
        viewAliveAfterNestedPump = app->GetEngineView() && app->GetEngineView()->GetSafeHwnd() != 0;
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(shutdownSeenByHandler);
    EXPECT_TRUE(viewAliveAfterNestedPump);
    auto at = [&](const char* s) { return std::find(platform.steps.begin(), platform.steps.end(), s); };
    EXPECT_LT(at("CloseDeferred"), at("OnDestroy"));
    EXPECT_LT(at("OnDestroy"), at("ViewDestruct"));
    EXPECT_NE(at("ViewDestruct"), platform.steps.end());
    EXPECT_EQ(RunningTimerCount(), 0);
}

TEST_F(EngineRun, QuitTakenByANestedPumpStillEndsTheProgramInOrder) {
    WriteGameFolder(dir, EncodeEngineConfig(SampleConfig()));
    bool quitStillPending = false;
    platform.onStep = [&](const std::string& step) {
        if (step != "StartupLoad") return;
        PostQuitMessage(0);
        for (int i = 0; i < 5; ++i) PumpOneMessage();
        quitStillPending = IsQuitPending();
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(quitStillPending);
    auto at = [&](const char* s) { return std::find(platform.steps.begin(), platform.steps.end(), s); };
    EXPECT_NE(at("OnDestroy"), platform.steps.end());
    EXPECT_LT(at("OnDestroy"), at("ViewDestruct"));
    EXPECT_EQ(RunningTimerCount(), 0);
    EXPECT_FALSE(platform.headless->HasMainWindow());
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A wait that only input can end; what ends it in the row: a click at the middle of the view (the
// script then goes on to its quit), or else the end request (the game closes, no box shown); and
// whether a timer runs through the wait (an icon, a sub-screen, an animation, the wait's own).
struct InputOnlyWait {
    const char* name;
    const char* script;
    bool clickEnds;
    bool timerRuns;
};
void PrintTo(const InputOnlyWait& w, std::ostream* os) { *os << w.name; }

// The rows with an animation play the animation layer of the sample's street on its own timer.
const InputOnlyWait kInputOnlyWaits[] = {
    {"AClickWait", "mes \"click\\c\"\nquit\n", true, true},
    {"TheTownMapWalk", "map_start \"town\" 3 3 0 0\nquit\n", false, false},
    {"TheTownMapSubScreenA", "map_screen_a\nquit\n", false, true},
    {"TheTownMapSubScreenB", "map_screen_b\nquit\n", false, true},
    {"TheTownMapPopup", "map_popup 0\nquit\n", false, false},
    {"ALineWithoutHandlerWhileAnAnimationPlays", "bg \"street\"\nanim \"sparkle\"\nanim_play\n14\nquit\n", false, true},
    {"AWaitLongerThanTheClockCounts", "wait 268435456\nquit\n", false, true},
    {"AWaitLongerThanTheClockCountsWhileAnAnimationPlays",
     "bg \"street\"\nanim \"sparkle\"\nanim_play\nwait 2147483647\nquit\n", false, true},
};

class InputOnlyWaitRun : public EngineRun, public ::testing::WithParamInterface<InputOnlyWait> {};

// With nothing driving the run (no run limit, no idle source), a wait that only input can end
// waits at the real clock's pace: timers keep their pace, yet the process burns no processor time
// and virtual time runs no faster than real time; input posted from another thread ends the wait.
// The bounds are loose so that a loaded machine passes; a wait that spins runs virtual time far
// ahead of real time and burns what processor time it gets, and one that ends by itself is never
// seen waiting.
TEST_P(InputOnlyWaitRun, WaitsWithoutSpinning) {
    const InputOnlyWait& row = GetParam();
    CopySampleGameWithScript(row.script);

    std::atomic<HWND> view{0};
    std::atomic<bool> waiting{false};
    TesselRunOptions options;
    options.onStarted = [&](CVornithApp& app) {
        view = app.GetEngineView()->GetSafeHwnd();
        // Notes when the engine first says it waits for input alone.
        InputWaitQuery engine = SetInputWaitQuery({});
        SetInputWaitQuery([&waiting, engine] { return engine && engine() && (waiting = true); });
    };
    double cpuSeconds = 0, realMs = 0;
    DWORD virtualMs = 0;
    int timersRunning = -1;
    std::thread player([&] {
        using Clock = std::chrono::steady_clock;
        const auto giveUp = Clock::now() + std::chrono::seconds(3);
        while (!waiting && Clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto start = Clock::now();
        const double cpuStart = ProcessCpuSeconds();
        const DWORD tickStart = GetTickCount();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        cpuSeconds = ProcessCpuSeconds() - cpuStart;
        virtualMs = GetTickCount() - tickStart;
        realMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        timersRunning = RunningTimerCount();
        if (row.clickEnds) {
            PostMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(320, 240));
            PostMessage(view, WM_LBUTTONUP, 0, MAKELPARAM(320, 240));
        } else {
            RequestProgramEnd();
        }
    });
    const int code = Run(options);
    player.join();

    EXPECT_TRUE(waiting);
    EXPECT_LT(cpuSeconds, 0.5) << "the wait spun";
    EXPECT_LE(virtualMs, realMs + 100) << "virtual time raced ahead";
    if (row.timerRuns) {
        EXPECT_GE(timersRunning, 1);
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(BoxTexts(), row.clickEnds ? std::vector<CString>{kMsgQuitConfirm} : std::vector<CString>{});
}

INSTANTIATE_TEST_SUITE_P(Waits, InputOnlyWaitRun, ::testing::ValuesIn(kInputOnlyWaits),
                         [](const auto& info) { return std::string(info.param.name); });

// When a case's signal goes: once the engine waits for input alone; in the first line that shows
// the screen (which lets no message through); or 100 ms of virtual time after the start-up load,
// which only an effect's frames move on.
enum class SignalMoment { InputWait, FirstPresent, EffectFrame };

struct EndingSignalCase {
    const char* name;
    int signal;
    // The start script; each of those that never wait runs out on its own (so that a run that
    // misses the signal ends too), then saves slot 9.
    const char* script;
    SignalMoment moment;
};

constexpr const char kClickWait[] = "mes \"click\\c\"\nquit\n";

const EndingSignalCase kEndingSignals[] = {
    {"TERM", SIGTERM, kClickWait, SignalMoment::InputWait},
    {"INT", SIGINT, kClickWait, SignalMoment::InputWait},
    {"HUP", SIGHUP, kClickWait, SignalMoment::InputWait},
    // Lines that never wait.
    {"LetAndSaveLoop", SIGTERM,
     "disp_vram 0\nlabel \"a\"\nlet \"N\" N+1\nsave 1\nif N<100\n{\njmp \"a\"\n}\nsave 9\n",
     SignalMoment::FirstPresent},
    {"JmpLoop", SIGINT, "disp_vram 0\nlabel \"a\"\nlet \"N\" N+1\nif N<10000\n{\njmp \"a\"\n}\nsave 9\n",
     SignalMoment::FirstPresent},
    {"WhileLoop", SIGHUP, "disp_vram 0\nwhile N<10000\n{\nlet \"N\" N+1\n}\nsave 9\n", SignalMoment::FirstPresent},
    // Effects that let no message through, each two seconds long.
    {"MoveTo", SIGTERM, "move \"panorama\" 0 0\nmove_to 640 480 120\nsave 9\n", SignalMoment::EffectFrame},
    {"MosaicOut", SIGTERM, "mosaic_out 120\nsave 9\n", SignalMoment::EffectFrame},
    {"MosaicIn", SIGTERM, "mosaic_in 120\nsave 9\n", SignalMoment::EffectFrame},
};

// Sends the signal and returns once the engine has the request.
void SignalAndWaitForTheRequest(int signal) {
    ::kill(::getpid(), signal);
    for (int i = 0; i < 500 && !IsProgramEndRequested(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void SignalAtVirtualTick(UINT, UINT, std::uintptr_t signal, std::uintptr_t, std::uintptr_t) {
    SignalAndWaitForTheRequest(static_cast<int>(signal));
}

class EndingSignalRun : public EngineRun, public ::testing::WithParamInterface<EndingSignalCase> {};

// Ctrl-C, a kill and a closed terminal close the game as its close box does, even in a wait that
// only input can end, in lines that never wait and in effects that let no message through: status
// 0, the backlog gone, no box asking, and nothing of the script after the signal run (no save).
TEST_P(EndingSignalRun, ClosesTheGameInOrder) {
    const EndingSignalCase& c = GetParam();
    CopySampleGameWithScript(c.script);
    std::atomic<bool> waiting{false};
    TesselRunOptions options;
    options.onStarted = [&](CVornithApp&) {
        InputWaitQuery engine = SetInputWaitQuery({});
        SetInputWaitQuery([&waiting, engine] { return engine && engine() && (waiting = true); });
    };
    UINT tick = 0;
    bool loaded = false, signalled = false;
    DWORD loadedAt = 0, destroyedAt = 0;
    platform.onStep = [&](const std::string& step) {
        if (step == "OnDestroy") destroyedAt = GetTickCount();
        if (step == "StartupLoad") {
            loaded = true;
            loadedAt = GetTickCount();
            if (c.moment == SignalMoment::EffectFrame)
                tick = timeSetEvent(100, 0, SignalAtVirtualTick, static_cast<std::uintptr_t>(c.signal), TIME_ONESHOT);
        }
        if (step == "PresentScreen" && loaded && !signalled && c.moment == SignalMoment::FirstPresent) {
            signalled = true;
            SignalAndWaitForTheRequest(c.signal);
        }
    };
    std::thread signaller([&] {
        if (c.moment != SignalMoment::InputWait) return;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!waiting && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(::getpid(), c.signal);
    });
    const int code = Run(options);
    signaller.join();
    if (tick) timeKillEvent(tick);

    EXPECT_EQ(waiting, c.moment == SignalMoment::InputWait);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Traced("EndRequested"));
    EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "rbtmp"));
    std::vector<std::string> saves;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "save")) saves.push_back(e.path().filename());
    EXPECT_EQ(saves, std::vector<std::string>{"0.sav"});
    // An effect stopped at its next frame, not after its two seconds.
    if (c.moment == SignalMoment::EffectFrame) {
        EXPECT_LT(destroyedAt - loadedAt, 1000u);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalRun, ::testing::ValuesIn(kEndingSignals),
                         [](const auto& info) { return std::string(info.param.name); });

// Standard error a pipe whose reader has gone ("tessel | tee log" after tee ended): the boxes'
// texts are lost, and the game goes on past them and ends as ever, not by SIGPIPE (whose default,
// set here, ends the process at the first write).
TEST_F(EngineRun, AClosedStandardErrorEndsNothing) {
    CopySampleGameWithScript("mode_adv\nsave 1\nquit\n");
    const std::vector<CString> boxes = {kMsgModeAdv, kMsgQuitConfirm};
    EXPECT_EXIT(
        {
            int fds[2];
            if (::pipe(fds) != 0 || ::dup2(fds[1], STDERR_FILENO) < 0) std::_Exit(2);
            ::close(fds[0]);
            ::close(fds[1]);
            std::signal(SIGPIPE, SIG_DFL);
            const int code = Run();
            const bool wentOn = BoxTexts() == boxes && std::filesystem::exists(dir.path() / "save" / "1.sav");
            std::_Exit(code == 0 && wentOn && !std::filesystem::exists(dir.path() / "rbtmp") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A signal while a save's failure box is up: that box gives its answer, and no later one waits;
// the script stops at its next line, whatever follows (here four more saves that fail).
TEST_F(EngineRun, ASignalAtAFailedSaveEndsTheGameBeforeTheNextBoxWaits) {
    CopySampleGameWithScript("save 1\nsave 2\nsave 3\nsave 4\nsave 5\nmes \"never\\c\"\nquit\n");
    // Every save fails: a folder stands where its file goes.
    for (const char* slot : {"1", "2", "3", "4", "5"})
        std::filesystem::create_directories(dir.path() / "save" / (std::string(slot) + ".sav"));
    std::vector<CString> waitedFor;
    MessageBoxHandler engineBoxes;
    TesselRunOptions options;
    options.onStarted = [&](CVornithApp&) {
        engineBoxes = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
            waitedFor.push_back(r.text);
            // The player is slow: the signal is taken while the box is still up.
            if (r.text.Find("1.sav") >= 0) SignalAndWaitForTheRequest(SIGTERM);
            return IDOK;
        });
    };
    ::testing::internal::CaptureStderr();
    const int code = Run(options);
    const std::string err = ::testing::internal::GetCapturedStderr();
    SetMessageBoxHandler(std::move(engineBoxes));

    EXPECT_EQ(code, 0);
    ASSERT_FALSE(waitedFor.empty());
    EXPECT_NE(waitedFor.back().Find("1.sav"), -1) << ::testing::PrintToString(waitedFor);
    // No box after it was waited for, and the script stopped at once: a later box would at most
    // be printed, and the saves after the next one never ran.
    EXPECT_EQ(err.find("save/3.sav"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "rbtmp"));
}

}  // namespace
}  // namespace tessel::test
