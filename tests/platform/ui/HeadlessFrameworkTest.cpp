// The framework on the headless backend: a frame and its view, input reaching the view, the
// presented frame, boxes and the end of the run.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/msg/Clock.h"
#include "platform/msg/EndRequest.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Framework.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Keyboard.h"
#include "tests/support/TempDir.h"

namespace tessel::test {
namespace {

struct Got {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Records what reaches the view. WindowProc logs the raw messages and hands them to CView, whose
// dispatch ends in the OnCommand and OnActivateView overrides, so one posted message can show up
// both in got and in a more specific list.
class TestView : public CView {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Logged before the base class runs, so got keeps arrival order even when handling one
        // message sends another.
        if (message != WM_CREATE && message != WM_DESTROY) got.push_back({message, wParam, lParam});
        return CView::WindowProc(message, wParam, lParam);
    }
    void OnInitialUpdate() override { ++initialUpdates; }
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        // The low word of a WM_COMMAND wParam is the command id; the high word carries a
        // notification code and is dropped.
        commands.push_back(LOWORD(static_cast<DWORD>(wParam)));
        return TRUE;
    }
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView*) override {
        // Gives 1 only when this very view is being activated; losing activation, or another view
        // gaining it, gives 0.
        activations.push_back(bActivate && pActivateView == this ? 1 : 0);
    }
    std::vector<Got> got;
    std::vector<UINT> commands;
    std::vector<int> activations;
    int initialUpdates = 0;
};

// The smallest application with a frame and a view. The frame must exist before the view, which is
// created as its child; setting refuse makes start-up fail before any window is made.
class TestApp : public CWinApp {
public:
    BOOL InitInstance() override {
        if (refuse) return FALSE;
        // Created with a different caption from the one set below, so a test that reads "Tessel"
        // proves that SetWindowText reached the backend.
        if (!frame.Create("Vornith")) return FALSE;
        m_pMainWnd = &frame;
        if (!view.Create(&frame, &doc)) return FALSE;
        // Called by hand: the count of exactly 1 in the start-up test also shows that Create does
        // not call it.
        view.OnInitialUpdate();
        frame.SetWindowText("Tessel");
        return TRUE;
    }
    // 5 can't be mistaken for the 0 of an ordinary end.
    int ExitInstance() override { return refuse ? 5 : CWinApp::ExitInstance(); }
    bool refuse = false;
    CDocument doc;
    CFrameWnd frame;
    TestView view;
};

// Gives each test a virtual clock, an empty message queue and a fresh headless backend, and undoes
// all three afterwards, because they are process-wide state that would leak into the next test.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseClock(ClockKind::Virtual);
        ResetMessageQueue();
        auto b = std::make_unique<CHeadlessBackend>();
        // Taken before the move, since SetWindowBackend becomes the owner and b is empty
        // afterwards.
        backend = b.get();
        SetWindowBackend(std::move(b));
    }
    void TearDown() override {
        SetWindowBackend(nullptr);
        ResetMessageQueue();
        UseClock(ClockKind::Real);
    }
    // Injected input and posted messages are only queued, so a test calls this before it looks at
    // what the view recorded.
    void Pump() {
        // Runs until PumpOneMessage returns false; the second loop then dispatches what is still
        // queued and stops at WM_QUIT.
        while (PumpOneMessage()) {}
        MSG m;
        while (PeekMessage(&m, PM_REMOVE) && m.message != WM_QUIT) DispatchMessage(&m);
    }
    // Not owned. It dangles once another backend is installed, so a test that removes the backend
    // early must clear it.
    CHeadlessBackend* backend = nullptr;
};

TEST_F(HeadlessTest, StartUpShowsTheFrameAndCloseEndsTheRunWithItsCode) {
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_TRUE(backend->HasMainWindow());
    EXPECT_STREQ(backend->Caption(), "Tessel");
    EXPECT_EQ(backend->GetInputTarget(), app.view.GetSafeHwnd());
    EXPECT_EQ(app.frame.GetActiveView(), &app.view);
    EXPECT_EQ(app.view.initialUpdates, 1);
    // Queued before Run, because Run does not return until the loop ends; the close is then
    // waiting when the loop starts.
    PostMessage(app.frame.GetSafeHwnd(), WM_CLOSE);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(backend->HasMainWindow());
    EXPECT_FALSE(IsWindow(app.view.GetSafeHwnd()));

    // The refused application goes through Main, which must skip the message loop and return
    // ExitInstance's code.
    TestApp refused;
    refused.refuse = true;
    char name[] = "prog";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(refused.Main(1, argv), 5);
}

