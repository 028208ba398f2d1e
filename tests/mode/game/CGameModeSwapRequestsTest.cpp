// The swap-set requests: what 302 and 303 send for the items of the sets,
// what they leave unsent, and the refusals they share with the panel.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "network/CPacketLengthTable.h"
#include "script/MsgStr.h"
#include "support/ManualClock.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace swap_requests_test {

using Bytes = std::vector<uint8_t>;

// Builds an identified item with a count of 1. The location is a bit mask of wear positions, and
// the ammunition rows pass type 10 in place of the default 5.
ItemInfo SetGear(int32_t index, int32_t location, int32_t type = 5) {
    ItemInfo item;
    item.index = index;
    item.count = 1;
    item.type = type;
    item.identified = 1;
    item.location = location;
    item.itemId = "2301";
    return item;
}

class CGameModeSwapRequestsTest : public ::testing::Test {
protected:
    void SetUp() override { LoadMsgStringTable(0); }
    void TearDown() override {
        CGameState& state = GetGameState();
        state.ClearInventoryAndEquip();
        state.ClearEquipSet5();
        state.ClearEquipSet6();
        state.m_extraTenSlotSets.set5AmmoIndex = 0;
        UIWindowMgr::ResetInstance();
    }
    // The queue keeps growing through a test, so only the bytes behind the old end are returned.
    // An empty result means that this message sent nothing.
    Bytes Send(int message, intptr_t a = 0, intptr_t b = 0) {
        const size_t before = queued.Sent().size();
        asMode.SendMsg(message, a, b, 0, 0);
        const Bytes all = queued.Sent();
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
    std::string LastChatLine() {
        const auto lines = UIWindowMgr::GetInstance().PendingChatLines();
        return lines.empty() ? std::string() : lines.back().text;
    }

    // Members are built in this order and destroyed in reverse: the hand-driven clock is in place
    // before the mode is constructed, and the queue whose connection the mode is given outlives
    // it.
    tal::test::ManualMillisecondClock clock{700000};
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
    CMode& asMode = mode;
};

// Message 302 takes an inventory index and a wear position and sends 0x0A97, the index in 16 bits
// and the position in 32, low bytes first: index 0x0103 and position 0x0400 become 03 01 00 04 00
// 00.
TEST_F(CGameModeSwapRequestsTest, AddAndTakeOutSendTheirPacketsOrNothing) {
    CGameState& state = GetGameState();
    ItemInfo unknown = SetGear(0x0104, 256), damaged = SetGear(0x0105, 256);
    unknown.identified = 0;
    damaged.damaged = 1;
    ItemInfo arrows = SetGear(0x0106, 0x8000, 10);
    arrows.count = 300;
    ItemInfo bolts = SetGear(0x0107, 0x8000, 10);
    state.m_itemLists.inventory = {SetGear(0x0102, 256), SetGear(0x0103, 1024), unknown, damaged, arrows, bolts};
    // The set already wears 0x0102 at 256, so asking for 256 again sends nothing, while asking for
    // 512 with the same item does send.
    ItemInfo inSet = SetGear(0x0102, 256);
    inSet.wearState = 256;
    state.SetEquipSet5Item(inSet);
    // The set's ammunition is kept as a bare inventory index beside the worn items, so it needs
    // its own check for "already there" and its own way out.
    state.m_extraTenSlotSets.set5AmmoIndex = 0x0107;
    ItemInfo costume = SetGear(0x0108, 2048);
    costume.wearState = 2048;
    state.SetEquipSet6Item(costume);
    // For 303, a is a slot and b picks the set, 0 the ordinary and 1 the costume one. Slot 8 of
    // the ordinary set finds the item worn at 256, slot 9 of the costume set the one worn at 2048,
    // and slot 15 the ammunition. The packet carries the found item's index, not the slot.
    const struct {
        const char* what;
        int message;
        intptr_t a, b;
        Bytes packet;
    } cases[] = {
        {"a headgear into the set", 302, 0x0103, 0x0400, {0x97, 0x0A, 0x03, 0x01, 0x00, 0x04, 0x00, 0x00}},
        {"already there", 302, 0x0102, 256, {}},
        {"the same item elsewhere", 302, 0x0102, 512, {0x97, 0x0A, 0x02, 0x01, 0x00, 0x02, 0x00, 0x00}},
        {"unidentified", 302, 0x0104, 256, {}},
        {"damaged", 302, 0x0105, 256, {}},
        {"not in the inventory", 302, 0x0199, 256, {}},
        {"new ammunition", 302, 0x0106, 0x8000, {0x97, 0x0A, 0x06, 0x01, 0x00, 0x80, 0x00, 0x00}},
        {"the set's ammunition already", 302, 0x0107, 0x8000, {}},
        {"out of the ordinary set", 303, 8, 0, {0x99, 0x0A, 0x02, 0x01}},
        {"out of the costume set", 303, 9, 1, {0x99, 0x0A, 0x08, 0x01}},
        {"the set's ammunition out", 303, 15, 0, {0x99, 0x0A, 0x07, 0x01}},
        {"an empty slot", 303, 3, 0, {}},
        {"the costume set's empty slot", 303, 8, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Send(c.message, c.a, c.b), c.packet);
        // An empty packet has no number to look up, and reading its first two bytes would run past
        // the end.
        if (c.packet.empty()) continue;
        const auto [kind, size] = PacketLengthTable().Find(c.packet[0] | (c.packet[1] << 8));
        EXPECT_EQ(size, static_cast<int>(c.packet.size()));
    }
    EXPECT_EQ(Send(304), (Bytes{0x9C, 0x0A}));
}

// Each row but the last also sets up reasons that rank lower, so the message shows which one wins:
// a trade (31) comes before a busy request, that before a shop (44), and a shop before an NPC
// (16).
TEST_F(CGameModeSwapRequestsTest, TheSetRequestsAreRefusedInThePanelsOrder) {
    GetGameState().m_itemLists.inventory = {SetGear(0x0102, 256)};
    for (int id : {31, 44, 16}) UIWindowMgr::RegisterWindowClass(id, [] { return new UIFrameWnd; });
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const struct {
        const char* what;
        std::vector<int> open;
        bool busy;
        int refusal;
    } cases[] = {
        {"a trade", {31, 16}, true, 3001},
        {"a stack move", {44}, true, 2999},
        {"a shop", {44, 16}, false, 3002},
        {"an NPC", {16}, false, 3003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int id : c.open) windows.MakeWindow(id);
        // requestReady at 0 means a request is still under way, which is the "stack move" refusal.
        tal::ui::GameModeDragRecord()->requestReady = c.busy ? 0 : 1;
        // Item 0x0102 is in the inventory and not yet in the set, so the refusal is what holds it
        // back. The same call goes through after the loop, once the windows are closed and
        // requestReady is 1.
        EXPECT_TRUE(Send(302, 0x0102, 256).empty());
        EXPECT_EQ(LastChatLine(), MsgStr(c.refusal));
        EXPECT_TRUE(Send(303, 8, 0).empty());
        for (int id : c.open) windows.DeleteWindow(id);
        // The removals are carried out before the next row, which must not find this row's windows
        // still open.
        windows.DeleteRemovedWindows();
    }
    tal::ui::GameModeDragRecord()->requestReady = 1;
    EXPECT_FALSE(Send(302, 0x0102, 256).empty());
    for (int id : {31, 44, 16}) UIWindowMgr::RegisterWindowClass(id, nullptr);
}

}  // namespace swap_requests_test
