// The ground cursor and items lying on the ground.
#include "ActorFixture.h"
#include "actor/CItem.h"
#include "actor/CMousePointer.h"
#include "world/CActorPickNode.h"

#include <cstring>

namespace {

using tal::test::ActorTest;

class GroundObjectsTest : public ActorTest {};

TEST_F(GroundObjectsTest, TheCursorShowsAndHidesAfterTicks) {
    auto* cursor = new CMousePointer;
    world.AddObject(cursor);
    EXPECT_EQ(cursor->visible, 0);
    // The pointer carries two floats, x first; the last argument picks the colour, 1 for red and 0
    // for white.
    const float at[2] = {12.0f, -3.0f};
    EXPECT_EQ(cursor->SendMsg(nullptr, 1, reinterpret_cast<intptr_t>(at), 1), 1);
    EXPECT_EQ(cursor->visible, 1);
    EXPECT_EQ(cursor->GetColorWord(), 0xFFFF0000u);
    EXPECT_EQ(cursor->pos[0], 12.0f);
    cursor->SendMsg(nullptr, 1, reinterpret_cast<intptr_t>(at), 0);
    EXPECT_EQ(cursor->GetColorWord(), 0xFFFFFFFFu);

    // Message 2 with a count hides on the tick that uses it up: with 3, ticks one and two still
    // draw and the third hides.
    cursor->SendMsg(nullptr, 2, 3);
    world.OnProcess();
    world.OnProcess();
    EXPECT_EQ(cursor->visible, 1) << "still drawn after two ticks";
    world.OnProcess();
    EXPECT_EQ(cursor->visible, 0);

    cursor->SendMsg(nullptr, 1, reinterpret_cast<intptr_t>(at), 0);
    cursor->SendMsg(nullptr, 2, 3);
    world.OnProcess();
    cursor->SendMsg(nullptr, 1, reinterpret_cast<intptr_t>(at), 0);  // cancels the pending hide
    // Five ticks outlast the two left of the old countdown, so a hide that survived the second
    // show would be seen.
    for (int i = 0; i < 5; ++i) world.OnProcess();
    EXPECT_EQ(cursor->visible, 1);
    // A count of 0 hides at once, with no tick needed.
    cursor->SendMsg(nullptr, 2, 0);
    EXPECT_EQ(cursor->visible, 0);

    host.cameraRotation = 135.0f;
    cursor->SetAction(3, 0, 0);
    world.OnProcess();
    EXPECT_EQ(cursor->curAction, 3) << "the marker has no direction";
}

// The copy stops one byte short of the array and strncpy pads shorter ids with zeros, so they end
// in a null.
GroundItemRecord Record(const char* id, int grade, bool fall) {
    GroundItemRecord r;
    std::strncpy(r.idText.data(), id, r.idText.size() - 1);
    r.groundId = 8001;
    r.cellX = 4;
    r.cellY = 6;
    r.subX = 8;
    r.subY = 4;
    r.fall = fall ? 1 : 0;
    r.amount = 3;
    r.identified = 1;
    r.dropEffects = 1;
    r.grade = static_cast<uint16_t>(grade);
    return r;
}

TEST_F(GroundObjectsTest, AnItemAppearsFallsAndBlinks) {
    auto* item = new CItem;
    world.AddObject(item);
    world.AddItem(item);
    GroundItemRecord r = Record("512", 3, true);
    item->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&r));
    // The item is found by the ground id from the record, 8001, though it was added to the world
    // before the message.
    EXPECT_EQ(world.GetItemByAID(8001), item);
    EXPECT_EQ(item->itemId, 512);
    EXPECT_EQ(item->itemIdShort, 512u);
    // Cells are 5 units wide and sub-steps a sixteenth of that: -30 + 2.5 = -27.5.
    EXPECT_FLOAT_EQ(item->pos[0], (4 - 10) * 5.0f + 8 * 5.0f * 0.0625f) << "no half-cell offset";
    EXPECT_FLOAT_EQ(item->pos[1], -15.0f) << "15 above the ground";
    ASSERT_EQ(effects.made.size(), 1u) << "the manager has no effects: the item carries it";
    EXPECT_EQ(effects.made[0]->effectId, 1189) << "grade 3";

    // The fall: a little further up first, the ground at about 17.5 frames.
    clock.Advance(24 * 3);
    // Frames last 24 ms, so the ticks land on frames 3, 17 and 18, either side of touchdown; up is
    // negative y.
    world.OnProcess();
    EXPECT_LT(item->pos[1], -15.0f);
    EXPECT_EQ(item->falling, 1);
    clock.Advance(24 * 14);
    world.OnProcess();
    EXPECT_EQ(item->falling, 1) << "frame 17";
    clock.Advance(24 * 1);
    world.OnProcess();
    EXPECT_EQ(item->falling, 0);
    EXPECT_EQ(item->pos[1], 0.0f);

    // The blink: frames 90 and 91 of every 92.
    for (const auto& [frame, blink] : {std::pair{89, 0}, {90, 1}, {91, 1}, {92, 0}, {182, 1}}) {
        // The time is set from the motion's start, so each frame is tested by itself; 182 is 92 +
        // 90, the second round.
        clock.Set(item->motionStartTime + static_cast<uint32_t>(frame) * 24);
        world.OnProcess();
        EXPECT_EQ(item->useOverrideColor, blink) << frame;
    }

    auto* plain = new CItem;
    world.AddObject(plain);
    // The record still has dropEffects at 1, so grade 0 alone keeps the effect count at 1.
    GroundItemRecord none = Record("513", 0, false);
    plain->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&none));
    EXPECT_EQ(effects.made.size(), 1u) << "grade 0 launches nothing";
    EXPECT_EQ(plain->falling, 0);
}

TEST_F(GroundObjectsTest, ATinyItemGetsAPickRectangleOfTheMinimumSize) {
    // The pick root is shared, so the test builds it for its own screen and resets it at the end.
    CActorPickNode& root = GetActorPickRoot();
    root.Build(0, 0, 0, 640, 480);
    CItem item;
    item.itemGid = 8002;
    // The box is 10 wide and 30 high, so both sides grow to 34; around centre 110, x runs from 93
    // to 127.
    item.AddToPickTree(ScreenBox{105, 100, 115, 130, 2.0f}, 110, 130);
    ASSERT_EQ(root.entries.size(), 1u);
    const PickEntry& e = *root.entries.front();
    EXPECT_EQ(e.x2 - e.x1, 34.0f) << "10 pixels widened to 34 around the centre";
    EXPECT_EQ(e.x1, 93.0f);
    EXPECT_EQ(e.y2 - e.y1, 34.0f);
    // The box's depth of 2 is stored with 300 added.
    EXPECT_EQ(e.nearDepth, 302.0f);
    EXPECT_EQ(e.kind, CItem::kPickKind);
    // x 95 lies outside the original box (105 to 115) and hits only through the widening.
    EXPECT_EQ(root.FindAt(95, 110)->gid, 8002u);
    EXPECT_EQ(item.screenX, 110);
    root.Reset();
}

}  // namespace
