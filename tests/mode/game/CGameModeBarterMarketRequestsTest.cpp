// The barter purchases as the server reads them, byte for byte: the cart in
// its order, the exchange item's inventory index, nothing for an empty cart
// or one too long for a request; the close notices and the companion skill
// level-up.
#include "contents/barter/CBarterMarketItemMgr.h"
#include "contents/barter/CExpandedBarterMarketItemMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "network/CPacketLengthTable.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace barter_requests_test {

using Bytes = std::vector<uint8_t>;

// Builds an offer from the values that show up in a request. The price stays at 2 because no byte
// of the purchase depends on it.
ItemCombineEntry Offer(const char* id, int32_t key, int32_t count, int32_t exchange) {
    ItemCombineEntry e;
    e.itemId = id;
    e.count = count;
    e.entryIndex = key;
    e.exchangeItemId = exchange;
    e.price = 2;
    return e;
}

class CGameModeBarterMarketRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CBarterMarketItemMgr::CreateInstance();
        CExpandedBarterMarketItemMgr::CreateInstance();
        GetGameState().ClearInventory();
    }
    void TearDown() override {
        CBarterMarketItemMgr::DestroyInstance();
        CExpandedBarterMarketItemMgr::DestroyInstance();
        GetGameState().ClearInventory();
        UIWindowMgr::ResetInstance();
    }
    // Returns only the bytes this one message added: the connection keeps everything sent so far,
    // so the size is noted first and the older bytes are cut off. A test can therefore send
    // several messages in a row.
    Bytes Send(int message, intptr_t a = 0) {
        const size_t before = queued.Sent().size();
        asMode.SendMsg(message, a, 0, 0, 0);
        const Bytes all = queued.Sent();
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }

    tal::test::QueuedConnection queued;
    // Members are constructed in the order they are declared, so the connection has to stay above
    // the mode that uses it, and the mode above the reference to it.
    CGameMode mode{queued.connection};
    CMode& asMode = mode;
};

TEST_F(CGameModeBarterMarketRequestsTest, TheBarterCartGoesOutInItsOrder) {
    ItemInfo tonic;
    tonic.SetItemId(7001);
    tonic.index = 0x0105;
    tonic.count = 40;
    tonic.identified = 1;
    GetGameState().AddInventoryItem(tonic, false);
    CBarterMarketItemMgr& market = *CBarterMarketItemMgr::GetInstance();
    EXPECT_EQ(Send(308), Bytes{}) << "an empty cart sends nothing";
    // AddItem only puts the offers on the market. The cart is filled by SelectItem below, which
    // brings the amount to buy.
    market.AddItem(Offer("501", 0x0A0B0C0D, -1, 7001));
    market.AddItem(Offer("6002", 3, -1, 7999));
    market.SelectItem(Offer("501", 0x0A0B0C0D, 0x0102, 7001));
    market.SelectItem(Offer("6002", 3, 1, 7999));
    const Bytes sent = Send(308);
    // The total is 4 + 2 x 14 = 32 bytes. Each entry holds the item id (4 bytes), the count (4),
    // the exchange item's inventory index (2) and the offer's key (4), low byte first: 501 is
    // 0x01F5 and goes out as F5 01 00 00.
    EXPECT_EQ(sent, (Bytes{0x0F, 0x0B, 32, 0,                                                  //
                           0xF5, 0x01, 0, 0, 0x02, 0x01, 0, 0, 0x05, 0x01, 0x0D, 0x0C, 0x0B, 0x0A,  //
                           0x72, 0x17, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 3, 0, 0, 0}))
        << "an exchange item the character lacks has index 0xFFFF";
    EXPECT_EQ(PacketLengthTable().Find(0x0B0F).second, 4) << "a variable length of at least its header";
}

TEST_F(CGameModeBarterMarketRequestsTest, TheExpandedCartGoesOutAndATooLongOneDoesNot) {
    CExpandedBarterMarketItemMgr& market = *CExpandedBarterMarketItemMgr::GetInstance();
    EXPECT_EQ(Send(321), Bytes{});
    ExpandedBarterOfferItem offer;
    offer.itemId = 0x01020304;
    offer.count = -1;
    offer.slotIndex = 9;
    offer.price = 10;
    market.AddItem(offer);
    ItemListEntry chosen;
    // FindItem fills the entry from the market's offer, and only the count is changed before it is
    // selected.
    ASSERT_TRUE(market.FindItem(9, chosen));
    chosen.count = 0x0506;
    market.SelectItem(chosen);
    // One entry takes 12 bytes here, for id, slot and count at 4 bytes each, so the length is 4 +
    // 12 = 16.
    EXPECT_EQ(Send(321), (Bytes{0x57, 0x0B, 16, 0, 4, 3, 2, 1, 9, 0, 0, 0, 6, 5, 0, 0}));

    // 4 + 12 x 171 = 2056 bytes: more than a request may carry.
    for (int key = 100; key < 270; ++key) {
        // A new slot for each offer keeps the entries apart: 170 of them, plus slot 9 from above,
        // make 171.
        offer.slotIndex = key;
        market.AddItem(offer);
        ASSERT_TRUE(market.FindItem(key, chosen));
        chosen.count = 1;
        market.SelectItem(chosen);
    }
    // An empty cart sends nothing either, so the count is checked first; the silence below then
    // comes from the length.
    ASSERT_EQ(market.GetSelectedItemCount(), 171);
    EXPECT_EQ(Send(321), Bytes{});
}

TEST_F(CGameModeBarterMarketRequestsTest, CloseNoticesAndTheCompanionSkillLevelUp) {
    EXPECT_EQ(Send(309), (Bytes{0x12, 0x0B}));
    EXPECT_EQ(Send(322), (Bytes{0x58, 0x0B}));
    EXPECT_FALSE(mode.skillLevelUpPending_);
    // 8012 is 0x1F4C, sent low byte first after the packet id. Sending also marks a level-up as
    // pending.
    EXPECT_EQ(Send(67, 8012), (Bytes{0x12, 0x01, 0x4C, 0x1F}));
    EXPECT_TRUE(mode.skillLevelUpPending_);
}

}  // namespace barter_requests_test
