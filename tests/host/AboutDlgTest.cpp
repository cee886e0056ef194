// The about box on a started engine, answered by the headless backend.
#include <gtest/gtest.h>

#include "host/AboutDlg.h"
#include "tests/host/HostFixture.h"
#include "tests/support/DialogRecorder.h"

namespace tessel::test {
namespace {

using AboutBox = StartedEngine;

TEST_F(AboutBox, TheAboutCommandShowsDialog100WithItsTextsAndOkClosesIt) {
    // The id just below the about command must be refused and open nothing, so the one dialog
    // counted further down can only come from ID_APP_ABOUT.
    EXPECT_FALSE(app->OnCmdMsg(ID_APP_ABOUT - 1));
    EXPECT_TRUE(platform->headless->Dialogs.empty());
    ASSERT_TRUE(app->OnCmdMsg(ID_APP_ABOUT));
    ASSERT_EQ(platform->headless->Dialogs.size(), 1u);
    const DialogRecord& shown = platform->headless->Dialogs[0];
    // "Vornithのﾊﾞｰｼﾞｮﾝ情報", with half-width katakana.
    EXPECT_EQ(shown.caption.str(), "Vornith\x82\xcc\xca\xde\xb0\xbc\xde\xae\xdd\x8f\xee\x95\xf1");
    // Three texts stand against four controls: the icon at index 0 adds none, and OK comes last at
    // index 3.
    EXPECT_EQ(shown.Texts(), (std::vector<CString>{"Vornith Version 1.1", "Tessel engine", "OK"}));
    ASSERT_EQ(shown.controls.size(), 4u);
    EXPECT_EQ(shown.controls[0].tmpl.kind, DialogControlKind::Icon);
    EXPECT_EQ(shown.controls[3].tmpl.id, IDOK);
    EXPECT_TRUE(platform->headless->Boxes.empty());
    EXPECT_TRUE(InOrder(platform->steps, {"OnAppAbout"}));
}

TEST_F(AboutBox, AnswersOkOrCancelAndBelongsToTheMainFrame) {
    // Cancel is Escape or the close box: the box has only OK, which is also its default button.
    struct Case {
        std::deque<int> presses;
        int result;
    };
    // 1234 is neither IDOK nor IDCANCEL, yet the box must still end with IDOK.
    const Case cases[] = {{{IDOK}, IDOK}, {{IDCANCEL}, IDCANCEL}, {{1234}, IDOK}};
    for (const Case& c : cases) {
        CAboutDlg dlg;
        HWND parent = 0;
        // Starts as true so that the check after DoModal fails if onShow never ran.
        bool hasCancelButton = true;
        DialogRecorder recorder;
        recorder.replies = c.presses;
        // The parent and the controls are read while the box is up; the locals captured by
        // reference outlive the DoModal call.
        recorder.onShow = [&](CDialog& d) {
            parent = d.GetParent() ? d.GetParent()->GetSafeHwnd() : 0;
            hasCancelButton = d.GetDlgItem(IDCANCEL) != nullptr;
        };
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(parent, app->GetMainFrame()->GetSafeHwnd());
        EXPECT_FALSE(hasCancelButton);
    }
}

TEST(ProgramIcon, IsA32PixelPictureWithTransparentCorners) {
    const auto icon = ProgramIcon();
    ASSERT_EQ(icon->width, 32);
    ASSERT_EQ(icon->height, 32);
    ASSERT_EQ(icon->pixels.size(), 32u * 32u);
    // The top byte of a pixel is its alpha, 0 for transparent and 0xFF for opaque. Pixels lie row
    // by row, so 16 * 32 + 16 = 528 is column 16 of row 16.
    EXPECT_EQ(icon->pixels[0] >> 24, 0u);
    EXPECT_EQ(icon->pixels[32 * 32 - 1] >> 24, 0u);
    EXPECT_EQ(icon->pixels[16 * 32 + 16] >> 24, 0xFFu);
    EXPECT_EQ(icon->pixels[16 * 32] >> 24, 0xFFu);  // the middle of an edge
}

}  // namespace
}  // namespace tessel::test
