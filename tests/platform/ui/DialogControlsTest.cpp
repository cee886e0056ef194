/*
 * Drives dialog controls through whole modal runs. RunDialog installs a recorder and calls
 * DoModal; while the dialog is up the scripted answer gets a CDialogUser, sends mouse and key
 * input through it and reads control state, and the replies then press a button. ControlsDialog
 * logs the commands and notifications it receives, so checks made after the run can compare their
 * exact order with the exchanged members. The line wrapping test needs no dialog and calls the
 * wrapping function directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/msg/Clock.h"
#include "platform/ui/DialogControlParts.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/DialogPainter.h"
#include "platform/ui/DialogUser.h"
#include "platform/ui/EditWrap.h"
#include "platform/ui/MessageBoxPainter.h"
#include "tests/support/DialogRecorder.h"

namespace tessel::test {
namespace {

constexpr int kLevel = 10, kSpeed = 11, kRadioA = 20, kRadioB = 21, kRadioC = 22, kRadioD = 23, kText = 30;
// "ＭＳ Ｐゴシック"
constexpr const char kFontFace[] = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";



// The order of the controls matters: the first trackbar takes the initial focus and Tab goes from
// it to the second. WS_GROUP on a and on c starts a radio group at each, so c also closes the
// group of a and b; without it the arrow keys and the exchanged index would run over all four
// buttons.
DialogTemplate ControlsTemplate(DWORD editStyle) {
    DialogTemplate t;
    t.caption = "controls";
    t.fontFace = kFontFace;
    t.cx = 220;
    t.cy = 160;
    t.controls = {
        MakeDialogControl(DialogControlKind::Trackbar, kLevel, "", 10, 10, 85, 13, TBS_AUTOTICKS | WS_TABSTOP),
        MakeDialogControl(DialogControlKind::Trackbar, kSpeed, "", 10, 30, 85, 13, TBS_AUTOTICKS | WS_TABSTOP),
        MakeDialogControl(DialogControlKind::GroupBox, IDC_STATIC, "group", 5, 48, 100, 40),
        MakeDialogControl(DialogControlKind::RadioButton, kRadioA, "a", 10, 58, 40, 10, WS_GROUP | WS_TABSTOP),
        MakeDialogControl(DialogControlKind::RadioButton, kRadioB, "b", 55, 58, 40, 10),
        MakeDialogControl(DialogControlKind::RadioButton, kRadioC, "c", 10, 72, 40, 10, WS_GROUP | WS_TABSTOP),
        MakeDialogControl(DialogControlKind::RadioButton, kRadioD, "d", 55, 72, 40, 10),
        MakeDialogControl(DialogControlKind::Edit, kText, "", 110, 5, 100, 80, editStyle),
        MakeDialogControl(DialogControlKind::DefPushButton, IDOK, "OK", 110, 120, 40, 14),
        MakeDialogControl(DialogControlKind::PushButton, IDCANCEL, "Cancel", 160, 120, 40, 14),
    };
    return t;
}

// Two trackbars (0 to 5, 0 to 3), two radio pairs, a text box, OK and Cancel, with every
// notification kept.
class ControlsDialog : public CDialog {
public:
    explicit ControlsDialog(DWORD editStyle = ES_MULTILINE | ES_READONLY | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP)
        : CDialog(ControlsTemplate(editStyle)) {}
    // DDX_Radio is given only the first button of a group and exchanges a zero-based index within
    // it, with -1 for none checked. The defaults 1 and -1 therefore show b checked and leave c and
    // d clear.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Slider(pDX, kLevel, m_nLevel);
        DDX_Slider(pDX, kSpeed, m_nSpeed);
        DDX_Radio(pDX, kRadioA, m_nFirst);
        DDX_Radio(pDX, kRadioC, m_nSecond);
        DDX_Control(pDX, kText, m_edit);
        DDX_Text(pDX, kText, m_strText);
    }
    BOOL OnInitDialog() override {
        // The ranges must be set before the base call, because that call moves m_nLevel and
        // m_nSpeed into the trackbars as positions.
        SendDlgItemMessage(kLevel, TBM_SETRANGE, TRUE, MAKELPARAM(0, 5));
        SendDlgItemMessage(kSpeed, TBM_SETRANGE, TRUE, MAKELPARAM(0, 3));
        return CDialog::OnInitDialog();
    }
    BOOL OnCommand(int id) override {
        // Logged before the base class acts, so the IDOK that ends the run is in the list too.
        commands.push_back(id);
        return CDialog::OnCommand(id);
    }
    BOOL OnControlNotify(int id, UINT code) override {
        notes.emplace_back(id, code);
        return TRUE;
    }
    void OnRButtonDown(UINT, POINT) override { ++rightClicks; }
    int m_nLevel = 2, m_nSpeed = 1, m_nFirst = 1, m_nSecond = -1;
    CString m_strText;
    CEdit m_edit;
    std::vector<int> commands;
    std::vector<std::pair<int, UINT>> notes;
    int rightClicks = 0;
};

// Runs the dialog with one scripted answer and the given button replies.
int RunDialog(CDialog& dlg, DialogAnswer answer, std::deque<int> replies = {IDOK}) {
    DialogRecorder recorder;
    recorder.answers.push_back(std::move(answer));
    recorder.replies = std::move(replies);
    return dlg.DoModal();
}

TEST(EditWrap, LinesBreakAtLineEndsBlanksAndWideCharacters) {
    // Single-byte characters are 6 pixels, double-byte ones 12.
    const CharWidth width = [](const std::string& ch) { return ch.size() == 2 ? 12 : 6; };
    // Four characters of two bytes each, so substr(0, 4) below is two whole characters, not four.
    const std::string kana = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6";  // あいうえ
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    // Widths to check by hand: "aaa bbb " is 8 * 6 = 48 and just fits 48, blank included. At 40
    // only six characters fit, so the line goes back to the blank after "aaa". Two kana take 24 of
    // 30 and a third would need 36. "ab" with two kana is 12 + 24 = 36, an exact fit. At width 1 a
    // line still takes one character, without which wrapping could not advance.
    const Case cases[] = {
        {"", 60, {""}},
        {"ab\r\ncd\nef\r\n", 60, {"ab", "cd", "ef", ""}},
        {"aaa bbb ccc", 48, {"aaa bbb ", "ccc"}},          // after the last blank that fits
        {"aaa bbb ccc", 40, {"aaa ", "bbb ", "ccc"}},
        {"aaaaaaaaaa", 30, {"aaaaa", "aaaaa"}},            // one long word: where it does not fit
        {kana + kana, 30, {kana.substr(0, 4), kana.substr(4, 4), kana.substr(0, 4), kana.substr(4, 4)}},
        {"ab" + kana, 36, {"ab" + kana.substr(0, 4), kana.substr(4)}},  // before a wide character
        {"x", 1, {"x"}},                                    // narrower than a character
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        // A wrapped line is a byte offset and length in the original text. The length leaves out
        // the line break but keeps a trailing blank, and a text that ends in a break yields a last
        // empty line.
        for (const EditLine& l : WrapEditText(c.text, c.width, width)) got.push_back(c.text.substr(l.start, l.length));
        EXPECT_EQ(got, c.lines) << c.text << " at " << c.width;
    }
}

// The level goes from 2 to 5, stays at 5 when dragged to 9, and the page click takes it to 4. Tab
// then moves to the speed, whose range is 0 to 3: End gives 3, Left 2, and Page Up 1, since a
// fifth of 3 rounds down to 0 and the least step is 1.
TEST(DialogControls, TrackbarsFollowDragsClicksAndKeysAndTellOnlyTheMouseRelease) {
    ControlsDialog dlg;
    std::vector<int> seen;
    EXPECT_EQ(RunDialog(dlg,
                  [&](CDialogUser& u) {
                      EXPECT_EQ(u.Dialog().FocusIndex(), 0);  // the first control that takes the focus
                      u.DragTrackbar(kLevel, 5);
                      seen.push_back(u.Dialog().GetDlgItem(kLevel)->pos);
                      u.DragTrackbar(kLevel, 9);  // past the end
                      seen.push_back(u.Dialog().GetDlgItem(kLevel)->pos);
                      // A click left of the thumb steps a page (a fifth of the range, at least 1).
                      const RECT r = u.ControlRect(kLevel);
                      // With the position at 5 the thumb stands at the right end, so a point 9
                      // pixels from the left edge is on the track before it.
                      u.Input().MouseDown(DialogMouseButton::Left, POINT{r.left + 9, r.top + 8});
                      u.Input().MouseUp(DialogMouseButton::Left, POINT{r.left + 9, r.top + 8});
                      seen.push_back(u.Dialog().GetDlgItem(kLevel)->pos);
                      u.Key(VK_TAB);
                      u.Key(VK_END);
                      seen.push_back(u.Dialog().GetDlgItem(kSpeed)->pos);
                      u.Key(VK_LEFT);
                      u.Key(VK_PRIOR);
                      seen.push_back(u.Dialog().GetDlgItem(kSpeed)->pos);
                  }),
              IDOK);
    EXPECT_EQ(seen, (std::vector<int>{5, 5, 4, 3, 1}));
    // OK copied the last positions back. The speed ends on the value it started with, so only the
    // positions in seen prove that its keys worked.
    EXPECT_EQ(dlg.m_nLevel, 4);
    EXPECT_EQ(dlg.m_nSpeed, 1);
    // Three mouse releases on the first trackbar; the keys sent none.
    const std::vector<std::pair<int, UINT>> released(3, {kLevel, UINT{NM_RELEASEDCAPTURE}});
    EXPECT_EQ(dlg.notes, released);
}

TEST(DialogControls, RadioGroupsExchangeTheirIndexAndClickWithinTheirGroup) {
    ControlsDialog dlg;
    EXPECT_EQ(RunDialog(dlg,
                  [](CDialogUser& u) {
                      CDialog& d = u.Dialog();
                      // Shown from the members: b checked, nothing in the second group.
                      EXPECT_TRUE(d.IsDlgButtonChecked(kRadioB));
                      EXPECT_FALSE(d.IsDlgButtonChecked(kRadioA));
                      EXPECT_FALSE(d.IsDlgButtonChecked(kRadioC) || d.IsDlgButtonChecked(kRadioD));
                      // The click also puts the focus on a, which is where the arrow keys below
                      // start from.
                      u.Click(kRadioA);
                      EXPECT_TRUE(d.IsDlgButtonChecked(kRadioA));
                      EXPECT_FALSE(d.IsDlgButtonChecked(kRadioB));
                      // The arrows move the check round its own group only.
                      u.Key(VK_LEFT);
                      EXPECT_TRUE(d.IsDlgButtonChecked(kRadioB));
                      // With two buttons in the group each arrow wraps: Left from a reached b,
                      // Right returns to a, and Right again gives b.
                      u.Key(VK_RIGHT);
                      u.Key(VK_RIGHT);
                      EXPECT_TRUE(d.IsDlgButtonChecked(kRadioB));
                      EXPECT_FALSE(d.IsDlgButtonChecked(kRadioC));
                      u.ClickRadio(kRadioD);
                  }),
              IDOK);
    EXPECT_EQ(dlg.m_nFirst, 1);
    EXPECT_EQ(dlg.m_nSecond, 1);
    // An arrow that moves the check sends a command just as a click does: a from the click, b, a,
    // b from the three arrows, d from the second group, then OK.
    EXPECT_EQ(dlg.commands, (std::vector<int>{kRadioA, kRadioB, kRadioA, kRadioB, kRadioD, IDOK}));
}

// A text of n numbered lines.
CString Lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "line " + std::to_string(i) + "\r\n";
    return CString(s.c_str());
}

TEST(DialogControls, EditBoxScrollsByItsMessagesTheWheelTheBarAndTheKeys) {
    ControlsDialog dlg;
    dlg.m_strText = Lines(100);
    RunDialog(dlg, [](CDialogUser& u) {
        CDialog& d = u.Dialog();
        // A reference to the live control, so c.firstLine read further down is the scroll position
        // at that moment.
        const CDialogControl& c = *d.GetDlgItem(kText);
        const int visible = EditVisibleLines(EditPartsOf(u.ControlRect(kText), c.tmpl.style), d.Layout().lineHeight);
        // A failed ASSERT here leaves only the lambda; the dialog still gets its OK reply and
        // closes.
        ASSERT_GT(visible, 3);
        EXPECT_EQ(d.SendDlgItemMessage(kText, EM_GETLINECOUNT), 101);  // the last line break opens an empty line
        auto first = [&] { return static_cast<int>(d.SendDlgItemMessage(kText, EM_GETFIRSTVISIBLELINE)); };
        EXPECT_EQ(first(), 0);
        d.SendDlgItemMessage(kText, EM_LINESCROLL, 0, 10);
        EXPECT_EQ(first(), 10);
        d.SendDlgItemMessage(kText, EM_LINESCROLL, 0, 1000);  // no further than the last page
        EXPECT_EQ(first(), 101 - visible);
        // The caret (at the start since the text was set) scrolled into view; -1 keeps it there.
        d.SendDlgItemMessage(kText, EM_SETSEL, static_cast<WPARAM>(-1), 0);
        d.SendDlgItemMessage(kText, EM_SCROLLCARET);
        EXPECT_EQ(first(), 0);
        d.SendDlgItemMessage(kText, EM_SETSEL, 0, -1);  // all: the caret at the end
        d.SendDlgItemMessage(kText, EM_SCROLLCARET);
        EXPECT_EQ(first(), 101 - visible);
        // Two notches make 6 lines. The view was at its lowest position, so the whole step upwards
        // is available and nothing is cut off by the limit.
        u.Wheel(kText, 2);  // three lines a notch, up
        EXPECT_EQ(first(), 101 - visible - 6);
        // Keys go to the focused control, and the messages and the wheel so far did not need the
        // focus.
        u.Dialog().SetFocusIndex(d.IndexOf(kText));
        u.Key(VK_HOME, false, true);
        EXPECT_EQ(first(), 0);
        // With 10 visible lines the steps from here run 10 after Page Down, 9 after Up, 10 after
        // the bar's down arrow, 20 after the click below the thumb and 91 after the drag.
        u.Key(VK_NEXT);
        EXPECT_EQ(first(), visible);
        u.Key(VK_UP);
        EXPECT_EQ(first(), visible - 1);
        // The scroll bar: the down arrow, then the track below the thumb, then a drag of the thumb
        // to the bottom.
        const RECT bar = EditPartsOf(u.ControlRect(kText), c.tmpl.style).bar;
        // Three pixels above the bar's bottom edge is inside its down arrow.
        const POINT down{(bar.left + bar.right) / 2, bar.bottom - 3};
        u.Input().MouseDown(DialogMouseButton::Left, down);
        u.Input().MouseUp(DialogMouseButton::Left, down);
        EXPECT_EQ(first(), visible);
        const ScrollBarParts parts = ScrollBarPartsOf(bar, c.firstLine, 101, visible);
        const POINT below{down.x, parts.thumb.bottom + 2};
        u.Input().MouseDown(DialogMouseButton::Left, below);
        u.Input().MouseUp(DialogMouseButton::Left, below);
        EXPECT_EQ(first(), 2 * visible);
        // The page step moved the thumb, so its place is worked out again; the earlier rectangle
        // could miss it and the press would then page instead of drag.
        const ScrollBarParts now = ScrollBarPartsOf(bar, c.firstLine, 101, visible);
        u.Input().MouseDown(DialogMouseButton::Left, POINT{down.x, now.thumb.top + 1});
        // The pointer ends 50 pixels below the bar, which also checks that a drag past the end
        // stops at the last page.
        u.Input().MouseMove(POINT{down.x, bar.bottom + 50});
        u.Input().MouseUp(DialogMouseButton::Left, POINT{down.x, bar.bottom + 50});
        EXPECT_EQ(first(), 101 - visible);
    });
}

TEST(DialogControls, EnterStaysInAnEditBoxThatWantsItAndRightClicksOnTheFaceReachTheDialog) {
    for (const bool wantReturn : {true, false}) {
        ControlsDialog dlg(ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP | (wantReturn ? DWORD{ES_WANTRETURN} : DWORD{0}));
        // Starts as true so that the ES_WANTRETURN case, which expects false, fails if the answer
        // never runs.
        bool ended = true;
        const int result = RunDialog(
            dlg,
            [&](CDialogUser& u) {
                u.RightClick(POINT{2, 2});                            // the face
                u.RightClick(POINT{u.ControlRect(kText).left + 5, 20});  // the text box
                u.Dialog().SetFocusIndex(u.Dialog().IndexOf(kText));
                u.Key(VK_RETURN);
                ended = u.Dialog().IsModalEnded();
            },
            {IDCANCEL});
        // Two right clicks were sent but the dialog counts one: the click over the text box is not
        // passed on to it.
        EXPECT_EQ(dlg.rightClicks, 1);
        // Without ES_WANTRETURN, Enter presses the default button.
        EXPECT_EQ(ended, !wantReturn);
        // When the box keeps Enter the dialog is still up after the answer, and the Cancel reply
        // ends it. Otherwise Enter has already ended it with OK and that reply has no effect.
        EXPECT_EQ(result, wantReturn ? IDCANCEL : IDOK);
        // The box heard of the focus it gained and lost.
        EXPECT_EQ(dlg.notes.front(), std::make_pair(kText, UINT{EN_SETFOCUS}));
    }
}

// A dialog with its own zero timer: it ticks once it is shown, before the scripted answer.
class TimedDialog : public ControlsDialog {
public:
    BOOL OnInitDialog() override {
        ControlsDialog::OnInitDialog();
        SetTimer(0, 0);
        return TRUE;
    }
    void OnTimer(UINT id) override {
        // A timer repeats until it is killed, so killing it on the first tick keeps the count at
        // exactly 1, even across the later wait.
        KillTimer(id);
        ++ticks;
    }
    int ticks = 0;
};

TEST(DialogControls, WhileADialogIsUpTimersReachTheirWindowsAndInputToOthersIsDropped) {
    // Virtual time makes the tick counts exact, however slowly the test runs. The clock and the
    // message queue are shared by the whole process, so both are put back at the end.
    UseClock(ClockKind::Virtual);
    ResetMessageQueue();
    struct Behind : CWnd {
        Behind() { CreateWnd(nullptr, "behind", RECT{0, 0, 640, 480}); }
        void OnTimer(UINT) override { ++ticks; }
        void OnLButtonDown(UINT, POINT) override { ++clicks; }
        int ticks = 0, clicks = 0;
    } behind;
    behind.SetTimer(1, 20);
    TimedDialog dlg;
    int ticksAtAnswer = -1;
    RunDialog(dlg, [&](CDialogUser& u) {
        ticksAtAnswer = static_cast<TimedDialog&>(u.Dialog()).ticks;
        // The click is posted, so it is only handled when Wait runs the messages, with the dialog
        // still up. That is where it has to be dropped.
        PostMessage(behind.GetSafeHwnd(), WM_LBUTTONDOWN, 0, 0);
        u.Wait(100);
    });
    EXPECT_EQ(ticksAtAnswer, 1);
    // A wait of 100 at an interval of 20 gives 5 ticks, so the modal loop passes timers on to a
    // window it takes input from.
    EXPECT_EQ(behind.ticks, 5);
    EXPECT_EQ(behind.clicks, 0);
    behind.DestroyWindow();
    ResetMessageQueue();
    UseClock(ClockKind::Real);
}

TEST(DialogControls, MovedDialogsKeepTheirPlaceAndTheirControlsPaint) {
    ControlsDialog dlg;
    dlg.m_strText = "text";
    RunDialog(dlg, [](CDialogUser& u) {
        CDialog& d = u.Dialog();
        EXPECT_FALSE(d.ExplicitPosition());
        const RECT r = d.GetWindowRect();
        // Right minus left and bottom minus top keep the size, so only the place changes.
        d.MoveWindow(31, 41, r.right - r.left, r.bottom - r.top);
        ASSERT_TRUE(d.ExplicitPosition());
        EXPECT_EQ(*d.ExplicitPosition(), (POINT{31, 41}));
        // The thumb is drawn where the position puts it.
        auto thumbColumn = [&](int id) {
            const auto px = PaintDialog(d.Layout(), d.Controls(), DialogPaintState{}, d.Font());
            const RECT rc = u.ControlRect(id);
            const int y = rc.top + 6;
            for (int x = rc.left; x < rc.right; ++x)
                if (px[static_cast<size_t>(y) * d.Layout().size.cx + x] == 0x6D6D6Du) return x;
            return -1;
        };
        const int at2 = thumbColumn(kLevel);
        u.SetTrackbar(kLevel, 5);
        const int at5 = thumbColumn(kLevel);
        // Rules out the -1 of a failed search, which would make the next comparison pass too
        // easily.
        EXPECT_GT(at2, 0);
        // From 2 to 5 is three of the five steps along the track, so the thumb has to move well
        // over 40 pixels, not just a little.
        EXPECT_GT(at5, at2 + 40);
    });
}

}  // namespace
}  // namespace tessel::test
