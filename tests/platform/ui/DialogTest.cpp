/*
 * Checks the modal life of a dialog and, separately, the functions that lay out and paint one. In
 * the modal tests DoModal fills the controls from the members, hands the dialog to whichever
 * handler is installed (a recorder, the headless backend or a plain function), and copies the
 * controls back only on OK. The handler and the backend are global, so tests that replace them
 * restore them. The layout and painter tests open no dialog: they build templates and control
 * lists by hand and pass them straight to the functions.
 */
#include <gtest/gtest.h>

#include "platform/msg/Clock.h"
#include "platform/ui/DialogCanvas.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/DialogPainter.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/WindowBackend.h"
#include "tests/support/DialogRecorder.h"

namespace tessel::test {
namespace {

constexpr int kNameText = 10;
constexpr int kResetButton = 3;
constexpr int kHiddenButton = 4;
// "ＭＳ Ｐゴシック"
constexpr const char kFontFace[] = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";

DialogControlTemplate Control(DialogControlKind kind, int id, const char* text, int x, int y, int cx, int cy) {
    DialogControlTemplate c;
    c.kind = kind;
    c.id = id;
    c.text = text;
    c.x = x, c.y = y, c.cx = cx, c.cy = cy;
    return c;
}

DialogTemplate NameTemplate() {
    DialogTemplate t;
    t.caption = "\x96\xbc\x91\x4f";  // 名前
    t.fontFace = kFontFace;
    t.cx = 160;
    t.cy = 60;
    // The layout test finds these by position: 0 is the text, 1 OK, 2 Cancel and 4 the hidden
    // button. New controls belong at the end, after the line below that hides the last one.
    t.controls = {
        Control(DialogControlKind::Static, kNameText, "", 7, 7, 100, 8),
        Control(DialogControlKind::DefPushButton, IDOK, "OK", 110, 7, 40, 14),
        Control(DialogControlKind::PushButton, IDCANCEL, "\xb7\xac\xdd\xbe\xd9", 110, 24, 40, 14),  // ｷｬﾝｾﾙ
        Control(DialogControlKind::PushButton, kResetButton, "reset", 110, 41, 40, 14),
        Control(DialogControlKind::PushButton, kHiddenButton, "hidden", 7, 41, 40, 14),
    };
    t.controls.back().visible = false;
    return t;
}

// A string member exchanged with control 10; button 3 puts "reset" into the control and leaves
// the dialog up; the hidden button 4 would end it with 4.
class NameDialog : public CDialog {
public:
    explicit NameDialog(CWnd* parent = nullptr) : CDialog(NameTemplate(), parent) {}
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kNameText, m_strName); }
    BOOL OnCommand(int id) override {
        if (id == kResetButton) {
            SetDlgItemText(kNameText, "reset");
            return TRUE;
        }
        if (id == kHiddenButton) {
            // Ends the run with its own id, so a press that wrongly got through to the hidden
            // button would show up as a result of 4.
            EndDialog(kHiddenButton);
            return TRUE;
        }
        return CDialog::OnCommand(id);
    }
    CString m_strName = "start";
};

TEST(Dialog, ButtonsEndTheRunAndOnlyOkCopiesTheControlsBack) {
    struct Case {
        std::deque<int> replies;
        int result;
        const char* name;
    };
    // Each reply is a button to press, in order. In the third case reset overwrites "edited" and
    // leaves the dialog up, then OK copies "reset" back. In the last one 99 and the hidden button
    // are passed over without ending the run, so Cancel decides and the member stays "start".
    const Case cases[] = {
        {{}, IDOK, "edited"},                       // the default button
        {{IDCANCEL}, IDCANCEL, "start"},
        {{kResetButton, IDOK}, IDOK, "reset"},
        {{kResetButton}, IDOK, "reset"},            // replies run out: the default button
        {{99, kHiddenButton, IDCANCEL}, IDCANCEL, "start"},  // no such button, a hidden one
    };
    for (const Case& c : cases) {
        DialogRecorder recorder;
        recorder.replies = c.replies;
        // Runs once the dialog is up and before the first reply, so the edit is in the control
        // when a button is pressed.
        recorder.onShow = [](CDialog& dlg) {
            EXPECT_TRUE(IsWindow(dlg.GetSafeHwnd()));
            dlg.SetDlgItemText(kNameText, "edited");  // what the user typed
        };
        NameDialog dlg;
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_STREQ(dlg.m_strName, c.name);
        // One entry even when several replies were used: a button that leaves the dialog up does
        // not show it again.
        ASSERT_EQ(recorder.dialogs.size(), 1u);
        // Shown after OnInitDialog moved the member into its control.
        EXPECT_STREQ(recorder.dialogs[0].caption, "\x96\xbc\x91\x4f");
        // The record was taken before onShow changed the control, hence "start" and not "edited".
        EXPECT_STREQ(recorder.dialogs[0].controls[0].text, "start");
        EXPECT_FALSE(IsWindow(dlg.GetSafeHwnd()));
        EXPECT_EQ(dlg.GetDlgItem(kNameText), nullptr);  // controls exist only while it is up
    }
}

