// The NPC deal requests byte for byte, the 2,048-byte limit, and what the
// game mode does around them: lists cleared, windows closed, nothing sent
// for an empty list or while the player lies dead.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/NpcDealRequests.h"
#include "mode/game/QueuedConnection.h"
#include "network/GamePackets.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/utility/small/SmallWindows.h"
#include "ui/windows/progress_events_options/utility/small/UIIllustWnd.h"
#include "actor/CPlayer.h"
#include "resource/C3dAttr.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace npc_deal_requests_test {

using Bytes = std::vector<uint8_t>;

// Fills the three fields the builders below write out. The index matters for sales, conversions
// and the longer para form; the 0x00C8 and 0x0288 purchases carry no index, so it may stay 0
// there.
ItemInfo Pick(int32_t itemId, int32_t count, int32_t index = 0) {
    ItemInfo item;
    item.SetItemId(itemId);
    item.count = count;
    item.index = index;
    return item;
}

// Keeps the entries in the order written, which the byte expectations rely on.
ItemList List(std::initializer_list<ItemInfo> items) {
    ItemList list;
    for (const ItemInfo& i : items) list.push_back(i);
    return list;
}

TEST(NpcDealRequests, EachRequestByteForByte) {
    // 11701 is 0x2DB5, so it goes out as B5 2D 00 00. The second item has a different value in
    // every byte, so a swapped byte or a swapped count and id would show.
    const ItemList buy = List({Pick(11701, 3), Pick(0x01020304, 0x0506)});
    // Four bytes of id and length, then six an entry with the count before the item id: 4 + 2 x 6
    // = 16.
    EXPECT_EQ(tal::npcdeal::BuildNpcPurchase(buy),
              (Bytes{0xC8, 0x00, 16, 0, 3, 0, 0xB5, 0x2D, 0, 0, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}));
    // The points come as four bytes after the length, then a two-byte number of entries, then the
    // same six-byte entries: 10 + 2 x 6 = 22.
    EXPECT_EQ(tal::npcdeal::BuildCashPurchase(buy, 0x0A0B0C0D),
              (Bytes{0x88, 0x02, 22, 0, 0x0D, 0x0C, 0x0B, 0x0A, 2, 0, 3, 0, 0xB5, 0x2D, 0, 0, 0x06, 0x05, 0x04,
                     0x03, 0x02, 0x01}));
    // A sale names the item by its index, never by its id: 0x0102 goes out as 02 01, followed by
    // the count 7, and 1201 is nowhere in the bytes.
    const ItemList sell = List({Pick(1201, 7, 0x0102), Pick(2205, 1, 9)});
    EXPECT_EQ(tal::npcdeal::BuildNpcSale(sell), (Bytes{0xC9, 0x00, 12, 0, 0x02, 0x01, 7, 0, 9, 0, 1, 0}));
    // The header is twelve bytes here, with the given value and then action 1, so two four-byte
    // entries make 12 + 8 = 20.
    EXPECT_EQ(tal::npcdeal::BuildConversion(sell, 0x11223344),
              (Bytes{0xE4, 0x07, 20, 0, 0x44, 0x33, 0x22, 0x11, 1, 0, 0, 0, 0x02, 0x01, 7, 0, 9, 0, 1, 0}));
    EXPECT_EQ(tal::npcdeal::BuildConversionCancel(5), (Bytes{0xE4, 0x07, 12, 0, 5, 0, 0, 0, 0, 0, 0, 0}))
        << "the call-off is twelve bytes, action 0";
    const ItemList para = List({Pick(701, 4, 8)});
    // Both para forms write the id and the count as four bytes each. With true the request has
    // another packet id and each entry ends in its two-byte index, here 8, which makes 14 bytes
    // instead of 12.
    EXPECT_EQ(tal::npcdeal::BuildParaPurchase(para, false), (Bytes{0xD6, 0x09, 12, 0, 0xBD, 2, 0, 0, 4, 0, 0, 0}));
    EXPECT_EQ(tal::npcdeal::BuildParaPurchase(para, true),
              (Bytes{0xAA, 0x0A, 14, 0, 0xBD, 2, 0, 0, 4, 0, 0, 0, 8, 0}));
}

