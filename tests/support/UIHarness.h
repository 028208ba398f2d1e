#pragma once
// Headless frames of the interface as the player drives it: each frame takes
// one scripted input (pointer position, button, wheel and key messages, or
// the window's close), hands it to the real window procedure, steps the
// mouse, and runs the window manager's input, process and draw passes on the
// real drawing device (SDL's offscreen driver on Mesa), then presents.
// The test body runs inside a mode's loop, so that modal boxes re-run the
// same frames while the body waits on them.
#include "platform/WindowMessages.h"
#include "support/HeadlessFrame.h"
#include "support/ManualClock.h"
#include "ui/framework/UIShellHost.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace tal::test {

struct FrameInput {
    int x = -1, y = -1;  // -1: the pointer stays
    std::vector<platform::WindowMessage> messages;
    uint32_t waitMs = 16;  // time before the frame

    static FrameInput At(int px, int py) {
        FrameInput in;
        in.x = px;
        in.y = py;
        return in;
    }
    FrameInput& Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        messages.push_back({message, wParam, lParam});
        return *this;
    }
    FrameInput& Press() { return Send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::PointLParam(x, y)); }
    FrameInput& Release() { return Send(platform::WM_LBUTTONUP, 0, platform::PointLParam(x, y)); }
    FrameInput& Key(int vk) {
        Send(platform::WM_KEYDOWN, static_cast<uintptr_t>(vk), 1);
        return Send(platform::WM_KEYUP, static_cast<uintptr_t>(vk), 1 | 1 << 30 | 1u << 31);
    }
    FrameInput& Wait(uint32_t ms) {
        waitMs = ms;
        return *this;
    }
};

class UIHarnessTest : public HeadlessFrameTest {
protected:
    UIHarnessTest(int width, int height) : HeadlessFrameTest(width, height) {}

    void SetUp() override;
    void TearDown() override;

    // Inputs taken one per frame, by the body's frames and by those a modal box runs.
    void Script(std::vector<FrameInput> inputs);
    // Runs body inside the harness mode's loop.
    void Play(const std::function<void()>& body);
    // One frame with the next scripted input (none: the pointer stays);
    // capture reads the drawn frame back before it is presented.
    void Frame(bool capture = false);
    void Frames(int count);
    // Frames until the script is used up.
    void RunScript();

    // Called at the start of every frame, before its input is taken: a test
    // scripts input for windows that only exist once a call is running.
    std::function<void()> beforeFrame;
    int framesRun = 0;
    RgbImage lastFrame;
    ManualMillisecondClock clock{50000};
    UIShellHost shellHost;

private:
    std::deque<FrameInput> script_;
};

}  // namespace tal::test
