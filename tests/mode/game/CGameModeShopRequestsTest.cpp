// The chat-room and shop requests with their refusals, the windows the game
// mode keeps over actors, its two switches and the camera's zoom.
#include "actor/CNpc.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "script/MsgStr.h"
#include "support/ManualClock.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tal::test::QueuedConnection;
using Bytes = std::vector<uint8_t>;

// Puts chat-room, shop, actor window, option and camera calls to one game mode and checks the
// packets, the window manager and the game state. Request moves the manual clock on by 5,000 ms
// before sending, so a refusal seen through it comes from an open window or the player's own id
// and not from a pause; PausesASecond checks the pause itself. Deleting a window is finished by
// DeleteRemovedWindows, which the tests call before they look again. Windows and options are
// shared with other tests, so what a test opens or changes has to be put back.
class ShopRequestsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // These are the ids the tests open by number; a test that opens another has to add it
        // here.
        for (int id : {12, 28, 43, 44, 177, 178, 179}) windows.DeleteWindow(id);
        windows.DeleteRemovedWindows();
        GetGameState().m_identity.accountId = 0;
    }

    // What one request sends, the clock moved on past every pause first.
    Bytes Request(int message, int64_t a, int64_t b = 0) {
        clock.Advance(5000);
        const size_t before = queued.Sent().size();
        host.SendMsg(message, a, b, 0, 0);
        const Bytes sent = queued.Sent();
        return Bytes(sent.begin() + static_cast<long>(before), sent.end());
    }

    // `second` 999 ms after `first` is dropped, and goes out a millisecond later.
    bool PausesASecond(int first, int second) {
        clock.Advance(5000);
        // The two requests name different ids, 8 and 9, so a drop cannot come from asking for the
        // same one twice.
        host.SendMsg(first, 8, 0, 0, 0);
        const size_t sent = queued.Sent().size();
        clock.Advance(999);
        host.SendMsg(second, 9, 0, 0, 0);
        const bool dropped = queued.Sent().size() == sent;
        // Exactly 1,000 ms after `first` is enough. The dropped attempt must not have restarted
        // the pause, or this one would be dropped as well.
        clock.Advance(1);
        host.SendMsg(second, 9, 0, 0, 0);
        return dropped && queued.Sent().size() > sent;
    }

    // Built before the mode, so that the mode starts on the manual clock.
    tal::test::ManualMillisecondClock clock{50000};
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    QueuedConnection queued;
    CGameMode mode{queued.connection};
    tal::WorldHost& host = mode;
};

