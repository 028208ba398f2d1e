/*
 * Runs CRenderer's presenting, clearing, back-buffer and statistics calls against a fake GPU that
 * writes the calls it receives to a text log. Tests act on the renderer, then compare that log or
 * the renderer's counters with expected values. Timing comes from a manual clock, so elapsed
 * milliseconds are exact.
 */
#include "3dlib/FakeDisplay.h"
#include "3dlib/renderer/CRenderer.h"
#include "support/ManualClock.h"

#include <memory>

namespace {

using Lines = std::vector<std::string>;

class PresentationTest : public FakeDisplay {
protected:
    // The base fixture must run first, because the renderer takes its device and display. Clearing
    // the log last keeps set-up calls out of the comparisons.
    void SetUp() override {
        FakeDisplay::SetUp();
        renderer = std::make_unique<CRenderer>(display.device3D.get(), &display);
        renderer->SetSize(display.width, display.height);
        gpu->log.clear();
    }
    // The renderer goes before the base fixture tears down the display and device it was given
    // pointers to.
    void TearDown() override {
        renderer.reset();
        FakeDisplay::TearDown();
    }
    // Swapping with an empty list also clears the log, so a later call returns just what was
    // recorded since.
    Lines TakeLog() {
        Lines log;
        log.swap(gpu->log);
        return log;
    }
    std::unique_ptr<CRenderer> renderer;
};

TEST_F(PresentationTest, FlipCountsFramesPerSecond) {
    tal::test::ManualMillisecondClock clock(5000);
    renderer->ResetStatistics();
    EXPECT_EQ(renderer->secondStart, 5000u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(renderer->Flip(false), 0);
        clock.Advance(33);  // the 30th flip is at 5,957 ms
    }
    EXPECT_EQ(renderer->framesThisSecond, 30);
    EXPECT_EQ(renderer->framesPerSecond, 0);
    // Exactly 1000 ms after the start is enough to close the second. The closing flip raises
    // framesTotal to 31 but is in neither the rate of 30 nor the new count of 0.
    clock.Set(6000);
    renderer->Flip(true);  // a full second: the count of that second becomes the rate
    EXPECT_EQ(renderer->framesPerSecond, 30);
    EXPECT_EQ(renderer->framesThisSecond, 0);
    EXPECT_EQ(renderer->secondStart, 6000u);
    EXPECT_EQ(renderer->framesTotal, 31);
    const Lines log = TakeLog();
    ASSERT_EQ(log.size(), 31u);  // presents only: no back-buffer read-back per frame
    EXPECT_EQ(log.front(), "Present 0");
    EXPECT_EQ(log.back(), "Present 1");

    // The clock wraps: the difference is unsigned.
    clock.Set(0xFFFFFF00u);
    renderer->ResetStatistics();
    // 0x300 - 0xFFFFFF00 wraps to 0x400, or 1024 ms, so the second closes although the clock reads
    // lower than its start.
    clock.Set(0x00000300u);
    renderer->Flip(false);
    EXPECT_EQ(renderer->secondStart, 0x300u);
}

TEST_F(PresentationTest, FailedPresentRestoresTheFrame) {
    gpu->failPresent = true;
    EXPECT_EQ(renderer->Flip(false), kDisplayFail);
    EXPECT_EQ(TakeLog(), (Lines{"Present 0", "RestoreFrame"}));
}

TEST_F(PresentationTest, ClearsAndFrameCopy) {
    renderer->backgroundColour = 0xFF336699;
    renderer->ClearBackground(true);
    renderer->ClearBackground(false);
    renderer->ClearToBackgroundColour();
    renderer->SaveFrame();
    renderer->RestoreFrame();
    EXPECT_EQ(TakeLog(), (Lines{"Clear 3 ff000000 1", "Clear 2 0 1", "Clear 3 ff336699 1", "SaveFrame",
                                "RestoreFrame"}));
}

TEST_F(PresentationTest, BackBufferLock) {
    ASSERT_TRUE(renderer->LockBackBuffer());
    EXPECT_EQ(renderer->backBufferPixels, gpu->backBuffer.data());
    EXPECT_EQ(renderer->backBufferBits, 32);
    // The pitch is in bytes: 800 pixels of 32 bits take 3200.
    EXPECT_EQ(renderer->backBufferPitch, 800 * 4);
    renderer->UnlockBackBuffer();
    EXPECT_EQ(TakeLog(), (Lines{"LockBackBuffer", "UnlockBackBuffer"}));
}

TEST_F(PresentationTest, DrawSceneTakesTheDisplaySize) {
    ASSERT_TRUE(renderer->DrawScene());
    EXPECT_EQ(renderer->displayWidth, 800);
    EXPECT_EQ(renderer->displayHeight, 600);
}

TEST_F(PresentationTest, Statistics) {
    struct Text {
        int x, y;
        std::string text;
        uint32_t colour;
        bool operator==(const Text&) const = default;
    };
    std::vector<Text> texts;
    renderer->SetScreenTextOut(
        [&](int x, int y, const std::string& text, uint32_t colour) { texts.push_back({x, y, text, colour}); });
    tal::test::ManualMillisecondClock clock(10000);
    renderer->ResetStatistics();
    EXPECT_EQ(renderer->ShowStatistics(), 0.0f);  // no time has passed yet
    renderer->framesThisSecond = 30;
    clock.Advance(500);
    // Drops the lines of the first call, so the comparison sees one call's output.
    texts.clear();
    EXPECT_EQ(renderer->ShowStatistics(), 60.0f);
    EXPECT_EQ(texts, (std::vector<Text>{{0, 0, "Total : 0 - 0", 0x000000},
                                        {0, 16, "Unused : 50 - 6553600", 0x000000},
                                        {760, 586, "60.0 fps", 0x00FFFF}}));
    EXPECT_EQ(renderer->framesThisSecond, 30);

    // Past a second with an even count: half the frames and half the time go.
    clock.Set(11500);
    // 30 frames in 1500 ms give 20 fps. Halving both leaves 15 frames over 750 ms, the same rate,
    // and moves the start to 10000 + 750.
    EXPECT_EQ(renderer->ShowStatistics(), 20.0f);
    EXPECT_EQ(renderer->framesThisSecond, 15);
    EXPECT_EQ(renderer->secondStart, 10750u);
    // An odd count stays.
    clock.Set(12000);
    // 1250 ms have passed, but 15 frames cannot be halved evenly, so count and start both stay.
    renderer->ShowStatistics();
    EXPECT_EQ(renderer->framesThisSecond, 15);
    EXPECT_EQ(renderer->secondStart, 10750u);
}

}  // namespace
