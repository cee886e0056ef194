#include <gtest/gtest.h>

#include <string>

#include "host/BacklogDlg.h"
#include "host/TimerTable.h"
#include "platform/core/Encoding.h"
#include "platform/ui/DialogControlParts.h"
#include "platform/ui/DialogLayout.h"
#include "tests/host/DialogEngine.h"
#include "text/view/Backlog.h"

namespace tessel::test {
namespace {

constexpr const char kOpenFailed[] =
    "\x83t\x83@\x83" "C\x83\x8b\x82\xcc\x83I\x81[\x83v\x83\x93\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd";

// Entry i: a line of story text and its line break.
std::vector<CString> Entries(int from, int to) {
    std::vector<CString> out;
    for (int i = from; i <= to; ++i) out.push_back(CString::Formatted("<%d>", i));
    return out;
}
CString Joined(const std::vector<CString>& entries) {
    CString s;
    for (const auto& e : entries) s += e;
    return s;
}

using BacklogViewer = DialogEngine;

TEST_F(BacklogViewer, ShowsTheLastFiveHundredEntriesOfThoseCounted) {
    struct Case {
        int written;  // entries in the file
        int counted;  // entries the view counted
        int first, last;  // shown
    };
    const Case cases[] = {
        {0, 0, 1, 0},
        {3, 3, 1, 3},
        {501, 501, 2, 501},
        {600, 600, 101, 600},
        {3, 10, 1, 3},  // fewer in the file than counted: what is there
    };
    for (const Case& c : cases) {
        MakeBacklog(Entries(1, c.written));
        view->m_text.m_backlog.m_nBacklogCount = c.counted;
        CString shown = "unset";
        platform->headless->DialogAnswers.push_back([&](CDialogUser& u) {
            shown = u.Dialog().GetDlgItemText(IDC_HISTORY);
            u.Key(VK_ESCAPE);
        });
        Command(ID_BACKLOG);
        EXPECT_STREQ(shown, Joined(Entries(c.first, c.last))) << c.written << "/" << c.counted;
        EXPECT_TRUE(platform->headless->Boxes.empty());
    }
}

TEST_F(BacklogViewer, OpensBesideTheViewsCornerScrolledToTheEndOfLongText) {
    platform->headless->SetClientOrigin(POINT{200, 100});
    // 500 entries of 60 full-width characters: several lines each, far more than 200 lines.
    std::string wide;
    for (int i = 0; i < 60; ++i) wide += "\x82\xa0";  // あ
    std::vector<CString> entries;
    for (int i = 0; i < 250; ++i) {
        entries.push_back(CString(wide.c_str()));
        entries.push_back("\r\n");
    }
    MakeBacklog(entries);
    view->m_host.m_nSavedGameState = GS_WAIT_CLICK;
    int lines = 0, first = -1, visible = 0;
    bool endedByEnter = true, upAfterRightClick = false;
    platform->headless->DialogAnswers.push_back([&](CDialogUser& u) {
        CDialog& d = u.Dialog();
        EXPECT_EQ(g_nGameState, GS_RUN);
        EXPECT_TRUE(view->m_host.m_bModalBusy);
        ASSERT_TRUE(d.ExplicitPosition());
        EXPECT_EQ(*d.ExplicitPosition(), (POINT{201, 101}));
        EXPECT_TRUE(d.GetTemplate().caption.IsEmpty());
        EXPECT_TRUE(d.GetTemplate().style & WS_SYSMENU);
        EXPECT_FALSE(d.GetTemplate().style & DS_CENTER);
        lines = static_cast<int>(d.SendDlgItemMessage(IDC_HISTORY, EM_GETLINECOUNT));
        first = static_cast<int>(d.SendDlgItemMessage(IDC_HISTORY, EM_GETFIRSTVISIBLELINE));
        const CDialogControl& c = *d.GetDlgItem(IDC_HISTORY);
        visible = EditVisibleLines(EditPartsOf(u.ControlRect(IDC_HISTORY), c.tmpl.style), d.Layout().lineHeight);
        // Enter stays in the box; a right click on the face does nothing.
        u.Key(VK_RETURN);
        endedByEnter = d.IsModalEnded();
        u.RightClick(POINT{1, 1});
        upAfterRightClick = !d.IsModalEnded();
        u.Key(VK_ESCAPE);
    });
    Command(ID_BACKLOG);
    EXPECT_GT(lines, 220 + visible);
    // The last line is the box's last visible one.
    EXPECT_EQ(first, lines - visible);
    EXPECT_FALSE(endedByEnter);
    EXPECT_TRUE(upAfterRightClick);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_FALSE(view->m_host.m_bModalBusy);
}

TEST_F(BacklogViewer, WritesWhileItIsUpWaitAndTheFileIsAppendedToAfterwards) {
    MakeBacklog(Entries(1, 3));
    platform->headless->DialogAnswers.push_back([&](CDialogUser& u) {
        EXPECT_FALSE(view->m_text.m_backlog.m_fileBacklog.IsOpen());
        // A script resumed under the viewer writes a message.
        EXPECT_NO_THROW(AppendBacklog(*view, {"<4>", "\r\n"}));
        EXPECT_EQ(view->m_text.m_backlog.m_nBacklogCount, 3);
        u.Key(VK_ESCAPE);
    });
    Command(ID_BACKLOG);
    ASSERT_TRUE(view->m_text.m_backlog.m_fileBacklog.IsOpen());
    AppendBacklog(*view, {"<5>"});
    EXPECT_EQ(view->m_text.m_backlog.m_nBacklogCount, 6);
    view->m_text.m_backlog.m_fileBacklog.Flush();
    EXPECT_EQ(BacklogEntries(), (std::vector<CString>{"<1>", "<2>", "<3>", "<4>", "\r\n", "<5>"}));
}

TEST_F(BacklogViewer, AFileThatCannotBeReadOrReopenedIsReportedOrMadeAnew) {
    // Gone before the viewer opens: the box, and an empty text.
    MakeBacklog(Entries(1, 2));
    view->m_text.m_backlog.m_fileBacklog.Abort();
    std::filesystem::remove(dir.file("rbtmp"));
    CString shown = "unset";
    platform->headless->DialogAnswers.push_back([&](CDialogUser& u) {
        shown = u.Dialog().GetDlgItemText(IDC_HISTORY);
        // Meanwhile the file's place is taken by a link that leads nowhere: it cannot be opened
        // again, so it is made anew, with what was written meanwhile.
        std::filesystem::create_symlink(dir.file("missing/rbtmp"), dir.file("rbtmp"));
        AppendBacklog(*view, {"<new>"});
        u.Key(VK_ESCAPE);
    });
    Command(ID_BACKLOG);
    ASSERT_EQ(platform->headless->Boxes.size(), 1u);
    EXPECT_STREQ(platform->headless->Boxes[0].text, kOpenFailed);
    EXPECT_TRUE(shown.IsEmpty());
    ASSERT_TRUE(view->m_text.m_backlog.m_fileBacklog.IsOpen());
    EXPECT_EQ(view->m_text.m_backlog.m_nBacklogCount, 1);
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("rbtmp")));
    view->m_text.m_backlog.m_fileBacklog.Flush();
    EXPECT_EQ(BacklogEntries(), (std::vector<CString>{"<new>"}));
}

TEST_F(BacklogViewer, ATextPauseThatEndsUnderTheViewerEndsAfterIt) {
    MakeBacklog(Entries(1, 1));
    view->m_host.m_nSavedGameState = GS_TEXT_PAUSE;
    g_nGameState = GS_TEXT_PAUSE;
    StartTimer(*view, TMR_TEXT_WAIT, 3 * 16);
    platform->headless->DialogAnswers.push_back([&](CDialogUser& u) {
        u.Wait(200);
        EXPECT_EQ(Count("ContinueMessage"), 0);
        u.Key(VK_ESCAPE);
    });
    platform->steps.clear();
    Command(ID_BACKLOG);
    EXPECT_EQ(Count("ContinueMessage"), 1);
    EXPECT_FALSE(IsTimerRunning(TMR_TEXT_WAIT));
    EXPECT_EQ(g_nGameState, GS_RUN);  // no piece was left: the message ended and the script went on
}

}  // namespace
}  // namespace tessel::test