TEST_F(HeadlessTest, InjectedInputReachesTheViewAsWindowMessages) {
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    // With the start-up messages gone, the indexes below count from the first injected event.
    app.view.got.clear();
    backend->InjectMouse(WM_MOUSEMOVE, 100, 200);
    backend->InjectClick(639, 479);
    backend->InjectMouse(WM_RBUTTONDOWN, 5, 6);
    backend->InjectKey(VK_CONTROL, true);
    // A second press without a release stands for auto-repeat and must arrive as another
    // WM_KEYDOWN.
    backend->InjectKey(VK_CONTROL, true);
    backend->InjectKey(VK_CONTROL, false);
    backend->InjectKey(VK_RETURN, false);  // not held: no message
    Pump();
    std::vector<UINT> messages;
    for (auto& g : app.view.got)
        if (g.message != WM_CHAR) messages.push_back(g.message);
    // The same order gives the indexes used below: 0 is WM_SETCURSOR, 1 the move, 2 and 3 the
    // click, 4 the right button, 5 to 7 the Ctrl key.
    EXPECT_EQ(messages, (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
                                           WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP}));
    auto& got = app.view.got;
    EXPECT_EQ(GET_X_LPARAM(got[1].lParam), 100);
    EXPECT_EQ(GET_Y_LPARAM(got[1].lParam), 200);
    EXPECT_EQ(got[2].wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(GET_X_LPARAM(got[3].lParam), 639);
    // wParam tells which buttons are down after the event, so the release no longer carries
    // MK_LBUTTON.
    EXPECT_EQ(got[3].wParam, 0u);
    EXPECT_EQ(got[5].wParam, static_cast<WPARAM>(VK_CONTROL));
    // Bit 30 of a key message's lParam is the previous key state: 0 on a fresh press, 1 on a
    // repeat.
    EXPECT_EQ(got[5].lParam & (1 << 30), 0);  // first press
    EXPECT_NE(got[6].lParam & (1 << 30), 0);  // repeat
}

// Menu commands and the frame's activation reach the view through the window procedure.
TEST_F(HeadlessTest, CommandsAndActivationReachTheView) {
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    PostMessage(app.view.GetSafeHwnd(), WM_COMMAND, 32781);
    backend->InjectActivate(false);
    backend->InjectActivate(true);
    Pump();
    EXPECT_EQ(app.view.commands, (std::vector<UINT>{32781}));
    EXPECT_EQ(app.view.activations, (std::vector<int>{0, 1}));
}

// A pointer the program moves over the client area makes a mouse move there, as a real one does;
// off the client area it moves alone.
TEST_F(HeadlessTest, MovingThePointerOverTheViewSendsAMouseMove) {
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    // The 640x480 client area now covers screen x 100 to 739 and y 50 to 529.
    backend->SetClientOrigin(POINT{100, 50});
    app.view.got.clear();
    // Screen (739, 50) is client (639, 0), the last column and first row, and still inside.
    ASSERT_TRUE(SetCursorPos(100 + 639, 50 + 0));
    // One pixel past the right edge: client x is 640. The next call lands at client x -10, left of
    // the area.
    ASSERT_TRUE(SetCursorPos(100 + 640, 50 + 10));
    ASSERT_TRUE(SetCursorPos(90, 60));
    Pump();
    std::vector<Got> moves;
    for (const Got& g : app.view.got)
        if (g.message == WM_MOUSEMOVE) moves.push_back(g);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 639);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), 0);
    EXPECT_EQ(backend->GetCursorPos(), (POINT{90, 60}));
}

TEST_F(HeadlessTest, KeyboardPollShowsHeldCtrlOnlyWhileAcquired) {
    CKeyboardDevice keyboard;
    BYTE state[256];
    // A filler that is neither 0 nor 0x80 shows both outcomes: a refused poll leaves it alone, a
    // successful one overwrites it.
    std::fill(std::begin(state), std::end(state), BYTE{0x55});
    EXPECT_FALSE(keyboard.GetDeviceState(256, state));
    EXPECT_EQ(state[0], 0x55);  // untouched
    ASSERT_TRUE(keyboard.Acquire());
    // Even when acquired, the poll refuses a buffer that is not the full 256 bytes.
    EXPECT_FALSE(keyboard.GetDeviceState(255, state));
    backend->InjectKey(VK_CONTROL, true);
    ASSERT_TRUE(keyboard.GetDeviceState(256, state));
    EXPECT_EQ(state[DIK_LCONTROL] & 0x80, 0x80);
    // The generic VK_CONTROL counts as the left key only.
    EXPECT_EQ(state[DIK_RCONTROL], 0);
    EXPECT_EQ(state[0], 0);
    backend->InjectKey(VK_CONTROL, false);
    keyboard.GetDeviceState(256, state);
    EXPECT_EQ(state[DIK_LCONTROL], 0);
}

// Reads a PNG back as 0x00RRGGBB values for comparison with the backend's frame. On a false return
// the contents of pixels must not be used.
bool ReadPng(const std::string& path, std::vector<std::uint32_t>* pixels, int* w, int* h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_BGRA;
    // PNG_IMAGE_SIZE counts bytes and BGRA takes 4 per pixel, so 640x480 gives 1228800 / 4 =
    // 307200 elements.
    pixels->resize(PNG_IMAGE_SIZE(image) / 4);
    *w = static_cast<int>(image.width);
    *h = static_cast<int>(image.height);
    const bool ok = png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr) != 0;
    // Drops the alpha byte, which would otherwise make every pixel differ from the frame.
    for (auto& p : *pixels) p &= 0x00FFFFFF;
    return ok;
}