// A list that does not fit is refused whole and not cut short: a 341st entry would need 4 + 341 x
// 6 = 2,050 bytes, and the builder returns nothing at all.
TEST(NpcDealRequests, EmptyListsAndListsOver2048BytesSendNothing) {
    struct Case {
        size_t entries;
        bool sent;
    };
    // 0x00C8 carries 6 bytes an entry after 4: 340 entries fill 2,044 bytes.
    for (const Case c : {Case{0, false}, Case{340, true}, Case{341, false}}) {
        ItemList list;
        for (size_t i = 0; i < c.entries; ++i) list.push_back(Pick(501, 1, static_cast<int32_t>(i + 1)));
        EXPECT_EQ(!tal::npcdeal::BuildNpcPurchase(list).empty(), c.sent) << c.entries;
        EXPECT_EQ(tal::npcdeal::BuildNpcPurchase(list).size() <= 2048, true);
    }
    ItemList many;
    for (int i = 0; i < 600; ++i) many.push_back(Pick(501, 1, i + 1));
    EXPECT_TRUE(tal::npcdeal::BuildNpcSale(many).empty()) << "4 + 600 x 4 bytes";
    // 600 entries are too many for these two as well: 4 + 600 x 10 bytes for the para form with an
    // index, 12 + 600 x 4 for the conversion.
    EXPECT_TRUE(tal::npcdeal::BuildParaPurchase(many, true).empty());
    EXPECT_TRUE(tal::npcdeal::BuildConversion(many, 1).empty());
}

// Runs a real game mode on a connection that only records, so a test can compare what one mode
// message sends and what it leaves in the shop lists and windows.
class NpcDealModeTest : public ::testing::Test {
protected:
    // The shop lists and the window manager are global and would carry over into the next test.
    void TearDown() override {
        GetGameState().ClearShopLists();
        UIWindowMgr::ResetInstance();
    }
    // The connection's record grows over the whole test, so the length before the message marks
    // where this message's own bytes begin. The argument a carries the points or the value some
    // messages need.
    Bytes Request(int message, int64_t a = 0) {
        const size_t before = queued.Sent().size();
        host.SendMsg(message, a, 0, 0, 0);
        const Bytes sent = queued.Sent();
        return Bytes(sent.begin() + static_cast<long>(before), sent.end());
    }
    // Puts one item in each list: two of 11701 to buy, and one piece at index 5 to sell. It clears
    // first, so repeated calls do not pile up entries.
    static void Fill() {
        CGameState& state = GetGameState();
        state.ClearShopLists();
        state.AddPurchaseItem(Pick(11701, 2));
        state.m_itemLists.sell.push_back(Pick(1201, 1, 5));
    }
    // Must stay declared before mode, which is constructed from its connection; host in turn
    // refers to mode.
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
    tal::WorldHost& host = mode;
};

