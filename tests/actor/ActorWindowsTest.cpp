// The windows kept over actors and the queue of delayed hit messages.
#include "ActorFixture.h"
#include "script/MsgStr.h"
#include "ui/controls/UIPcGage.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <functional>

namespace {

using tal::test::ActorTest;
using tal::test::TestActor;

// Checks the queue of delayed hits and the windows an actor keeps overhead: balloon, name, cast
// bar and gauge. Hits are put straight into delayedMsgs with due times taken from the manual
// clock, and ProcessDelayedMessages hands the due ones to SendMsg and writes chat lines. The
// window tests set the screen position and scale by hand and call the update methods as a tick
// would. The window manager is a singleton that outlives each test, so chat lines are counted
// against an earlier value, and windows given back wait there until DeleteRemovedWindows.
class ActorWindowsTest : public ActorTest {
protected:
    // Messages from 1000 up are only recorded by TestActor, so the default 1001 tests delivery
    // without any hit handling. A dueIn of 0 is due at once.
    HitRecord Hit(uint32_t target, uint32_t source, int amount, int32_t dueIn, int message = 1001) {
        HitRecord hit;
        hit.targetGid = target;
        hit.sourceGid = source;
        hit.amount = amount;
        hit.message = message;
        hit.dueTime = clock.Now() + static_cast<uint32_t>(dueIn);
        return hit;
    }
    size_t ChatLines() { return UIWindowMgr::GetInstance().PendingChatLines().size(); }
};

TEST_F(ActorWindowsTest, DueHitsAreDeliveredInListOrderAndReported) {
    std::string table;
    // Each entry ends with '#', and the entry's number is its position counted from 0, so the
    // empty ones are needed to bring the format text to 1607.
    for (int n = 0; n <= 1608; ++n) {
        if (n == 1604) table += "someone";
        if (n == 1607) table += "You hit %s for %d";
        table += "#\r\n";
    }
    dir.Write("data/msgStringTable.txt", table);
    LoadMsgStringTable(0);
    ASSERT_EQ(MsgStr(1607), "You hit %s for %d");
    // A hit counts as the player's own when its source gid equals this account id. The fixture's
    // TearDown sets it back to 0.
    GetGameState().m_identity.accountId = 77;
    host.names[30] = "Mirelda#suffix";
    host.cards[31] = "Tarnwick";
    auto* monster = Spawn(30);
    monster->job = 1002;
    // This entry stands first but is due 50 ms later than the other two, so the first pass must
    // step over it and leave it queued.
    monster->delayedMsgs.push_back(Hit(30, 77, 12, 50, 1001));
    monster->delayedMsgs.push_back(Hit(30, 77, 0, 0, 1002));   // no damage: no line
    monster->delayedMsgs.push_back(Hit(30, 31, 9, 0, 1003));   // not by the player: no line
    const size_t before = ChatLines();
    monster->ProcessDelayedMessages();
    EXPECT_EQ(monster->received, (std::vector<int64_t>{1002, 1003})) << "a later entry does not block the others";
    EXPECT_EQ(ChatLines(), before);
    // The clock now equals the due time exactly, which already counts as due. This hit has both
    // damage and the player as its source, so it adds the single chat line.
    clock.Advance(50);
    monster->ProcessDelayedMessages();
    EXPECT_EQ(monster->received.back(), 1001);
    EXPECT_TRUE(monster->delayedMsgs.empty());
    ASSERT_EQ(ChatLines(), before + 1);
    const UIWindowMgr::ChatLine line = UIWindowMgr::GetInstance().PendingChatLines().back();
    EXPECT_EQ(line.colour, 0x00FFFFu);
    EXPECT_EQ(line.text, "You hit Mirelda for 12") << "the name without its '#' part";
    LoadMsgStringTable(0);
}

TEST_F(ActorWindowsTest, TheHitMessageSeesItsOwnEntryStillQueued) {
    // Notes the queue length at the moment 1001 arrives. A hit is taken out only after its
    // delivery, so code run by the message still finds it in delayedMsgs.
    struct Counter : TestActor {
        size_t queuedAtDelivery = 0;
        int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) override {
            if (msg == 1001) queuedAtDelivery = delayedMsgs.size();
            return TestActor::SendMsg(sender, msg, p1, p2, p3, p4);
        }
    };
    auto* actor = Spawn<Counter>(3);
    actor->delayedMsgs.push_back(Hit(3, 4, 0, 0));
    EXPECT_TRUE(actor->HasDelayedMessages());
    actor->ProcessDelayedMessages();
    EXPECT_EQ(actor->queuedAtDelivery, 1u);
    EXPECT_FALSE(actor->HasDelayedMessages());
}

