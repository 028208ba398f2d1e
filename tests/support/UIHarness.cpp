/*
 * Drives scripted interface frames through the real window procedure, window manager and renderer.
 * Play installs a mode whose Run executes the test body and whose OnUpdate runs one Frame, so a
 * loop that updates the mode takes inputs from the same script_ queue as the body's own frames.
 */
#include "support/UIHarness.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/CMouse.h"
#include "app/MainWindow.h"
#include "ui/framework/UIWindowMgr.h"

namespace tal::test {

namespace {

// The mode whose loop the test body runs in; its frame is the harness's.
class HarnessMode : public CMode {
public:
    // The body is held by reference and must outlive the mode.
    HarnessMode(const std::function<void()>& body, std::function<void(bool)> frame)
        : body_(body), frame_(std::move(frame)) {}
    int Run() override {
        body_();
        GetModeMgr().Quit();
        return 0;
    }
    void OnUpdate() override { frame_(false); }

private:
    const std::function<void()>& body_;
    std::function<void(bool)> frame_;
};

}  // namespace

void UIHarnessTest::SetUp() {
    HeadlessFrameTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // code below would go on to use the renderer.
    if (HasFatalFailure()) return;
    UIWindowMgr::ResetInstance();
    UIWindowMgr::GetInstance().SetScreenSize(renderer->width, renderer->height);
    GetMouse() = CMouse();
    GetModeMgr() = CModeMgr();
    ClearQuitFlag();
    SetShellHost(&shellHost);
}

void UIHarnessTest::TearDown() {
    SetShellHost(nullptr);
    GetModeMgr() = CModeMgr();
    ClearQuitFlag();
    UIWindowMgr::ResetInstance();
    HeadlessFrameTest::TearDown();
}

void UIHarnessTest::Script(std::vector<FrameInput> inputs) {
    for (FrameInput& input : inputs) script_.push_back(std::move(input));
}

void UIHarnessTest::Frame(bool capture) {
    if (beforeFrame) beforeFrame();
    FrameInput input;
    if (!script_.empty()) {
        input = std::move(script_.front());
        script_.pop_front();
    }
    clock.Advance(input.waitMs);
    // The move goes first, so a press in the same frame finds the pointer already in place. Only x
    // is tested.
    if (input.x >= 0) WndProc({platform::WM_MOUSEMOVE, 0, platform::PointLParam(input.x, input.y)});
    for (const platform::WindowMessage& message : input.messages) WndProc(message);
    GetMouse().Update();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.ProcessInput();
    windows.ProcessWindows();
    renderer->ClearBackground(true);
    windows.ResetFrameState();
    windows.Draw();
    if (renderer->DrawScene() && capture) ReadBack(lastFrame);
    renderer->Flip(false);
    ++framesRun;
}

void UIHarnessTest::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void UIHarnessTest::RunScript() {
    while (!script_.empty()) Frame();
}

void UIHarnessTest::Play(const std::function<void()>& body) {
    GetModeMgr() = CModeMgr();
    GetModeMgr().SetModeFactory(
        [&](int) -> CMode* { return new HarnessMode(body, [this](bool capture) { Frame(capture); }); });
    GetModeMgr().Run(0, "frost_fild01");
    // The factory refers to body, which ends with this call, so the manager holding it is
    // replaced.
    GetModeMgr() = CModeMgr();
}

}  // namespace tal::test