TEST(Dialog, EndedInOnInitDialogIsNeverShown) {
    struct Quick : NameDialog {
        BOOL OnInitDialog() override {
            NameDialog::OnInitDialog();
            // Ending the dialog during initialisation makes DoModal return 7 without calling the
            // handler, so the recorder stays empty.
            EndDialog(7);
            return TRUE;
        }
    };
    DialogRecorder recorder;
    Quick dlg;
    EXPECT_EQ(dlg.DoModal(), 7);
    EXPECT_TRUE(recorder.dialogs.empty());
}

TEST(Dialog, DestroyingTheOwnerWhileTheDialogIsUpCancelsIt) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateWnd(nullptr, "owner", RECT{0, 0, 640, 480}));
    DialogRecorder recorder;
    // An OK is waiting, yet the result must be Cancel: once the owner is gone the reply no longer
    // counts and nothing is copied back.
    recorder.replies = {IDOK};
    recorder.onShow = [&](CDialog& dlg) {
        EXPECT_EQ(dlg.GetParent(), &owner);
        owner.DestroyWindow();
    };
    NameDialog dlg(&owner);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(dlg.m_strName, "start");
}

TEST(Dialog, HandlerThatLeavesTheDialogUpCancelsIt) {
    // SetDialogHandler returns the handler it replaces. It is kept and put back at the end, or
    // later tests would run with one that answers nothing.
    auto old = SetDialogHandler([](CDialog&) {});
    NameDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(dlg.m_strName, "start");
    SetDialogHandler(std::move(old));
}

TEST(Dialog, HeadlessBackendRecordsAndAnswersUntilItIsRemoved) {
    ResetMessageQueue();
    auto backend = std::make_unique<CHeadlessBackend>();
    // Ownership passes to SetWindowBackend on the next line, so this pointer is the only way left
    // to reach the backend, and it must not be used after the backend is removed.
    CHeadlessBackend* headless = backend.get();
    SetWindowBackend(std::move(backend));
    headless->DialogReplies = {IDCANCEL};
    NameDialog first;
    EXPECT_EQ(first.DoModal(), IDCANCEL);
    {
        // A recorder installed after the backend answers instead.
        DialogRecorder recorder;
        recorder.replies = {kResetButton, IDOK};
        NameDialog second;
        EXPECT_EQ(second.DoModal(), IDOK);
        EXPECT_EQ(recorder.dialogs.size(), 1u);
    }
    NameDialog third;
    EXPECT_EQ(third.DoModal(), IDOK);  // no replies left: the default button
    // The first and third dialogs; the second went to the recorder alone. Leaving the inner scope
    // gave the answers back to the backend.
    ASSERT_EQ(headless->Dialogs.size(), 2u);
    EXPECT_EQ(headless->Dialogs[0].Texts(),
              (std::vector<CString>{"start", "OK", "\xb7\xac\xdd\xbe\xd9", "reset", "hidden"}));
    SetWindowBackend(nullptr);
    // Without a backend the default button answers.
    NameDialog fourth;
    EXPECT_EQ(fourth.DoModal(), IDOK);
    ResetMessageQueue();
}

TEST(DialogLayout, DialogUnitsBecomePixelsOfTheDialogFont) {
    // 9 points at 96 dots an inch are 9 * 96 / 72 = 12 pixels. The negative sign is the Windows
    // font convention for an em height as opposed to a cell height.
    EXPECT_EQ(DialogFontHeight(9), -12);
    auto font = CreateBoxFont(kFontFace, DialogFontHeight(9));
    const DialogBaseUnits base = BaseUnitsOf([&](const std::string& s) { return font->Measure(s); });
    // IPAPGothic at a 12-pixel em: letters average 7 pixels, the cell is 13 high.
    ASSERT_EQ(base.cx, 7);
    ASSERT_EQ(base.cy, 13);
    struct Case {
        int x, y, cx, cy;
        RECT px;
    };
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height. Position and size are rounded separately and then added: for the OK button 311.5
    // gives 312 and 87.5 gives 88, so the right edge is 400, whereas rounding the edge itself, 228
    // * 7 / 4, would give 399.
    const Case cases[] = {
        {0, 0, 235, 55, {0, 0, 411, 89}},      // the about box: 235 * 7 / 4 = 411.25, 55 * 13 / 8 = 89.4
        {178, 7, 50, 14, {312, 11, 400, 34}},  // its OK button: 311.5 rounds up, 7 * 13 / 8 = 11.4
        {40, 25, 119, 8, {70, 41, 278, 54}},   // 25 * 13 / 8 = 40.6, 119 * 7 / 4 = 208.25
        {1, 1, 2, 4, {2, 2, 6, 9}},            // halves round up: 1.75, 1.625, 3.5, 6.5
    };
    for (const Case& c : cases) {
        const RECT r = DialogUnitsToPixels(base, c.x, c.y, c.cx, c.cy);
        EXPECT_EQ(r, c.px) << c.x << "," << c.y << " " << c.cx << "x" << c.cy;
    }
    // Another font scales the same units differently.
    EXPECT_EQ(DialogUnitsToPixels(DialogBaseUnits{6, 12}, 178, 7, 50, 14), (RECT{267, 11, 342, 32}));
}

