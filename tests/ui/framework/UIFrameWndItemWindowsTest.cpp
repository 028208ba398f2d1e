// The frame window's item helpers that reach other windows: the comparison
// window for a slot's card, and standing beside the item windows.
#include "UITestSupport.h"
#include "app/CMode.h"
#include "gamestate/CGameState.h"
#include "script/ItemTablesState.h"
#include "support/FakeBalloonHost.h"
#include "script/ItemInfo.h"

namespace {

constexpr int kComparisonWnd = 250;

// The inventory lives in the shared game state, so TearDown empties the item lists to keep one
// test's items out of the next.
class UIFrameWndItemWindowsTest : public UITest {
protected:
    void TearDown() override {
        GetGameState().m_itemLists = {};
        UITest::TearDown();
    }
};

TEST_F(UIFrameWndItemWindowsTest, SlotComparisonOnlyForRealIds) {
    UIFrameWnd frame;
    // Slots 0 to 2 hold ids that must open nothing and slot 3 a real one. The loop adds -1, 4 and
    // 99, which are outside the list.
    frame.slotItemIds = {0, 254, 255, 4133};
    for (int slot : {-1, 0, 1, 2, 4, 99}) {
        frame.ShowSlotComparison(slot);
        EXPECT_EQ(mgr().GetWindow(kComparisonWnd), nullptr) << "slot " << slot;
    }
    frame.ShowSlotComparison(3);
    EXPECT_NE(mgr().GetWindow(kComparisonWnd), nullptr);
}

TEST_F(UIFrameWndItemWindowsTest, MovesBesideTheOpenItemWindow) {
    struct Case {
        int id;
        void (UIFrameWnd::*move)();
    };
    const Case cases[] = {{12, &UIFrameWnd::MoveBesideItemInfo}, {82, &UIFrameWnd::MoveBesideCardCollection}};
    for (const Case& c : cases) {
        UIFrameWnd frame;
        frame.Create(100, 80);
        // The first move call comes before any item window exists, so it must leave the frame
        // where it was put.
        frame.Move(50, 60);
        (frame.*c.move)();
        EXPECT_EQ(frame.x, 50) << c.id << ": nothing open, nothing moves";
        UIWindow* other = mgr().MakeWindow(c.id);
        ASSERT_NE(other, nullptr) << c.id;
        other->Move(400, 200);
        (frame.*c.move)();
        EXPECT_EQ(frame.x, other->x - other->width) << c.id;
        EXPECT_EQ(frame.y, other->y) << c.id;
    }
}

TEST_F(UIFrameWndItemWindowsTest, InventoryBalloonNamesTheItemAndItsCount) {
    ItemInfo stack;
    // The balloon is asked for by this index, 31, and not by the item's position in the list,
    // which is 0.
    stack.index = 31, stack.count = 12, stack.identified = 1, stack.itemId = "4133";
    GetGameState().m_itemLists.inventory = {stack};
    auto* frame = Listed(100, 50, 120, 90);
    tal::test::FakeBalloonHost balloons;
    // Starts at -1 so that the check for 0 also fails if the function given to RunInMode never
    // ran.
    int madeForNone = -1;
    tal::test::FakeBalloonHost::Balloon shown;
    RunInMode(
        [&] {
            frame->ShowInventoryItemBalloon(5, 7, 99);  // no such item
            madeForNone = balloons.made;
            frame->ShowInventoryItemBalloon(5, 7, 31);
            if (balloons.Only()) shown = *balloons.Only();
        },
        [] {});
    EXPECT_EQ(madeForNone, 0);
    // rfind from position 0 matches only at the very start, so this checks how the text begins and
    // leaves its ending open.
    EXPECT_EQ(shown.look.text.rfind(stack.GetDisplayName() + " : 12 ", 0), 0u) << shown.look.text;
    EXPECT_EQ(shown.look.textColour, 0xFFFFFFu) << "an identified item's white";
    // The balloon's place is in screen terms: the frame at (100, 50) plus the offset (5, 7).
    EXPECT_EQ(shown.x, 105);
    EXPECT_EQ(shown.y, 57);
}

}  // namespace
