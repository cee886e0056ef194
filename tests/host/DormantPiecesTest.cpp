// The host pieces nothing in the game reaches: the image-number dialog through the headless
// dialog responder, the event-wait thread signalled from the test, the pair list, the int holder
// and the graph release.
#include <thread>

#include "host/DormantPieces.h"
#include "host/EventWait.h"
#include "host/ImageNoDlg.h"
#include "platform/msg/WorkerThread.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/DialogMessages.h"
#include "sound/view/Movie.h"
#include "tests/script/runloop/RunLoopFixture.h"
#include "tests/sound/SoundFixtures.h"

namespace tessel::test {
namespace {

using ImageNoDialog = StartedEngine;

// The answer is queued before DoModal and runs while the dialog is up, so it can watch
// dlg.m_nImageNo after each change. The 42 set beforehand has to show in the edit box by then.
TEST_F(ImageNoDialog, EveryChangeThatReadsAsANumberIsTakenAndOtherTextsKeepTheLastOne) {
    CImageNoDlg dlg(view);
    EXPECT_EQ(dlg.m_nImageNo, 0u);
    dlg.m_nImageNo = 42;
    std::vector<UINT> seen;
    platform->headless->DialogAnswers.push_back([&](CDialogUser& u) {
        CDialog& d = u.Dialog();
        EXPECT_EQ(d.GetDlgItemText(IDC_IMAGE_NO), "42");
        EXPECT_TRUE(d.GetDlgItem(IDC_IMAGE_NO)->tmpl.style & ES_RIGHT);
        struct Step {
            const char* text;
            UINT value;
        };
        // The steps run in order on one dialog, so a refused text is expected to leave the value
        // of the last row that was taken: "-1" still finds the 1234 of the first row. 4294967296
        // is 2 to the 32nd, one more than a UINT holds, and leaves the 4294967295 taken just
        // before it.
        const Step steps[] = {
            {"1234", 1234},
            {"", 1234},             // emptied to type a new number
            {"12a", 1234},          // not a number
            {"-1", 1234},           // no sign
            {" 7 ", 7},             // blanks around it
            {"4294967295", 4294967295u},
            {"4294967296", 4294967295u},  // past the largest
            {"99999999999999999999", 4294967295u},
        };
        for (const Step& s : steps) {
            u.SetText(IDC_IMAGE_NO, s.text);
            EXPECT_EQ(dlg.m_nImageNo, s.value) << '"' << s.text << '"';
        }
        // Typed a character at a time and taken back with Backspace.
        u.SetText(IDC_IMAGE_NO, "");
        u.Type(IDC_IMAGE_NO, "305");
        EXPECT_EQ(dlg.m_nImageNo, 305u);
        // The text goes from 305 to 30, then to 3 and then to nothing. The empty text is no
        // number, so the third Backspace leaves the 3.
        u.Key(VK_BACK);
        EXPECT_EQ(dlg.m_nImageNo, 30u);
        u.Key(VK_BACK);
        u.Key(VK_BACK);
        EXPECT_EQ(d.GetDlgItemText(IDC_IMAGE_NO), "");
        EXPECT_EQ(dlg.m_nImageNo, 3u) << "the last text that was a number";
        EXPECT_TRUE(platform->headless->Boxes.empty()) << "a change shows no message";
        // The member still holds 3 but the box is empty, so the text becomes "8" and OK gives 8,
        // not 38.
        u.Type(IDC_IMAGE_NO, "8");
        u.Click(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nImageNo, 8u);
    EXPECT_TRUE(platform->headless->Boxes.empty());
}

TEST_F(ImageNoDialog, OkRefusesATextThatIsNoNumberAndKeepsTheDialogUp) {
    CImageNoDlg dlg(view);
    platform->headless->DialogAnswers.push_back([&](CDialogUser& u) {
        // An empty text, letters and one past the largest UINT are refused on OK, although the
        // same texts pass silently as mere changes.
        for (const char* bad : {"", "abc", "4294967296"}) {
            u.SetText(IDC_IMAGE_NO, bad);
            u.Click(IDOK);
            EXPECT_FALSE(u.Dialog().IsModalEnded()) << bad;
        }
        // The same dialog must still accept a good number after three refusals; this is what lets
        // DoModal return IDOK.
        u.SetText(IDC_IMAGE_NO, "5");
        u.Click(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nImageNo, 5u);
    // One box for each refused text and none for the 5.
    ASSERT_EQ(platform->headless->Boxes.size(), 3u);
    EXPECT_EQ(platform->headless->Boxes[0].text, Sjis("0 以上の整数を入力してください。"));
}

// Looks at the template alone, so it needs no started engine and opens no dialog.
TEST(ImageNoDialogTemplate, IsDialog148WithItsCaptionSizeAndControls) {
    const DialogTemplate t = ImageNoDialogTemplate();
    EXPECT_EQ(CImageNoDlg::IDD, 148);
    EXPECT_EQ(t.caption, Sjis("画像ナンバー初期値設定"));
    EXPECT_EQ(t.cx, 131);
    EXPECT_EQ(t.cy, 49);
    ASSERT_EQ(t.controls.size(), 3u);
    const DialogControlTemplate& edit = t.controls[0];
    EXPECT_EQ(edit.id, IDC_IMAGE_NO);
    EXPECT_EQ(edit.kind, DialogControlKind::Edit);
    // The edit box starts at 7 and is 117 wide, so it ends at 124 and leaves the same margin of 7
    // in the width of 131.
    EXPECT_EQ((std::vector<int>{edit.x, edit.y, edit.cx, edit.cy}), (std::vector<int>{7, 7, 117, 14}));
    EXPECT_EQ(t.controls[1].id, IDOK);
    EXPECT_EQ(t.controls[2].id, IDCANCEL);
    EXPECT_EQ(t.controls[2].text, Sjis("ｷｬﾝｾﾙ"));
}

using EventWaitThread = StartedEngine;

TEST_F(EventWaitThread, TheFirstTwoEventsPostTheSignalAndTheThirdEndsTheThread) {
    CHostPart& h = view->m_host;
    // Auto-reset events that start unsignalled: one SetEvent wakes the thread once. They must
    // exist before the thread starts, since it waits on these handles.
    for (HANDLE& e : h.m_hEvents) e = CreateEvent(FALSE, FALSE);
    CWorkerThread thread;
    ASSERT_TRUE(thread.Start(EventWaitThreadProc, view));
    // Each signal arrives in the UI thread's queue as WM_EVENTSIGNAL with its event's number.
    auto next = [&]() -> int {
        MSG msg;
        // The worker runs in real time while the engine's clock is virtual, so this polls with
        // short sleeps. After 2000 tries it gives -1, which matches no event number and fails the
        // caller's check instead of hanging.
        for (int i = 0; i < 2000; ++i) {
            if (PeekMessage(&msg, PM_REMOVE)) {
                if (msg.message == WM_EVENTSIGNAL) {
                    EXPECT_EQ(msg.hwnd, view->GetSafeHwnd());
                    EXPECT_EQ(msg.lParam, 0);
                    EXPECT_EQ(DispatchMessage(&msg), 0);
                    return static_cast<int>(msg.wParam);
                }
                // Other messages that come first are handled as the normal loop would and don't
                // count as the signal.
                DispatchMessage(&msg);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return -1;
    };
    // Event 1 goes before event 0, so the number received must be the event's index and not a
    // count of signals.
    SetEvent(h.m_hEvents[1]);
    EXPECT_EQ(next(), 1);
    SetEvent(h.m_hEvents[0]);
    EXPECT_EQ(next(), 0);
    EXPECT_FALSE(thread.HasEnded());
    SetEvent(h.m_hEvents[2]);
    EXPECT_TRUE(thread.Join());
    EXPECT_EQ(thread.GetExitCode(), 0u);
    // A failed wait (the events are gone) ends it too.
    for (HANDLE& e : h.m_hEvents) CloseHandle(e);
    // The array still holds the closed handles, so the wait fails at once; without that the thread
    // would wait forever and Join would not return.
    ASSERT_TRUE(thread.Start(EventWaitThreadProc, view));
    EXPECT_TRUE(thread.Join());
    EXPECT_EQ(thread.GetExitCode(), 0u);
    // The handles are closed already, so their old values are cleared before the fixture takes the
    // engine down.
    for (HANDLE& e : h.m_hEvents) e = 0;
}

TEST(DormantMembers, ThePairListAppendsInBlocksOfTenAndTheHolderGivesBackWhatItStores) {
    CPairListWnd list;
    // Eleven pairs are one more than a block holds, so the last one forces a second block.
    for (int i = 0; i < 11; ++i) list.AddPair(i, -i);
    ASSERT_EQ(list.Pairs().size(), 11u);
    EXPECT_EQ(list.Pairs().front(), std::make_pair(0, 0));
    EXPECT_EQ(list.Pairs().back(), std::make_pair(10, -10));
    // Two blocks of ten give room for 20. A vector left to double from one would stand at 16 here.
    EXPECT_EQ(list.Pairs().capacity(), 2 * CPairListWnd::kBlockSize);
    EXPECT_EQ(list.GetSafeHwnd(), 0u) << "never created as a window";
    CIntHolder holder;
    EXPECT_EQ(holder.GetValue(), 0);
    EXPECT_EQ(holder.SetValue(-7), -7);
    EXPECT_EQ(holder.GetValue(), -7);
}

using GraphRelease = ScriptRun;

TEST_F(GraphRelease, ReleasesTheChannelBuffersAndLeavesNoGraphInterface) {
    // The archive has to be in place before the script runs, as its bgm command loads the wave
    // from it.
    WriteArchive(dir, "sound/03", {{"bgm01.wav", PcmWave(Bytes(44100))}});
    Run("bgm \"bgm01\"\n" + std::string(kHalt));
    // Without a buffer to begin with, the check after the release would prove nothing.
    ASSERT_TRUE(view->m_sound.m_bufBGM.m_pBuffer);
    ReleaseGraph(*view);
    EXPECT_FALSE(view->m_sound.m_bufBGM.m_pBuffer);
    EXPECT_FALSE(g_pGraph);
    EXPECT_FALSE(g_pVideoWindow);
    NoOpHook(*view, nullptr);
    // The script must still stand at its halt after both calls.
    EXPECT_TRUE(Halted());
}

}  // namespace
}  // namespace tessel::test