TEST_F(ActorWindowsTest, WindowsFollowTheActorAndEndOnTime) {
    auto* actor = Spawn(3);
    actor->screenX = 300;
    actor->screenY = 400;
    actor->screenScale = 1.0f;
    actor->balloonWnd = new UIWindow;
    actor->balloonWnd->Create(100, 40);
    actor->balloonW = 100;
    actor->balloonH = 40;
    actor->balloonTime = clock.Now();
    actor->nameWnd1 = new UIWindow;
    actor->castBarWnd = new UIRechargeGage;
    actor->castStartTime = clock.Now();
    actor->castEndTime = clock.Now() + 1000;
    clock.Advance(250);
    actor->UpdateOverheadWindows();
    // The balloon is centred on the actor: 300 - 100 / 2 = 250. The cast bar shows 250 ms gone of
    // its 1000.
    EXPECT_EQ(actor->balloonWnd->x, 250);
    EXPECT_EQ(actor->nameWnd1->x, 230);
    EXPECT_EQ(actor->castBarWnd->x, 270);
    EXPECT_EQ(actor->castBarWnd->progress, 250u);
    EXPECT_EQ(actor->castBarWnd->total, 1000u);
    // The balloon is now 5250 ms old, past its 5 seconds, and the cast ended 4250 ms ago.
    clock.Advance(5000);
    actor->UpdateOverheadWindows();
    EXPECT_EQ(actor->balloonWnd, nullptr) << "removed after 5 s, not moved";
    EXPECT_EQ(std::count(actor->received.begin(), actor->received.end(), 83), 1) << "a finished cast bar asks for its end";
    EXPECT_EQ(actor->castBarWnd, nullptr) << "message 83 removes the bar";
    actor->UpdateOverheadWindows();
    EXPECT_EQ(std::count(actor->received.begin(), actor->received.end(), 83), 1) << "asked for until it is removed";

    actor->gaugeWnd = new UIPcGage;
    actor->gaugeWnd->Create(60, 8);
    actor->gaugeWnd->SetValue(40, 100);
    actor->UpdateGauge();
    EXPECT_EQ(actor->gaugeWnd->shown, 1);
    // The gauge is 60 wide and centred: 300 - 60 / 2 = 270.
    EXPECT_EQ(actor->gaugeWnd->x, 270);
    EXPECT_EQ(actor->GetGaugeCurrent(), 40);
    // State 3 empties the gauge but keeps its maximum, so it reads 0 of 100.
    actor->state = 3;
    actor->UpdateGauge();
    EXPECT_EQ(actor->GetGaugeCurrent(), 0) << "a dead actor's gauge shows 0";
    EXPECT_EQ(actor->GetGaugeMax(), 100);
    actor->optionBits = 0x40;
    actor->UpdateGauge();
    EXPECT_EQ(actor->gaugeWnd->shown, 0);

    // The actor gives its windows back when it goes.
    UIWindow* gauge = actor->gaugeWnd;
    // The gauge pointer was saved beforehand because the actor can't be asked once it is removed.
    // Its window is only queued for deletion at this point.
    world.RemoveObject(actor);
    EXPECT_TRUE(UIWindowMgr::GetInstance().IsRemovalQueued(gauge));
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
}