TEST_F(NpcDealModeTest, BuyingAndSellingClearTheListsAndCloseTheirWindows) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    Fill();
    EXPECT_EQ(Request(34), (Bytes{0xC8, 0, 10, 0, 2, 0, 0xB5, 0x2D, 0, 0}));
    EXPECT_EQ(GetGameState().GetPurchaseListCount(), 0);
    // Each deal empties its list, so the lists are filled again before the next one.
    Fill();
    EXPECT_EQ(Request(35), (Bytes{0xC9, 0, 8, 0, 5, 0, 1, 0}));
    EXPECT_EQ(GetGameState().GetSellListCount(), 0);

    // The check for a dead player needs a player, and a player needs a world, so a small one is
    // put together here on the stack.
    Fill();
    C3dAttr grid;
    grid.SetSize(4, 4);
    CWorld world;
    world.attr = &grid;
    world.CreatePlayer();
    mode.world = &world;
    world.GetPlayer()->state = CGameActor::kDead;
    EXPECT_TRUE(Request(34).empty()) << "nothing while the player lies dead";
    EXPECT_EQ(GetGameState().GetPurchaseListCount(), 0) << "the deal still ends";
    world.GetPlayer()->state = CGameActor::kStand;
    Fill();
    EXPECT_FALSE(Request(34).empty()) << "standing again, the player deals";
    // The mode is a fixture member and outlives this grid and world, so the pointers are taken
    // back before the locals go.
    world.ClearObjects();
    world.player = nullptr;
    world.attr = nullptr;
    mode.world = nullptr;
    // No Fill since the last purchase, so the cart is empty although points are offered.
    EXPECT_TRUE(Request(249, 10).empty()) << "an empty cash cart sends nothing";

    Fill();
    // Message 266 converts what is in the sell list: 12 + 4 = 16 bytes, with index 5 and count 1
    // at the end. Message 267 calls it off with the short form, without entries.
    EXPECT_EQ(Request(266, 3), (Bytes{0xE4, 0x07, 16, 0, 3, 0, 0, 0, 1, 0, 0, 0, 5, 0, 1, 0}));
    EXPECT_EQ(Request(267, 3), (Bytes{0xE4, 0x07, 12, 0, 3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Request(292), (Bytes{0xD8, 0x09}));

    windows.MakeWindow(255);
    EXPECT_TRUE(Request(263).empty());
    windows.DeleteRemovedWindows();
    EXPECT_EQ(windows.GetWindow(255), nullptr) << "an empty para cart is closed";
    Fill();
    // Message 262 uses the para form without an index, and it empties the purchase list as message
    // 34 does.
    EXPECT_EQ(Request(262), (Bytes{0xD6, 0x09, 12, 0, 0xB5, 0x2D, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(GetGameState().GetPurchaseListCount(), 0);
}

// The server's word that the player fell is what stops the deals, not a
// flag set by hand; the deal still ends as it would have.
TEST_F(NpcDealModeTest, ThePlayersOwnFallStopsEveryPurchaseAndSale) {
    C3dAttr grid;
    grid.SetSize(4, 4);
    CWorld world;
    world.attr = &grid;
    world.CreatePlayer();
    mode.world = &world;
    // The vanish packet names an actor by id; this makes 7300 the player's own.
    GetGameState().m_identity.accountId = 7300;
    const std::vector<uint8_t> fall = tal::net::BuildActorVanish(7300, 1);
    ASSERT_TRUE(mode.DispatchPacket(fall.data(), static_cast<int>(fall.size())));
    ASSERT_TRUE(mode.IsPlayerDead());
    struct Case {
        int message;
        int64_t points;
    };
    for (const Case c : {Case{34, 0}, Case{35, 0}, Case{249, 10}}) {
        // Filled before each message, because the deal empties the list even when nothing is sent.
        // Without it the later cases would pass merely for having an empty cart.
        Fill();
        EXPECT_TRUE(Request(c.message, c.points).empty()) << c.message;
    }
    Fill();
    Request(34);
    EXPECT_EQ(GetGameState().GetPurchaseListCount(), 0) << "the fallen player's cart is emptied all the same";
    Fill();
    Request(35);
    EXPECT_EQ(GetGameState().GetSellListCount(), 0);

    const std::vector<uint8_t> otherFalls = tal::net::BuildActorVanish(7301, 1);
    // The player stands again before the other actor falls, so a purchase that goes out shows that
    // 7301 was not taken for the player.
    world.GetPlayer()->state = CGameActor::kStand;
    ASSERT_TRUE(mode.DispatchPacket(otherFalls.data(), static_cast<int>(otherFalls.size())));
    Fill();
    EXPECT_FALSE(Request(34).empty()) << "another's fall stops nothing";
    world.ClearObjects();
    world.player = nullptr;
    world.attr = nullptr;
    mode.world = nullptr;
    // The account id is global and TearDown does not put it back.
    GetGameState().m_identity.accountId = 0;
}

TEST_F(NpcDealModeTest, TheEndOfADealTakesTheKeepersPictureAndItsWindowsAway) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Makes the picture's window class known, so that the image message can open it; the last line
    // of the test takes it out again.
    RegisterSmallWindows();
    host.SendMsg(UIIllustWnd::kModeImageMessage, reinterpret_cast<intptr_t>("keeper"), 1, 0, 0);
    ASSERT_NE(windows.GetWindow(UIIllustWnd::kWindowId), nullptr);
    for (int id : {22, 23}) windows.MakeWindow(id);
    mode.interactionFlag = 1;

    EXPECT_TRUE(Request(40).empty()) << "the end of a deal sends nothing itself";
    windows.DeleteRemovedWindows();
    EXPECT_EQ(windows.GetWindow(UIIllustWnd::kWindowId), nullptr);
    EXPECT_EQ(mode.illustKind, -1);
    for (int id : {22, 23}) EXPECT_EQ(windows.GetWindow(id), nullptr) << id;
    EXPECT_EQ(mode.interactionFlag, 0);
    // Runs one frame's window update by hand, to show that the picture stays away and was not just
    // missing right after message 40.
    mode.UpdateSmallWindows();
    EXPECT_EQ(windows.GetWindow(UIIllustWnd::kWindowId), nullptr) << "not made again on the next frame";

    EXPECT_TRUE(Request(40).empty());
    EXPECT_EQ(windows.GetWindow(UIIllustWnd::kWindowId), nullptr) << "a deal without a picture ends as well";
    UIWindowMgr::RegisterWindowClass(UIIllustWnd::kWindowId, nullptr);
}

}  // namespace npc_deal_requests_test
