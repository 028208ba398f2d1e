// Modal boxes run by re-running the mode's frame, to each of their results,
// and modeless boxes.
#include "UITestSupport.h"
#include "foundation/UserNotice.h"
#include "platform/MessageBox.h"
#include "ui/framework/UIMessageBox.h"

namespace {

using namespace tal::platform;

// MessageBox does not return until the box has a result. The tests therefore hand RunInMode two
// callables: the first opens the box and waits in it, the second is the frame that is run again
// and again meanwhile and has to bring about the answer.
class UIWindowMgrModalTest : public UITest {
protected:
    // One frame of a mode: input, process, draw.
    void Frame(int x, int y, std::initializer_list<uint32_t> messages = {}) {
        clock.Advance(600);  // every press a single click
        MouseFrame(x, y, messages);
        mgr().ProcessWindows();
        mgr().Draw();
        // Draw adds to the renderer's lists, and no real frame end empties them here, so they
        // would grow with every repeated frame.
        if (renderer) renderer->ClearRenderLists();
    }
    // The screen centre of a button of the running box.
    std::pair<int, int> ButtonCentre(int id) {
        auto* box = dynamic_cast<UIMessageBox*>(mgr().GetModal());
        // Without a box or without that button the result is a point off the screen, so a click
        // sent there presses nothing.
        if (!box || !box->Button(id)) return {-1, -1};
        UIWindow* button = box->Button(id);
        int x = 0, y = 0;
        // A button's own x and y are relative to its parent, while the mouse works in screen
        // coordinates.
        UIWindowMgr::GetAbsoluteWindowPos(button, x, y);
        return {x + button->width / 2, y + button->height / 2};
    }
};

TEST_F(UIWindowMgrModalTest, TheBoxAnswersWithThePressedButton) {
    for (int button : {UIMessageBox::kOkId, UIMessageBox::kCancelId}) {
        int result = 0, step = 0;
        // Kind 2: the two-button box.
        RunInMode([&] { result = mgr().MessageBox("Leave the party?", 2); },
                  [&] {
                      const auto [x, y] = ButtonCentre(button);
                      // A click takes two frames: step 1 is odd and sends the press, step 2 is
                      // even and sends the release. The position is looked up in each frame
                      // because the box exists only while the first callable is running.
                      Frame(x, y, {++step % 2 ? WM_LBUTTONDOWN : WM_LBUTTONUP});
                  });
        EXPECT_EQ(result, button);
        EXPECT_EQ(mgr().GetModal(), nullptr);
        // The modal pointer is cleared as soon as the box has answered, but the window stays
        // listed until an input pass frees it.
        Frame(0, 0);
        EXPECT_EQ(mgr().WindowCount(), 0u) << "the box went at the next input pass";
    }
}

TEST_F(UIWindowMgrModalTest, WhileABoxRunsClicksElsewhereReachNobodyAndClosesAreRefused) {
    auto* w = Listed<RecordingWnd>(0, 0, 100, 100);
    mgr().MakeWindow(8);  // an inventory to close
    UIWindow* inventory = mgr().GetWindow(8);
    ASSERT_NE(inventory, nullptr);
    // The qualified call runs the base class's Move directly and skips any override. The x of 300
    // is what the stored geometry must show later.
    inventory->UIWindow::Move(300, 10);
    auto* queued = Listed<RecordingWnd>(500, 500, 10, 10);
    const UIWindowHandle queuedHandle(queued);
    // Queued before the box opens, so the passes run by the box find it waiting and must leave it
    // alone.
    mgr().RemoveWindow(queued);
    int frames = 0, passResult = -1;
    RunInMode([&] { mgr().MessageBox("Wait", 0); },
              [&] {
                  ++frames;
                  if (frames == 1) {
                      clock.Advance(600);
                      // The point lies inside w. The pass still reports 1, as it does over a
                      // window, although w is sent no press.
                      passResult = MouseFrame(10, 10, {WM_LBUTTONDOWN});
                      MouseFrame(10, 10, {WM_LBUTTONUP});
                      EXPECT_FALSE(mgr().DeleteWindow(8)) << "refused while a modal box runs";
                      ASSERT_NE(mgr().GetLastGeometry(8), nullptr) << "but its geometry is stored";
                      EXPECT_EQ(mgr().GetLastGeometry(8)->x, 300);
                      EXPECT_TRUE(queuedHandle) << "queued windows wait for the box";
                      return;
                  }
                  // Reached in the second frame; setting a result is what lets MessageBox return.
                  mgr().SetModalResult(UIMessageBox::kOkId);
              });
    EXPECT_EQ(passResult, 1);
    // The recorded texts of a press and a double click, "down" and "dbl", both start with d.
    EXPECT_TRUE(std::none_of(w->calls.begin(), w->calls.end(), [](const std::string& c) { return c[0] == 'd'; }));
    EXPECT_NE(mgr().GetWindow(8), nullptr);
    Frame(0, 0);
    EXPECT_FALSE(queuedHandle) << "freed in the first input pass after the box";
}

TEST_F(UIWindowMgrModalTest, ASecondBoxIsRefusedAndMayForwardItsText) {
    int second = 0, forwarded = 0;
    std::string shown;
    RunInMode([&] { mgr().MessageBox("first", 0); },
              [&] {
                  const size_t windows = mgr().WindowCount();
                  second = mgr().MessageBox("second", 0);
                  EXPECT_EQ(mgr().WindowCount(), windows) << "no window for the refused box";
                  // The fourth argument asks for the text to be passed to the running box. The
                  // return value is kModalBusy either way, so a caller cannot tell from it whether
                  // the text was shown.
                  forwarded = mgr().MessageBox("third", 0, 0, 1);
                  // Read inside the frame, because after the result is set the box is no longer
                  // the modal one.
                  shown = dynamic_cast<UIMessageBox*>(mgr().GetModal())->Text();
                  mgr().SetModalResult(UIMessageBox::kOkId);
              });
    EXPECT_EQ(second, UIWindowMgr::kModalBusy);
    EXPECT_EQ(forwarded, UIWindowMgr::kModalBusy);
    EXPECT_EQ(shown, "third") << "forwarded to the running box";

    // A box that keeps its text is not given another.
    RunInMode([&] { mgr().MessageBox("kept", 0, 0, 0, 0, {}, 280, 120, 1); },
              [&] {
                  mgr().MessageBox("other", 0, 0, 1);
                  shown = dynamic_cast<UIMessageBox*>(mgr().GetModal())->Text();
                  mgr().SetModalResult(UIMessageBox::kOkId);
              });
    EXPECT_EQ(shown, "kept");
}

TEST_F(UIWindowMgrModalTest, ClosingTheMainWindowEndsTheBoxWith169) {
    int result = 0;
    RunInMode([&] { result = mgr().MessageBox("Quit?", 1); }, [&] { SetQuitFlag(); });
    EXPECT_EQ(result, UIWindowMgr::kModalQuit);
    EXPECT_EQ(mgr().WindowCount(), 1u) << "the box stays listed until shut-down removes all";
    // The flag outlives the box. It is cleared so that the next call gets its result from the
    // missing mode and not from a quit still pending.
    ClearQuitFlag();
    EXPECT_EQ(mgr().MessageBox("no mode", 0), UIWindowMgr::kModalShutDown) << "without a mode nothing could answer";
}

TEST_F(UIWindowMgrModalTest, RemovingAllWindowsEndsTheBoxWith173AndLeavesNothingDangling) {
    auto* caller = Listed<RecordingWnd>(0, 0, 100, 100);
    const UIWindowHandle callerHandle(caller);
    UIWindowHandle boxHandle;
    int result = 0;
    RunInMode([&] { result = mgr().MessageBox("Change map?", 1); },
              [&] {
                  // The box can be reached only while it runs, so the handle is taken here, just
                  // before the removal deletes the box underneath its own waiting loop.
                  boxHandle = UIWindowHandle(mgr().GetModal());
                  mgr().RemoveAllWindows();
              });
    EXPECT_EQ(result, UIWindowMgr::kModalShutDown);
    EXPECT_FALSE(boxHandle) << "the box was deleted by the removal";
    EXPECT_FALSE(callerHandle) << "a caller must check its window before touching it";
    // The removal leaves no empty entry behind in the queue of windows to be freed.
    EXPECT_FALSE(mgr().IsRemovalQueued(nullptr));
    EXPECT_EQ(mgr().WindowCount(), 0u);
    // A new window, perhaps at a freed address, survives the next pass.
    auto* fresh = Listed<RecordingWnd>(0, 0, 10, 10);
    const UIWindowHandle freshHandle(fresh);
    Frame(0, 0);
    EXPECT_TRUE(freshHandle);
}

TEST_F(UIWindowMgrModalTest, AnAutoReturnBoxAnswersByItselfOnTime) {
    int result = 0;
    // The time is in milliseconds. At 500 ms a frame, 3000 ms have passed after six frames. No
    // input is sent, so ProcessWindows alone has to notice the time and give the OK result.
    RunInMode([&] { result = mgr().AutoReturnMessageBox("Closing in %d seconds", 3000); },
              [&] {
                  clock.Advance(500);
                  mgr().ProcessWindows();
              });
    EXPECT_EQ(result, UIMessageBox::kOkId);
}

int g_systemBoxes = 0;
std::string g_systemText;
// Stands in for the system's message box: it counts the call, keeps the text and answers at once,
// so the test does not stop at a real box.
int CountSystemBox(const std::string&, const std::string& text, int) {
    ++g_systemBoxes;
    g_systemText = text;
    return IDOK;
}

TEST_F(UIWindowMgrModalTest, ModelessBoxesAreBoundedButClosingOneMakesRoom) {
    tal::SetNoticeBoxHandler(CountSystemBox);
    g_systemBoxes = 0;
    UIWindowMgr::MessageBoxArgs args;
    args.text = "Notice";
    // Six is the bound. The seventh request opens no window and reports through the notice handler
    // instead.
    for (int i = 0; i < 6; ++i) mgr().OpenMessageBox(args);
    EXPECT_EQ(mgr().ModelessBoxCount(), 6u);
    mgr().OpenMessageBox(args);
    EXPECT_EQ(g_systemBoxes, 1);
    EXPECT_EQ(g_systemText, "Max MessageBox Count");
    // The player closes one: it leaves the list, and the next box opens.
    UIWindow* top = mgr().Windows().back();
    top->SendMsg(nullptr, 6, UIMessageBox::kOkId);
    // Needed before the count is read: the box leaves the list in the input pass, not when it
    // receives message 6.
    Frame(0, 0);
    EXPECT_EQ(mgr().ModelessBoxCount(), 5u);
    mgr().OpenMessageBox(args);
    EXPECT_EQ(g_systemBoxes, 1);
    EXPECT_EQ(mgr().ModelessBoxCount(), 6u);
    // The handler is global and would otherwise stay installed for the tests that follow.
    tal::SetNoticeBoxHandler(nullptr);
}

}  // namespace