TEST_F(HeadlessTest, PresentCopiesTheClippedRectAndThePngHoldsTheFrame) {
    std::vector<std::uint32_t> src(640 * 480 + 64, 0x123456);  // pitch of 640 + 64 pixels below
    const int pitch = (640 + 64) * 4;
    std::vector<std::uint32_t> wide((640 + 64) * 480, 0x00FF8040);
    // Clipped to the 640x480 frame, the rectangle leaves columns 600 to 639 and rows 470 to 479.
    // The checks below take the two opposite corners of that part and the pixels just above and
    // left of it.
    backend->Present(wide.data(), pitch, RECT{600, 470, 700, 500});
    EXPECT_EQ(backend->PresentCount(), 1);
    const auto& f = backend->Frame();
    EXPECT_EQ(f[470 * 640 + 600], 0x00FF8040u);
    EXPECT_EQ(f[479 * 640 + 639], 0x00FF8040u);
    EXPECT_EQ(f[469 * 640 + 600], 0u);
    EXPECT_EQ(f[470 * 640 + 599], 0u);
    // A full row needs 640 * 4 = 2560 bytes, so a pitch of 100 can't describe this rectangle and
    // the frame must stay as it was.
    backend->Present(src.data(), 100, RECT{0, 0, 640, 480});  // pitch too small: ignored
    EXPECT_EQ(f[0], 0u);

    TempDir dir;
    ASSERT_TRUE(backend->WriteFramePng(dir.file("frame.png")));
    std::vector<std::uint32_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPng(dir.file("frame.png"), &back, &w, &h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(back, f);
    EXPECT_FALSE(backend->WriteFramePng(dir.file("missing/frame.png")));
}

TEST_F(HeadlessTest, BoxesCarryTheTitleAndAreAnsweredAsScripted) {
    // Replies are used up in order. The second box finds none left and gets the default answer,
    // IDYES for a yes/no box.
    backend->Replies = {IDCANCEL};
    EXPECT_EQ(AfxMessageBox("\x83\x51\x81\x5b\x83\x80", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(AfxMessageBox("x", MB_YESNO | MB_ICONERROR), IDYES);
    ASSERT_EQ(backend->Boxes.size(), 2u);
    EXPECT_STREQ(backend->Boxes[0].caption, "Tessel");
    EXPECT_STREQ(backend->Boxes[0].text, "\x83\x51\x81\x5b\x83\x80");
    EXPECT_EQ(backend->Boxes[1].type, static_cast<UINT>(MB_YESNO | MB_ICONERROR));
    // This destroys the backend, so the fixture's pointer is cleared straight after; a box must
    // still get an answer without one.
    SetWindowBackend(nullptr);  // the previous handler comes back
    backend = nullptr;
    EXPECT_EQ(AfxMessageBox("stderr", MB_OK), IDOK);
}

TEST_F(HeadlessTest, PointerIsReadAndWarpedInScreenCoordinates) {
    backend->SetClientOrigin(POINT{100, 50});
    // Injected in client coordinates but read back in screen ones: (10 + 100, 20 + 50) = (110,
    // 70).
    backend->InjectMouse(WM_MOUSEMOVE, 10, 20);
    POINT p;
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p, (POINT{110, 70}));
    ScreenToClient(&p);
    EXPECT_EQ(p, (POINT{10, 20}));
    p = POINT{639, 0};
    ClientToScreen(&p);
    SetCursorPos(p.x, p.y);
    EXPECT_EQ(backend->GetCursorPos(), (POINT{739, 50}));
}

// A request to end the program (a signal) closes the frame at the next look at the queue, and from
// then on no box or dialog waits for the player: each gives its ending answer at once.
TEST_F(HeadlessTest, AnEndRequestClosesTheFrameAndNoBoxOrDialogWaitsAfterIt) {
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    // These replies contradict the answers expected below, so an answer taken from the script
    // would fail the test.
    backend->Replies = {IDYES, IDOK, IDCANCEL};
    backend->DialogReplies = {IDOK};
    RequestProgramEnd();
    EXPECT_EQ(AfxMessageBox("yes or no", MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox("ok or cancel", MB_OKCANCEL), IDCANCEL);
    // What the box says still goes out, with the controls a name may hold shown as their bytes.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(AfxMessageBox("ok\x1b]0;title\x07\n", MB_OK), IDOK);
    // The escape, bell and newline of the text come out as backslash, x and two hex digits; the
    // one raw newline is the line end added after the text.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Tessel] ok\\x1b]0;title\\x07\\x0a\n");
    DialogTemplate t;
    t.cx = 100;
    t.cy = 40;
    CDialog dlg(t);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The boxes and the dialog were answered before they reached the backend, so it recorded none.
    EXPECT_TRUE(backend->Boxes.empty());
    EXPECT_TRUE(backend->Dialogs.empty());
    // No WM_CLOSE is posted here: Run has to notice the request itself and close the frame.
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(backend->HasMainWindow());
}

}  // namespace
}  // namespace tessel::test
