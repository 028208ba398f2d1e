// The collection slot machine: the click that starts it, the slow spin to the
// server's result frame, the hold and the close, on a manual clock.
#include "ActWriter.h"
#include "SprWriter.h"
#include "app/CModeMgr.h"
#include "resource/CResMgr.h"
#include "support/StandInGameMode.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/occasions/CUICollectionSystemWnd.h"
#include "ui/windows/occasions/OccasionWindows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace collection_test {

using Sent = tal::test::SentModeMsg;
using tal::test::StandInGameMode;

// A machine whose actions 0 and 1 have `frames` pictures each.
void WriteSlotMachine(const tal::test::TempDir& dir, int frames) {
    // Picture i is a 16 by 16 square, 256 indices all set to 1 + i, so no two pictures share a
    // palette index. With 8 frames the indices run from 1 to 8.
    tal::tools::SprFile spr;
    spr.palette = tal::tools::SamplePalette(3);
    for (int i = 0; i < frames; ++i) {
        tal::tools::SprIndexedImage image;
        image.width = image.height = 16;
        image.indices.assign(256, static_cast<uint8_t>(1 + i));
        spr.indexed.push_back(image);
    }
    tal::tools::ActFile act;
    // Both actions get the same clips, and clip i names sprite i, so the frame index alone tells
    // which picture is up, before the click (action 0) and after it (action 1).
    for (int a = 0; a < 2; ++a) {
        std::vector<tal::tools::ActMotionSpec> motions;
        for (int i = 0; i < frames; ++i) {
            tal::tools::ActMotionSpec motion;
            tal::tools::ActClipSpec clip;
            clip.x = -8;
            clip.y = -8;
            clip.spriteIndex = i;
            motion.clips.push_back(clip);
            motions.push_back(motion);
        }
        act.actions.push_back(motions);
    }
    dir.Write("data/sprite/collection_slotmachine.spr", tal::tools::BuildSpr(spr));
    dir.Write("data/sprite/collection_slotmachine.act", tal::tools::BuildAct(act));
}

class CUICollectionSystemWndTest : public tal::test::UIHarnessTest {
protected:
    CUICollectionSystemWndTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so this one has to check
        // for itself before it touches the managers.
        if (HasFatalFailure()) return;
        // Each test writes its machine under the same two paths with its own frame count. A
        // resource kept from an earlier test would answer with the wrong number of frames.
        CResMgr::GetInstance().UnloadAll();
        RegisterOccasionWindows();
    }
    void TearDown() override {
        CResMgr::GetInstance().UnloadAll();
        UIHarnessTest::TearDown();
    }
    void InGame(std::function<void()> body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory(
            [&](int) -> CMode* { return new StandInGameMode(std::move(body), [this] { Frame(); }, &sent); });
        GetModeMgr().Run(1, "mossgate");
        // The factory holds a reference to the parameter body, which dies when this function
        // returns. Replacing the manager drops that factory first.
        GetModeMgr() = CModeMgr();
    }
    // Gives null when no window is made or it has another type, so callers assert on the result
    // before using it.
    static CUICollectionSystemWnd* Open() {
        return dynamic_cast<CUICollectionSystemWnd*>(
            UIWindowMgr::GetInstance().MakeWindow(CUICollectionSystemWnd::kWindowId));
    }
    // The frames the machine shows on each of n frames, the clock moved by step before each.
    std::vector<int> Watch(CUICollectionSystemWnd* w, int n, uint32_t step, bool untilStopped = false) {
        std::vector<int> shown;
        // The window can close itself during a frame, after which w must not be read. The lookup
        // by id therefore comes before every use of w.
        for (int i = 0; i < n && UIWindowMgr::GetInstance().GetWindow(CUICollectionSystemWnd::kWindowId); ++i) {
            // The frame index before a frame is the picture that frame draws.
            if (shown.empty() || shown.back() != w->frameIndex) shown.push_back(w->frameIndex);
            // Leaving before the clock moves keeps the time at the frame that stopped the spin, so
            // a test can measure the hold from there.
            if (untilStopped && w->stopped) break;
            clock.Advance(step);
            Frame();
        }
        return shown;
    }

    tal::test::TempDir dir{true};
    std::vector<Sent> sent;
};

