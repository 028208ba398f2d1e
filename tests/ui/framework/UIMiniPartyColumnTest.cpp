// The column of pinned party members: places, free slots, slot shifting on a
// drop, the rebuild from the party, removal by member and the dragged copy.
#include "UITestSupport.h"
#include "gamestate/CGameState.h"
#include "ui/framework/MiniPartySlotWindow.h"

namespace {

class UIMiniPartyColumnTest : public UITest {
protected:
    // Slots are remembered in the game state's key values, apart from the windows. They and the
    // party list outlive a test, so both are emptied before and after.
    void SetUp() override {
        UITest::SetUp();
        GetGameState().ClearKeyValues();
        GetGameState().m_partyLists.party.clear();
    }
    void TearDown() override {
        GetGameState().ClearKeyValues();
        GetGameState().m_partyLists.party.clear();
        UITest::TearDown();
    }
    static PartyMemberInfo Member(uint32_t id, const char* name) {
        PartyMemberInfo m;
        m.valid = 1;
        m.accountId = id;
        m.name = name;
        return m;
    }
    // Makes a window for a member without adding him to the party or giving him a key value; tests
    // that need those add them themselves. The cast isn't checked at run time.
    tal::ui::MiniPartySlotWindow* Pin(uint32_t id, int slot) {
        auto* icon = static_cast<tal::ui::MiniPartySlotWindow*>(mgr().MakeIconWindowForTest(Member(id, "tester01"), slot));
        return icon;
    }
};

TEST_F(UIMiniPartyColumnTest, SlotsStandInColumnsBelowTheMenu) {
    const auto c = mgr().GetIconColumn();
    EXPECT_EQ(std::make_tuple(c.top, c.rows, c.columns), std::make_tuple(180, 7, 4));
    // Slots fill a column downwards before the next one starts. With seven rows, slot 7 is the top
    // of the second column (x 154 + 20 = 174) and slot 9 stands two rows of 40 below it (y 180 +
    // 80 = 260).
    tal::ui::MiniPartySlotWindow* seventh = Pin(1, 7);
    tal::ui::MiniPartySlotWindow* ninth = Pin(2, 9);
    EXPECT_EQ(std::make_tuple(seventh->x, seventh->y), std::make_tuple(174, 180));
    EXPECT_EQ(std::make_tuple(ninth->x, ninth->y), std::make_tuple(174, 260));
    // A screen too low for any row keeps one.
    mgr().SetScreenSize(800, 150);
    EXPECT_EQ(mgr().GetIconColumn().rows, 1);
    mgr().LayoutMiniPartyColumn();
    // With one row, slot 9 is in the tenth column, far to the right of the 800-pixel screen; the
    // layout doesn't hold it back.
    EXPECT_EQ(std::make_tuple(ninth->x, ninth->y), std::make_tuple(9 * 154 + 20, 45));
}

TEST_F(UIMiniPartyColumnTest, FreeSlotIsTheFirstGapOrTheCount) {
    Pin(1, 0);
    Pin(2, 1);
    Pin(3, 3);
    EXPECT_EQ(mgr().GetFreeIconSlot(), 2);
    // Moving the window alone doesn't free its place: the slot field, changed on the next line,
    // decides. Slots 0, 1 and 2 then leave no gap, so the count, 3, is the answer.
    mgr().FindIconWindowByKey(3)->Move(0, 0);
    static_cast<tal::ui::MiniPartySlotWindow*>(mgr().FindIconWindowByKey(3))->slot = 2;
    EXPECT_EQ(mgr().GetFreeIconSlot(), 3);
}

TEST_F(UIMiniPartyColumnTest, DropShiftsTheOccupiedSlotsDown) {
    CGameState& gs = GetGameState();
    for (uint32_t id : {11u, 12u, 13u, 20u}) gs.AddKeyValue(static_cast<int32_t>(id), 0);
    tal::ui::MiniPartySlotWindow* a = Pin(11, 0);
    tal::ui::MiniPartySlotWindow* b = Pin(12, 1);
    tal::ui::MiniPartySlotWindow* c = Pin(13, 2);
    int out = -1;
    // Member 20 is dropped on slot 1. The windows at 1 and 2 move to 2 and 3, while the one at 0,
    // above the drop, stays.
    mgr().ShiftIconSlots(20, out, 1);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(std::make_tuple(a->slot, b->slot, c->slot), std::make_tuple(0, 2, 3));
    // The key values must follow the windows, since a rebuild takes the slots from them. Member 20
    // has no window yet, but his place is already noted.
    EXPECT_EQ(gs.GetKeyValue(20).slot, 1);
    EXPECT_EQ(gs.GetKeyValue(12).slot, 2);
    EXPECT_EQ(gs.GetKeyValue(13).slot, 3);
}

TEST_F(UIMiniPartyColumnTest, RebuildFollowsTheParty) {
    CGameState& gs = GetGameState();
    gs.AddPartyMember(Member(11, "Mirelda"));
    gs.AddPartyMember(Member(12, "Corvath"));
    // These slots differ from the order in the party, so the check for slot 4 fails if the rebuild
    // merely numbers the members.
    gs.AddKeyValue(11, 4);
    gs.AddKeyValue(12, 1);
    mgr().RebuildIconWindows();
    ASSERT_EQ(mgr().IconWindowCount(), 2u);
    EXPECT_EQ(static_cast<tal::ui::MiniPartySlotWindow*>(mgr().FindIconWindowByMember(11))->slot, 4);
    EXPECT_EQ(static_cast<tal::ui::MiniPartySlotWindow*>(mgr().FindIconWindowByMember(12))->member.name, "Corvath");
    // Corvath leaves: no window for him, and his slot entry is gone.
    gs.m_partyLists.party.remove_if([](const PartyMemberInfo& m) { return m.accountId == 12; });
    mgr().RebuildIconWindows();
    EXPECT_EQ(mgr().IconWindowCount(), 1u);
    EXPECT_FALSE(mgr().IsIconMember(12));
    // An entry that no longer exists reads back with flag 0.
    EXPECT_EQ(gs.GetKeyValue(12).flag, 0);
    // A member queued for removal loses its window at the next input pass.
    mgr().m_miniPartyRemoveList.push_back(11);
    // The pointer's place doesn't matter here; the input pass is what empties the queue.
    MouseFrame(700, 500);
    EXPECT_EQ(mgr().IconWindowCount(), 0u);
}

TEST_F(UIMiniPartyColumnTest, DraggedCopyFollowsThePointerAndEnds) {
    auto* drag = new tal::ui::MiniPartyDragWindow;
    drag->Create(174, 52);
    drag->grabX = 10;
    drag->grabY = 5;
    mgr().SetDragMiniPartyWnd(drag);
    EXPECT_FALSE(mgr().IsDraggingIconWindow()) << "not active yet";
    // Until active is set the copy ignores the pointer and stays at 0, 0.
    mgr().MoveDragMiniPartyWnd(300, 200);
    EXPECT_EQ(std::make_tuple(drag->x, drag->y), std::make_tuple(0, 0));
    drag->active = 1;
    EXPECT_TRUE(mgr().IsDraggingIconWindow());
    mgr().MoveDragMiniPartyWnd(300, 200);
    // The grab offset is taken from the pointer, 300 - 10 and 200 - 5, so the copy hangs where it
    // was gripped.
    EXPECT_EQ(std::make_tuple(drag->x, drag->y), std::make_tuple(290, 195));
    // Ends the drag at once, but the window is only queued for removal, so its pointer can still
    // be looked up in the queue.
    mgr().CloseIconWindowIfDone();
    EXPECT_FALSE(mgr().IsDraggingIconWindow());
    EXPECT_TRUE(mgr().IsRemovalQueued(drag));
}

TEST_F(UIMiniPartyColumnTest, StatusNoticeReachesOnlyItsMember) {
    // Keeps the arguments of message 6 and then lets the real slot window handle it, so the notice
    // takes its usual course.
    struct Counting : tal::ui::MiniPartySlotWindow {
        int SendMsg(UIWindow* s, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
            if (msg == 6) notices.push_back({a, b, c, d});
            return tal::ui::MiniPartySlotWindow::SendMsg(s, msg, a, b, c, d);
        }
        std::vector<std::array<intptr_t, 4>> notices;
    };
    auto* icon = new Counting;
    icon->Create(174, 52);
    icon->member = Member(11, "Mirelda");
    mgr().AddIconWindow(icon);
    mgr().NotifyIconWindowOfRecord(11, 7, 8);
    // No window belongs to member 99, so this notice must reach nobody; the single entry checked
    // below is the one for member 11.
    mgr().NotifyIconWindowOfRecord(99, 7, 8);
    ASSERT_EQ(icon->notices.size(), 1u);
    EXPECT_EQ(icon->notices[0], (std::array<intptr_t, 4>{34, 11, 7, 8}));
}

}  // namespace