TEST(DialogLayout, IconsTakeTheirPictureSizeAndHiddenButtonsTakeNoClicks) {
    DialogTemplate t = NameTemplate();
    auto icon = std::make_shared<DialogIcon>(DialogIcon{32, 32, std::vector<std::uint32_t>(32 * 32, 0xFF0000FF)});
    DialogControlTemplate iconControl = Control(DialogControlKind::Icon, IDC_STATIC, "", 4, 4, 20, 20);
    iconControl.icon = icon;
    t.controls.push_back(iconControl);
    // With these units 160 * 6 / 4 = 240 and 60 * 12 / 8 = 90. The icon starts at 4 * 6 / 4 = 6
    // and ends at 6 + 32 = 38, from the picture's 32 pixels; its 20 units would have made 30.
    const DialogBaseUnits base{6, 12};
    const DialogLayout l = LayoutDialog(t, base);
    ASSERT_EQ(l.controls.size(), t.controls.size());
    EXPECT_EQ(l.size.cx, 240);
    EXPECT_EQ(l.size.cy, 90);
    EXPECT_EQ(l.controls.back(), (RECT{6, 6, 38, 38}));

    std::vector<CDialogControl> controls;
    // The last two values are visible and enabled. The hit test reads them from this list and not
    // from the layout, which gives the hidden button a rectangle like the others.
    for (const auto& c : t.controls) controls.push_back(CDialogControl{c, c.text, c.visible, true});
    auto centre = [&](size_t i) {
        return POINT{(l.controls[i].left + l.controls[i].right) / 2, (l.controls[i].top + l.controls[i].bottom) / 2};
    };
    EXPECT_EQ(ButtonIndexAt(l, controls, centre(1)), 1);   // OK
    EXPECT_EQ(ButtonIndexAt(l, controls, centre(0)), -1);  // a static text
    EXPECT_EQ(ButtonIndexAt(l, controls, centre(4)), -1);  // hidden
    controls[2].enabled = false;
    EXPECT_EQ(ButtonIndexAt(l, controls, centre(2)), -1);  // disabled
}

TEST(DialogPainter, IconAndTextStayInsideTheirControls) {
    DialogTemplate t;
    t.cx = 100;
    t.cy = 30;
    // 16 full-width characters in a static 40 units (60 px) wide: most of the line is cut off.
    std::string wide;
    for (int i = 0; i < 16; ++i) wide += "\x81\xa1";  // ■
    t.controls = {Control(DialogControlKind::Static, IDC_STATIC, wide.c_str(), 4, 4, 40, 8),
                  Control(DialogControlKind::Icon, IDC_STATIC, "", 60, 4, 20, 20)};
    DialogIcon picture{4, 4, std::vector<std::uint32_t>(16, 0xFF123456)};
    // The top byte is opacity. With a zero there the white below must not be drawn, so the
    // dialog's face colour shows through at this corner.
    picture.pixels[0] = 0x00FFFFFF;  // transparent
    t.controls[1].icon = std::make_shared<DialogIcon>(picture);
    const DialogLayout l = LayoutDialog(t, DialogBaseUnits{6, 12});
    std::vector<CDialogControl> controls;
    for (const auto& c : t.controls) controls.push_back(CDialogControl{c, c.text, true, true});
    auto font = CreateBoxFont(kFontFace, DialogFontHeight(9));
    const auto px = PaintDialog(l, controls, DialogPaintState{}, *font);
    ASSERT_EQ(px.size(), static_cast<size_t>(l.size.cx * l.size.cy));
    auto at = [&](LONG x, LONG y) { return px[static_cast<size_t>(y) * l.size.cx + x]; };

    const RECT& text = l.controls[0];
    int darkInside = 0, darkOutside = 0;
    for (LONG y = 0; y < l.size.cy; ++y)
        for (LONG x = 0; x < l.size.cx; ++x) {
            // Dark means a low byte under 0x80. The icon's own colour ends in 0x56 and would count
            // as well, which is why its rectangle is left out of the outside count.
            if ((at(x, y) & 0xFF) >= 0x80) continue;
            const bool inIcon = PtInRect(&l.controls[1], POINT{x, y});
            if (PtInRect(&text, POINT{x, y})) ++darkInside;
            else if (!inIcon) ++darkOutside;
        }
    // Some text must really have been drawn, or the check that nothing dark lies outside would
    // pass on a blank picture.
    EXPECT_GT(darkInside, 20);
    EXPECT_EQ(darkOutside, 0);
    const RECT& icon = l.controls[1];
    EXPECT_EQ(at(icon.left, icon.top), kDialogFaceColour);
    EXPECT_EQ(at(icon.left + 1, icon.top), 0x123456u);
    EXPECT_EQ(at(icon.right - 1, icon.bottom - 1), 0x123456u);
    EXPECT_EQ(at(icon.right, icon.top), kDialogFaceColour);
}

}  // namespace
}  // namespace tessel::test