TEST_F(CUICollectionSystemWndTest, TheFirstClickSendsTheStoredValueAndASecondDoesNothing) {
    WriteSlotMachine(dir, 8);
    InGame([&] {
        CUICollectionSystemWnd* w = Open();
        ASSERT_NE(w, nullptr);
        // The corner lies 98 left of and 128 above the middle of the 640 by 480 screen, at (222,
        // 112).
        EXPECT_EQ(std::pair(w->x, w->y), std::pair(640 / 2 - 98, 480 / 2 - 128));
        // With 0 as the third argument the message only stores a value, here 4242, which the click
        // then sends with request 282. With 1 it carries the result frame.
        w->SendMsg(nullptr, CUICollectionSystemWnd::kMsgResult, 0, 4242);
        w->OnLBtnDown(10, 10);
        EXPECT_EQ(w->actionIndex, 1);
        w->OnLBtnDown(10, 10);
        EXPECT_EQ(sent, (std::vector<Sent>{{282, 4242}})) << "one request for two clicks";
        // stopFrame is -1 as long as no result has come.
        EXPECT_EQ(w->stopFrame, -1) << "a value is no result";
    });
}

TEST_F(CUICollectionSystemWndTest, AResultOfThreeShowsFramesUpToThreeAndClosesTwoSecondsLater) {
    WriteSlotMachine(dir, 8);
    InGame([&] {
        CUICollectionSystemWnd* w = Open();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->FrameCount(), 8);
        w->OnLBtnDown(5, 5);
        w->SendMsg(nullptr, CUICollectionSystemWnd::kMsgResult, 1, 3);
        EXPECT_EQ(w->stepMs, 200);
        // Steps of 50 ms against 200 ms per picture draw each picture on several frames, and Watch
        // folds those repeats into one entry. 60 frames make 3000 ms, ample for the three changes
        // up to frame 3.
        EXPECT_EQ(Watch(w, 60, 50, true), (std::vector<int>{0, 1, 2, 3}));
        ASSERT_NE(UIWindowMgr::GetInstance().GetWindow(CUICollectionSystemWnd::kWindowId), nullptr);
        EXPECT_EQ(w->stopped, 1);
        // 1900 ms is still inside the two second hold. The 200 ms below bring it to 2100 ms, just
        // past the end.
        clock.Advance(1900);
        Frame();
        EXPECT_NE(UIWindowMgr::GetInstance().GetWindow(CUICollectionSystemWnd::kWindowId), nullptr) << "held";
        clock.Advance(200);
        Frames(2);
        EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(CUICollectionSystemWnd::kWindowId), nullptr);
    });
}

// A result frame the action does not have stops on its last frame instead of spinning on.
TEST_F(CUICollectionSystemWndTest, AResultBeyondTheLastFrameStopsOnTheLastFrame) {
    struct Case {
        int frames;  // 0: no action file
        intptr_t result;
        int stop;
    };
    // The stop is the result held between 0 and the last frame: 7 of 4 frames gives 3, and -5
    // gives 0. Without an action file there is no last frame, and the stop is 0.
    for (const Case& c : {Case{8, 7, 7}, Case{4, 7, 3}, Case{4, 1000000, 3}, Case{0, 7, 0}, Case{8, -5, 0}}) {
        CResMgr::GetInstance().UnloadAll();
        // The action file of the case before must go, or the case with 0 frames would still find
        // it. Removing a file that is not there just returns false, as on the first pass.
        std::filesystem::remove(dir.Path() + "/data/sprite/collection_slotmachine.act");
        if (c.frames > 0) WriteSlotMachine(dir, c.frames);
        InGame([&] {
            CUICollectionSystemWnd* w = Open();
            ASSERT_NE(w, nullptr);
            w->OnLBtnDown(5, 5);
            w->SendMsg(nullptr, CUICollectionSystemWnd::kMsgResult, 1, c.result);
            EXPECT_EQ(w->stopFrame, c.stop) << c.frames << " frames, result " << c.result;
            // 60 frames of 250 ms are 15 seconds, far more than seven picture changes and the two
            // second hold need. Watch returns early once the window is gone.
            Watch(w, 60, 250);
            EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(CUICollectionSystemWnd::kWindowId), nullptr)
                << c.frames << " frames, result " << c.result << ": closed in the end";
        });
    }
}

}  // namespace collection_test