TEST_F(ShopRequestsTest, JoiningAChatRoom) {
    EXPECT_EQ(Request(45, 0x0102, reinterpret_cast<intptr_t>("opensesame")),
              (Bytes{0xD9, 0x00, 0x02, 0x01, 0, 0, 'o', 'p', 'e', 'n', 's', 'e', 's', 'a'}))
        << "the password is cut to its eight bytes";
    EXPECT_EQ(Request(45, 7), (Bytes{0xD9, 0x00, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << "no password";
    EXPECT_TRUE(PausesASecond(45, 45)) << "at most one request a second";
    // Opened last, because from here on the room window blocks the joins that the checks above
    // need.
    windows.MakeWindow(28);
    EXPECT_TRUE(Request(45, 8).empty()) << "not from inside a room";
}

TEST_F(ShopRequestsTest, ShopRequestsAndTheirRefusals) {
    // An owner id of 500 makes the request for 500 below the player's own, while the other ids
    // belong to strangers.
    GetGameState().m_identity.accountId = 500;
    EXPECT_EQ(Request(84, 0x0A0B0C0D), (Bytes{0x30, 0x01, 0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(Request(272, 0x0A0B0C0D), (Bytes{0x17, 0x08, 0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_TRUE(PausesASecond(272, 84)) << "one shop request a second, of either kind";
    EXPECT_TRUE(Request(272, 500).empty()) << "not the player's own store";

    // Both windows, 43 and 177, have to block both kinds of request.
    struct Case {
        int openWindow;
        int message;
    } cases[] = {{43, 84}, {43, 272}, {177, 84}, {177, 272}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openWindow);
        windows.MakeWindow(c.openWindow);
        EXPECT_TRUE(Request(c.message, 11).empty()) << "a shop window is open";
        windows.DeleteWindow(c.openWindow);
        windows.DeleteRemovedWindows();
        // The same request goes out once the window is gone, so the window was the only thing in
        // its way.
        EXPECT_FALSE(Request(c.message, 11).empty());
    }
}

TEST_F(ShopRequestsTest, ClosingTheShopWindows) {
    const int shopWindows[] = {43, 44, 12, 177, 178, 179};
    for (int id : shopWindows) windows.MakeWindow(id);
    // Window 28 is not a shop window and shows that the message closes no more than it should.
    windows.MakeWindow(28);
    EXPECT_EQ(host.SendMsg(245, 0, 0, 0, 0), 0);
    windows.DeleteRemovedWindows();
    for (int id : shopWindows) EXPECT_EQ(windows.GetWindow(id), nullptr) << id;
    EXPECT_NE(windows.GetWindow(28), nullptr) << "other windows stay";
    EXPECT_TRUE(queued.Sent().empty());
}

TEST_F(ShopRequestsTest, EmblemAndMarkerWindowsOncePerActor) {
    CNpc actor;
    actor.gid = 4242;
    // The manager may hold windows of its own already, so the counts below are taken relative to
    // this.
    const size_t before = windows.WindowCount();
    mode.MakeEmblemWnd(&actor, 31, 2);
    UIWindow* emblem = actor.emblemWnd;
    ASSERT_NE(emblem, nullptr);
    // The second call differs only in its last number. The first window and its pair 31, 2 must
    // stay.
    mode.MakeEmblemWnd(&actor, 31, 3);
    EXPECT_EQ(actor.emblemWnd, emblem);
    EXPECT_EQ(mode.emblemWindows.at(&actor), (std::pair<int32_t, int32_t>{31, 2}));
    mode.MakeWordDisplayWnd(&actor, 31);
    mode.MakeWordDisplayWnd(&actor, 31);
    EXPECT_EQ(windows.WindowCount(), before + 2) << "one of each";
    EXPECT_EQ(emblem->shown, 0) << "the stand-ins stay out of sight";
    // Without an actor there is nothing to attach to; the count at the end shows that no window
    // was left over from these calls.
    mode.MakeEmblemWnd(nullptr, 1, 1);
    mode.MakeWordDisplayWnd(nullptr, 1);

    // This drops only the mode's entry, whose key is the address of a local actor. The window
    // itself is removed below, and the actor's pointer is cleared so that it does not outlive the
    // window.
    mode.UnregisterEmblemWnd(&actor);
    EXPECT_EQ(mode.emblemWindows.count(&actor), 0u);
    windows.RemoveWindow(actor.emblemWnd);
    actor.emblemWnd = nullptr;
    mode.CloseWordDisplayWindows();
    windows.DeleteRemovedWindows();
    EXPECT_EQ(windows.WindowCount(), before);
    EXPECT_TRUE(mode.wordDisplayWindows.empty());
}

TEST_F(ShopRequestsTest, TheTwoSwitches) {
    OptionBlock& options = GetGameState().m_options;
    // Empties the list first, so that the single line counted below comes from the switch.
    windows.TakePendingChatLines();
    for (bool on : {true, false}) {
        mode.SetEmblemFrameOption(on);
        EXPECT_EQ(options.emblemFrame, on ? 1 : 0);
        const auto lines = windows.TakePendingChatLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, MsgStr(on ? 3527 : 3528));
        EXPECT_EQ(lines[0].colour, 0x64FFFFu);
        // This switch must add no chat line: the second pass would then count two.
        CGameMode::SetOneClickShopOption(on);
        EXPECT_EQ(options.oneClickShop, on ? 1 : 0);
    }
    EXPECT_EQ(mode.pickedStoreOwnerId, -1) << "no store picked";
}

TEST_F(ShopRequestsTest, TheZoomHoldsTheCameraBetweenItsBounds) {
    EXPECT_EQ(mode.cameraDistance, 300.0f);
    struct Case {
        int wheel;
        float distance;
    } cases[] = {{120, 290.0f}, {0, 290.0f}, {-240, 310.0f}, {120 * 20, 230.0f}, {-120 * 30, 400.0f}};
    // The rows build on each other, and 120 of wheel brings the camera 10 closer: 300, 290, 290,
    // 310. Twenty notches would then reach 110 and stop at 230; thirty back would reach 530 and
    // stop at 400.
    for (const Case& c : cases) {
        mode.ProcessZoomInput(c.wheel);
        EXPECT_EQ(mode.cameraDistance, c.distance) << c.wheel;
        EXPECT_EQ(mode.view->destDistance, c.distance) << "the camera follows";
    }
    mode.SetCameraDistance(250.0f);
    {
        CTalConnection other;
        CGameMode next(other);
        // The new mode is never given a distance, so 250 can only come from a value kept outside
        // the single mode.
        EXPECT_EQ(next.cameraDistance, 250.0f) << "the next map's game mode keeps the zoom";
    }
    // Since the distance outlives the mode, it is put back to the 300 this test expects at its
    // start.
    mode.SetCameraDistance(300.0f);
}

}  // namespace
