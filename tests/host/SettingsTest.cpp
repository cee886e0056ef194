/*
 * Checks how nine settings move between their text store, the engine's members and the dialogs
 * that edit them. The store tests write a text, bring the members to their start values, load, and
 * compare what the members then hold. The dialog tests queue a scripted user on the headless
 * platform before opening the dialog, because that user acts while the opening call is still
 * running. Results are read from the members, the store's text, the message boxes and the recorded
 * steps. Failures to read or write the store are provoked with real files, links, permissions and
 * limits.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <functional>

#include "host/AutoPlayDlg.h"
#include "host/ConfigDlg.h"
#include "host/TimerTable.h"
#include "platform/core/Paths.h"
#include "platform/ui/DialogLayout.h"
#include "save/SaveMessages.h"
#include "save/SlotMessages.h"
#include "tests/host/DialogEngine.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/OtherUser.h"

namespace tessel::test {
namespace {

// Kept as escapes, so the bytes EXPECT_STREQ compares do not depend on the encoding this source is
// saved in.
constexpr const char kConfigCaption[] = "\x90\xdd\x92\xe8";  // 設定
// The order of such lists in these tests: wait_novel, wait_normal, vol_se, vol_bgm, vol_voice,
// trans_rate, auto_skip, auto_effect, auto_stop. Settings() gives its values in the same order.
const std::vector<int> kDefaults = {1, 1, 3, 3, 3, 2, 0, 0, 0};

using SettingsStore = DialogEngine;

TEST_F(SettingsStore, MissingKeysAndValuesAndValuesOutOfRange) {
    struct Case {
        const char* store;  // null: no key
        std::vector<int> settings;
    };
    // The last case shows the ranges: a wait of 7 comes back as 3, volumes of 6 and 100 as 5, a
    // trans_rate of 5 as 4, switches of 2 and 3 as 1. 4294967295 ends at the bottom, 0, as a value
    // taken for -1 would. Defaults and start values differ: vol_se is 3 when the whole key counts
    // as missing, but 5 when just that value is.
    const Case cases[] = {
        {nullptr, kDefaults},
        // A key without "wait_novel" counts as none.
        {"vol_se=1\nvol_bgm=2\n", kDefaults},
        // A missing "vol_se" keeps its start value 5.
        {"wait_novel=2\nwait_normal=3\nvol_bgm=0\nvol_voice=1\ntrans_rate=4\nauto_skip=1\nauto_effect=1\nauto_stop=1\n",
         {2, 3, 5, 0, 1, 4, 1, 1, 1}},
        // Values written by hand outside their ranges are brought back into them.
        {"wait_novel=7\nwait_normal=4294967295\nvol_se=6\nvol_bgm=100\nvol_voice=2\ntrans_rate=5\nauto_skip=2\n"
         "auto_effect=3\nauto_stop=4294967295\n",
         {3, 0, 5, 5, 2, 4, 1, 1, 0}},
    };
    // One engine serves the cases in turn, so the store, the members and the step list are put
    // back before each load.
    for (const Case& c : cases) {
        std::filesystem::remove(StorePath());
        if (c.store) WriteStore(c.store);
        // What a write killed before its rename left goes at start.
        const std::filesystem::path store(StorePath());
        // Its wait_novel=2 would show in the no-key case, where 1 is expected, if the load took
        // this file for the store.
        const std::filesystem::path leftover = store.parent_path() / ("." + store.filename().string() + ".tmp42");
        // With no key written the folder may not exist yet, and an ofstream does not create one.
        std::filesystem::create_directories(leftover.parent_path());
        std::ofstream(leftover) << "wait_novel=2\n";
        // A value missing from the store keeps what the member holds, so without this a value from
        // the previous case could pass for a start value.
        view->m_host.ResetStartValues();
        platform->steps.clear();
        LoadSettings(*view);
        EXPECT_EQ(Settings(), c.settings) << (c.store ? c.store : "no key");
        // The volumes are applied once even when there is no key and the defaults are taken.
        EXPECT_EQ(Count("UpdateVolumes"), 1);
        // Reading never writes the key.
        EXPECT_EQ(StoreExists(), c.store != nullptr);
        EXPECT_FALSE(std::filesystem::exists(leftover));
    }
}

// The store as SaveSettings writes it.
std::string StoreOf(const std::vector<int>& v) {
    const char* names[] = {"wait_novel", "wait_normal", "vol_se", "vol_bgm", "vol_voice",
                           "trans_rate", "auto_skip", "auto_effect", "auto_stop"};
    SettingValues values;
    // Names are paired by position, so v may hold at most nine values; a shorter list leaves the
    // later keys out.
    for (size_t i = 0; i < v.size(); ++i) values.emplace_back(names[i], static_cast<DWORD>(v[i]));
    return FormatSettingsText(values);
}

using SettingsDialog = DialogEngine;

// Changes four values by mouse and keys and checks that the volumes are not applied before OK. The
// keyed changes come after the last drag, so OK itself has to collect them.
TEST_F(SettingsDialog, OkTakesTheDraggedAndKeyedPositionsStoresThemAndAppliesTheVolumes) {
    WriteStore(StoreOf({1, 1, 3, 3, 3, 2, 0, 0, 0}));
    view->m_host.ResetStartValues();
    LoadSettings(*view);
    // The state after the dialog is taken from this member; while the dialog is up the state is
    // GS_RUN.
    view->m_host.m_nSavedGameState = GS_WAIT_CLICK;
    view->m_host.m_bSkipping = TRUE;
    g_nGameState = GS_WAIT_CLICK;
    platform->steps.clear();
    platform->headless->DialogAnswers.push_back([&](CDialogUser& u) {
        CDialog& d = u.Dialog();
        EXPECT_EQ(g_nGameState, GS_RUN);
        EXPECT_TRUE(view->m_host.m_bModalBusy);
        // A speed shows 3 minus its value.
        EXPECT_EQ(d.GetDlgItem(IDC_NORMAL_SPEED)->pos, 2);
        EXPECT_EQ(d.GetDlgItem(IDC_NORMAL_SPEED)->rangeMax, 3);
        EXPECT_EQ(d.GetDlgItem(IDC_BGM_VOLUME)->rangeMax, 5);
        EXPECT_EQ(d.GetDlgItem(IDC_TRANS_RATE)->rangeMax, 4);
        EXPECT_FALSE(d.GetDlgItem(IDC_AUTOPLAY_SETTINGS)->visible);
        u.DragTrackbar(IDC_BGM_VOLUME, 5);
        u.DragTrackbar(IDC_SE_VOLUME, 0);
        // Keys go to the control that has the focus, so the focus is moved before each key.
        d.SetFocusIndex(d.IndexOf(IDC_NORMAL_SPEED));
        u.Key(VK_END);  // "High": no delay
        d.SetFocusIndex(d.IndexOf(IDC_TRANS_RATE));
        u.Key(VK_LEFT);
        EXPECT_EQ(Count("UpdateVolumes"), 0);  // nothing before OK
        u.Click(IDOK);
    });
    Command(ID_SETTINGS);
    ASSERT_EQ(platform->headless->Dialogs.size(), 1u);
    EXPECT_STREQ(platform->headless->Dialogs[0].caption, kConfigCaption);
    // End takes the normal speed to position 3, so wait_normal is 3 - 3 = 0. vol_se and vol_bgm
    // are the dragged 0 and 5, and trans_rate went one to the left, from 2 to 1. The others are as
    // loaded.
    const std::vector<int> expected = {1, 0, 0, 5, 3, 1, 0, 0, 0};
    EXPECT_EQ(Settings(), expected);
    // The whole text is compared, so a missing, additional or reordered key fails too.
    EXPECT_EQ(StoreText(), StoreOf(expected));
    EXPECT_EQ(Count("UpdateVolumes"), 1);
    EXPECT_TRUE(InOrder(platform->steps, {"UpdateVolumes", "UpdateMessageWindowBack", "PresentScreen"}));
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_FALSE(view->m_host.m_bModalBusy);
    EXPECT_FALSE(view->m_host.m_bSkipping);
}

// The drag and the Reset before Escape have to be dropped with the dialog. No store is written
// beforehand, so an unwanted save shows as a file that exists.
TEST_F(SettingsDialog, CancelKeepsTheSettingsButStillStopsSkippingAndRedraws) {
    view->m_host.ResetStartValues();
    LoadSettings(*view);
    const std::vector<int> before = Settings();
    // The test never puts GS_CHOICE into g_nGameState, so finding it there afterwards shows that
    // the state was restored from this member.
    view->m_host.m_nSavedGameState = GS_CHOICE;
    view->m_host.m_bSkipping = TRUE;
    platform->steps.clear();
    platform->headless->DialogAnswers.push_back([](CDialogUser& u) {
        u.DragTrackbar(IDC_VOICE_VOLUME, 0);
        u.Click(IDC_RESET);
        u.Key(VK_ESCAPE);
    });
    Command(ID_SETTINGS);
    EXPECT_EQ(Settings(), before);
    EXPECT_FALSE(StoreExists());
    EXPECT_EQ(Count("UpdateVolumes"), 0);
    EXPECT_TRUE(InOrder(platform->steps, {"UpdateMessageWindowBack", "PresentScreen"}));
    EXPECT_EQ(g_nGameState, GS_CHOICE);
    EXPECT_FALSE(view->m_host.m_bModalBusy);
    EXPECT_FALSE(view->m_host.m_bSkipping);
}

// The first six stored values all differ from the defaults, so a Reset that missed one would show.
// The last three, 1, 0 and 1, have to come through unchanged.
TEST_F(SettingsDialog, ResetThenOkStoresTheDefaultsAndKeepsTheAutoPlayValues) {
    WriteStore(StoreOf({0, 3, 5, 0, 1, 4, 1, 0, 1}));
    view->m_host.ResetStartValues();
    LoadSettings(*view);
    platform->headless->DialogAnswers.push_back([](CDialogUser& u) {
        u.Click(IDC_RESET);
        u.Click(IDOK);
    });
    Command(ID_SETTINGS);
    EXPECT_EQ(StoreText(), StoreOf({1, 1, 3, 3, 3, 2, 1, 0, 1}));
}

// The ways the settings file cannot be written: each shows the failed-write box with the file and
// the cause, the settings chosen stay in force for the run, and what stands in the file's place is
// left as it was. One that is there but cannot be read is told at start too, and the defaults hold.
TEST_F(SettingsDialog, AStoreThatCannotBeWrittenIsToldAndTheChosenSettingsStay) {
    namespace fs = std::filesystem;
    const fs::path file = StorePath(), folder = file.parent_path();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* cause;
        bool asOrdinaryUser = false;
        const char* readCause = nullptr;  // the read box's cause at start, when there is one
    };
    const Case cases[] = {
        {"a file where the settings folder goes", [&] { std::ofstream{folder} << "not a folder"; },
         kMsgWriteFailedBadPath},
        {"a folder where the file goes", [&] { fs::create_directories(file); }, kMsgWriteFailedFolder, false,
         kMsgWriteFailedFolder},
        {"a FIFO where the file goes",
         [&] {
             fs::create_directories(folder);
             // A plain open of a FIFO blocks until the other end is opened, so a load or save that
             // did so would hang here. A failed ASSERT leaves just this lambda, not the test.
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         },
         kMsgWriteFailedNotFile, false, kMsgWriteFailedNotFile},
        {"a file the user may not read",
         [&] {
             WriteStore("wait_novel=2\nother_key=7\n");
             // The file may be written but not read. The expected write box still gives the denied
             // read as its cause, and other_key=7 has to survive.
             fs::permissions(file, fs::perms::owner_write);
             ASSERT_TRUE(GiveToOrdinaryUser(folder.parent_path()));
         },
         kMsgReadFailedDenied, true, kMsgReadFailedDenied},
        {"a link that leads nowhere",
         [&] {
             fs::create_directories(folder);
             // The target is relative to the link's folder, so writing through the link would
             // create gone.conf there, which the entry count at the end of the loop would catch.
             fs::create_symlink("gone.conf", file);
         },
         kMsgReadFailedNotFound, false, kMsgReadFailedNotFound},
        {"a link loop",
         [&] {
             fs::create_directories(folder);
             // The link names itself, so following it never arrives at a file.
             fs::create_symlink(file.filename(), file);
         },
         kMsgWriteFailedBadPath, false, kMsgWriteFailedBadPath},
        {"a file far larger than settings",
         [&] { WriteStore("wait_novel=2\nother_key=7\n#" + std::string(64 * 1024, 'x') + "\n"); },
         kMsgFileTooLarge, false, kMsgFileTooLarge},
        {"a file-size limit",
         [&] {
             WriteStore(StoreOf(kDefaults));
             // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
             // signal ignored the write returns an error, which the save can report.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit limit{0, RLIM_INFINITY};
             ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
             // Just the soft limit goes down. The hard limit stays, so the soft one can be raised
             // again after the case.
             limit.rlim_cur = 0;
             ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
         },
         kMsgWriteFailedDiskFull},
        {"a folder the user may not write",
         [&] {
             WriteStore(StoreOf(kDefaults));
             ASSERT_TRUE(GiveToOrdinaryUser(folder.parent_path()));
             // The store stays readable, so no read box is expected, but the folder takes no new
             // file beside it, which a write finished by a rename needs.
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         },
         kMsgWriteFailedDenied, true},
    };
    const CString shownFile = FromNativePath(file.string());
    auto boxTexts = [&] {
        std::vector<CString> texts;
        for (const auto& b : platform->headless->Boxes) texts.push_back(b.text);
        return texts;
    };
    // The boxes are cleared ahead of LoadSettings because a failed read is told there and belongs
    // to the expected list. The drag to 5 differs from the default 3, so a setting taken back
    // after the failed save would show.
    auto chooseAndConfirm = [&] {
        view->m_host.ResetStartValues();
        platform->headless->Boxes.clear();
        LoadSettings(*view);
        platform->headless->DialogAnswers.push_back([](CDialogUser& u) {
            u.DragTrackbar(IDC_BGM_VOLUME, 5);
            u.Click(IDOK);
        });
        Command(ID_SETTINGS);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copes with what the previous case left: remove_all also deletes a plain file standing in
        // the folder's place, and it removes links without following them.
        fs::remove_all(folder);
        fs::create_directories(folder.parent_path());
        c.prepare();
        // Looks at the link itself; following it would find nothing for the dangling link and fail
        // for the loop.
        const fs::file_status before = fs::symlink_status(file);
        // Read for a regular file alone, since reading the FIFO would block and the links lead to
        // no file.
        const std::string text = fs::is_regular_file(before) ? StoreText() : std::string();
        std::vector<CString> boxes{CString(kMsgWriteFailed) + shownFile + "\n\n" + c.cause};
        // The lists are compared in order, and the load comes before the save, so its box goes in
        // front.
        if (c.readCause) boxes.insert(boxes.begin(), CString(kMsgReadFailed) + shownFile + "\n\n" + c.readCause);
        // Changes made in the child do not reach this process, so the child compares for itself
        // and answers by exit code: 0 for a match, 1 for a difference, 2 when it could not change
        // its user.
        if (c.asOrdinaryUser) {
            // Root writes anywhere: the refusal is met by an ordinary user in a child process.
            EXPECT_EXIT(
                {
                    if (!BecomeOrdinaryUser()) std::_Exit(2);
                    chooseAndConfirm();
                    std::_Exit(boxTexts() == boxes && view->m_host.m_nVolBGM == 5 && Settings()[0] == 1 ? 0 : 1);
                },
                ::testing::ExitedWithCode(0), "");
        } else {
            chooseAndConfirm();
            EXPECT_EQ(boxTexts(), boxes);
            EXPECT_EQ(view->m_host.m_nVolBGM, 5);
        }
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Raising the soft limit up to the hard one needs no privilege. It has to happen before
        // the next case writes its store.
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Gives the owner access again, so the folder can be listed below and emptied for the next
        // case.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(fs::symlink_status(file).type(), before.type());
        if (fs::is_regular_file(before)) {
            EXPECT_EQ(StoreText(), text);
        }
        if (fs::is_symlink(before)) {
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
                << "something made beside the link";
        }
    }
}

// After the key the effect trackbar stands at 2 while m_nSePos is still 1; letting go of the music
// trackbar at 4 brings both positions over.
TEST(ConfigDlg, LettingGoOfATrackbarMovesEveryControlIntoTheMembers) {
    DialogRecorder recorder;
    CConfigDlg dlg;
    dlg.m_nBgmPos = 1;
    dlg.m_nSePos = 1;
    recorder.answers.push_back([&](CDialogUser& u) {
        // The keys move a trackbar without telling the dialog.
        u.Dialog().SetFocusIndex(u.Dialog().IndexOf(IDC_SE_VOLUME));
        u.Key(VK_RIGHT);
        EXPECT_EQ(dlg.m_nSePos, 1);
        u.DragTrackbar(IDC_BGM_VOLUME, 4);
        EXPECT_EQ(dlg.m_nBgmPos, 4);
        EXPECT_EQ(dlg.m_nSePos, 2);
        u.Click(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The layout: 199 x 193 dialog units, the controls where the resource puts them.
    const DialogTemplate t = ConfigDialogTemplate();
    EXPECT_EQ(t.cx, 199);
    EXPECT_EQ(t.cy, 193);
    // An id the template lacks gives a default entry, so a missing control still reaches the
    // comparison below, which names its id.
    auto find = [&](int id) {
        for (const auto& c : t.controls)
            if (c.id == id) return c;
        return DialogControlTemplate{};
    };
    const struct {
        int id, x, y, cx, cy;
    } placed[] = {{IDC_BGM_VOLUME, 30, 26, 85, 13}, {IDC_SE_VOLUME, 30, 42, 85, 13}, {IDC_VOICE_VOLUME, 30, 58, 85, 13},
                  {IDC_NORMAL_SPEED, 30, 103, 85, 13}, {IDC_NOVEL_SPEED, 30, 120, 85, 13},
                  {IDC_TRANS_RATE, 30, 164, 85, 12}, {IDOK, 132, 123, 60, 18}, {IDCANCEL, 132, 145, 60, 18},
                  {IDC_RESET, 132, 168, 60, 18}, {IDC_AUTOPLAY_SETTINGS, 132, 7, 60, 18}};
    for (const auto& p : placed) {
        const DialogControlTemplate c = find(p.id);
        EXPECT_EQ((std::vector<int>{c.x, c.y, c.cx, c.cy}), (std::vector<int>{p.x, p.y, p.cx, p.cy})) << p.id;
    }
}

// The values do not always read like the member names: m_nStop at 1 checks IDC_GO_ON_AT_CHOICE,
// and m_nEffect at 0 checks IDC_EFFECT_SKIP.
TEST(AutoPlayDlg, RadioPairsShowTheValuesClicksTakeThemAndResetClearsThem) {
    DialogRecorder recorder;
    CAutoPlayDlg dlg;
    dlg.m_nSkip = 1;
    dlg.m_nEffect = 0;
    dlg.m_nStop = 1;
    recorder.answers.push_back([&](CDialogUser& u) {
        CDialog& d = u.Dialog();
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SKIP_ALL));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_EFFECT_SKIP));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_GO_ON_AT_CHOICE));
        EXPECT_FALSE(d.IsDlgButtonChecked(IDC_STOP_AT_CHOICE));
        u.Click(IDC_EFFECT_KEEP);
        EXPECT_EQ(dlg.m_nEffect, 1);  // a click moves the buttons into the members at once
        u.Click(IDC_RESET);
        EXPECT_EQ((std::vector<int>{dlg.m_nSkip, dlg.m_nEffect, dlg.m_nStop}), (std::vector<int>{0, 0, 0}));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SKIP_READ));
        // Reset left 0, 0, 0; this click changes m_nStop alone, which gives the 0, 0, 1 expected
        // after the dialog.
        u.Click(IDC_GO_ON_AT_CHOICE);
        u.Key(VK_RETURN);  // the default button: OK
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ((std::vector<int>{dlg.m_nSkip, dlg.m_nEffect, dlg.m_nStop}), (std::vector<int>{0, 0, 1}));
    const DialogTemplate t = AutoPlayDialogTemplate();
    EXPECT_EQ(t.cx, 169);
    EXPECT_EQ(t.cy, 113);
}

// A timed text pause running when the system menu opened ends while the dialog is up.
TEST_F(SettingsDialog, ATextPauseThatEndsUnderTheDialogEndsAfterItWithTheStateBack) {
    view->m_host.m_nSavedGameState = GS_TEXT_PAUSE;
    g_nGameState = GS_TEXT_PAUSE;
    StartTimer(*view, TMR_TEXT_WAIT, 5 * 16);
    StartTimer(*view, TMR_MAP_ANIM, 50);
    platform->headless->DialogAnswers.push_back([&](CDialogUser& u) {
        // 300 ms is past the pause's 80 ms and the map animation's 50 ms, so both slots come due
        // while the dialog is open.
        u.Wait(300);
        // The pause's end waits for the dialog.
        EXPECT_EQ(Count("ContinueMessage"), 0);
        // The animation's tick came as well, and its resume is marked as held until the dialog has
        // closed.
        EXPECT_TRUE(view->m_host.m_bResumeHeld[TMR_MAP_ANIM]);
        u.Click(IDCANCEL);
    });
    platform->steps.clear();
    Command(ID_SETTINGS);
    // The state went back to the pause's, then the pause ended: nothing is left waiting on a
    // slot that no longer runs.
    EXPECT_TRUE(InOrder(platform->steps, {"PresentScreen", "ContinueMessage"}));
    EXPECT_EQ(Count("ContinueMessage"), 1);
    EXPECT_FALSE(IsTimerRunning(TMR_TEXT_WAIT));
    EXPECT_FALSE(view->m_host.m_bResumeHeld[TMR_MAP_ANIM]);
    // Once the dialog is gone the pause's slot runs its job at once again.
    StartTimer(*view, TMR_TEXT_WAIT, 16);
    // 20 ms covers the 16 ms period once, so the count goes from 1 to 2 without a dialog to wait
    // for.
    RunFor(20);
    EXPECT_EQ(Count("ContinueMessage"), 2);
    StopTimer(*view, TMR_MAP_ANIM);
}

}  // namespace
}  // namespace tessel::test