TEST_F(ActorWindowsTest, TheGaugeIsPlacedAgainWhenAnythingItFollowsChanges) {
    // This second actor takes a tick between the first one's ticks. If what was last placed were
    // remembered once for all actors, its update would overwrite the first actor's record.
    auto* other = Spawn(4);
    other->gaugeWnd = new UIPcGage;
    other->gaugeWnd->Create(60, 8);
    other->UpdateGauge();
    auto* actor = Spawn(3);
    actor->screenX = 300;
    actor->screenY = 400;
    actor->screenScale = 1.0f;
    UIPcGage* gauge = actor->gaugeWnd = new UIPcGage;
    gauge->Create(60, 8);
    gauge->SetValue(40, 100);
    actor->UpdateGauge();
    ASSERT_EQ(gauge->shown, 1);
    // The signed distance from screenY at scale 1. It grows with the scale, so at scale 2 and
    // screenY 350 the steps expect 350 + 2 * rise.
    const int rise = gauge->y - 400;  // 12 pixels at the screen's height
    const auto settle = [&] {
        gauge->dirty = 0;  // as a drawing leaves it
        actor->UpdateGauge();
    };
    settle();
    EXPECT_EQ(gauge->dirty, 0) << "nothing changed: nothing to repaint";
    // The steps build on each other, so their order matters: x is 320 - 30 = 290, then 180 - 30 =
    // 150, and 180 - 80 / 2 = 140 once the gauge is 80 wide. The last step also switches the
    // global g_showActorGauges back on for later tests.
    const struct {
        const char* change;
        std::function<void()> apply;
        int x, y, shown;
    } steps[] = {
        {"the actor walks", [&] { actor->screenX = 320; }, 290, 400 + rise, 1},
        {"the camera turns", [&] { actor->screenX = 180, actor->screenY = 350; }, 150, 350 + rise, 1},
        {"the camera zooms", [&] { actor->screenScale = 2.0f; }, 150, 350 + 2 * rise, 1},
        {"the hit points change", [&] { gauge->SetValue(15, 100); }, 150, 350 + 2 * rise, 1},
        {"the gauge turns two-barred", [&] { gauge->SetMode(1); }, 150, 350 + 2 * rise, 1},
        {"the gauge was moved away", [&] { gauge->Move(0, 0); }, 150, 350 + 2 * rise, 1},
        {"the actor hides", [&] { actor->optionBits = 0x40; }, 150, 350 + 2 * rise, 0},
        {"the actor shows again", [&] { actor->optionBits = 0; }, 150, 350 + 2 * rise, 1},
        {"the gauge was hidden", [&] { gauge->SetShow(0); }, 150, 350 + 2 * rise, 1},
        {"the gauge was resized", [&] { gauge->Resize(80, 8); }, 140, 350 + 2 * rise, 1},
        {"the gauge's window keeps it hidden", [&] { gauge->SetEnabled(false); }, 140, 350 + 2 * rise, 0},
        {"and lets it show again", [&] { gauge->SetEnabled(true); }, 140, 350 + 2 * rise, 1},
        {"gauges are switched off", [&] { g_showActorGauges = 0; }, 140, 350 + 2 * rise, 0},
        {"and on again", [&] { g_showActorGauges = 1; }, 140, 350 + 2 * rise, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        // Cleared before the change, so that a dirty flag found afterwards comes from this step
        // alone.
        gauge->dirty = 0;
        step.apply();
        // Another actor's tick in between, its gauge moving: it must not
        // hide the change from this one.
        other->screenX += 10;
        other->UpdateGauge();
        actor->UpdateGauge();
        EXPECT_EQ(gauge->x, step.x);
        EXPECT_EQ(gauge->y, step.y);
        EXPECT_EQ(gauge->shown, step.shown);
        if (step.shown) {
            EXPECT_EQ(gauge->dirty, 1) << "repainted where it now stands";
        }
        // A second tick with nothing changed must neither repaint nor move the gauge.
        settle();
        EXPECT_EQ(gauge->dirty, 0);
        EXPECT_EQ(gauge->x, step.x);
    }
}

// The gauge packet makes and moves the gauge outside the tick's placing; a
// gauge made again (perhaps where the old one's memory was) still obeys the
// actor at the next tick.
TEST_F(ActorWindowsTest, AGaugeMadeAgainByItsPacketFollowsTheActorAtTheNextTick) {
    auto* actor = Spawn(3);
    actor->screenX = 300;
    actor->screenY = 400;
    actor->screenScale = 1.0f;
    actor->optionBits = 0x40;
    // Message 145 carries the current and maximum values in p1 and p2. With p3 at 0 it still makes
    // a gauge when the actor has none; the rounds below pass 1 to have it made again.
    actor->SendMsg(nullptr, 145, 40, 100, 0);
    ASSERT_NE(actor->gaugeWnd, nullptr);
    actor->UpdateGauge();
    EXPECT_EQ(actor->gaugeWnd->shown, 0);
    // Several rounds give the allocator the chance to hand out the old gauge's address again. The
    // actor's own state stays the same throughout, so a tick that compared only that state and the
    // pointer would leave the new gauge showing.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        actor->SendMsg(nullptr, 145, 30, 100, 1);
        ASSERT_EQ(actor->gaugeWnd->shown, 1) << "a new gauge shows until the tick hides it";
        // Frees the replaced gauge before the tick, as the next input pass would.
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
        actor->UpdateGauge();
        EXPECT_EQ(actor->gaugeWnd->shown, 0);
    }
    actor->optionBits = 0;
    actor->UpdateGauge();
    EXPECT_EQ(actor->gaugeWnd->shown, 1);
    // 300 - 60 / 2 = 270 again, now with the value 30 from the last packet.
    EXPECT_EQ(actor->gaugeWnd->x, 270);
    EXPECT_EQ(actor->GetGaugeCurrent(), 30);
    // Above the screen's top the packet's rounding puts the gauge a pixel
    // off the tick's place: the next tick puts it back.
    actor->screenY = -20;
    actor->screenScale = 1.1f;
    actor->UpdateGauge();
    // The tick's own placing is the reference. The packet has to land elsewhere first, or the
    // final check would prove nothing.
    const int placed = actor->gaugeWnd->y;
    actor->SendMsg(nullptr, 145, 30, 100, 0);
    ASSERT_NE(actor->gaugeWnd->y, placed);
    actor->UpdateGauge();
    EXPECT_EQ(actor->gaugeWnd->y, placed);
}

}  // namespace
