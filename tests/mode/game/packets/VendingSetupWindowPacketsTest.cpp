// The set-up window's packets: the openers reach the real window with its
// backup button, an opened shop prints its summary from the window's rows
// before the window goes, a failed opening clears the shop lists, and
// short or garbage packets are refused without reading past their end.
#include "ShortPacketCheck.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/vending/UIMerchantShopMakeWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vending_setup_packets_test {

using Bytes = std::vector<uint8_t>;

// Opens the two shop set-up windows by packet, 41 for vending and 174 for buying, fills their rows
// as a player would, and then sends the server's result. Items pass from the shop-make list in
// CGameState into the window's edit boxes, and from there into chat lines collected in g_lines.
// TellingMode notes the messages the mode sends to itself. The game state and window manager are
// shared, so TearDown empties them for the next test.
std::vector<std::string> g_lines;
class LineChatWindow : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        if (msg == 37) g_lines.emplace_back(reinterpret_cast<const char*>(a));
        return 0;
    }
};

// Notes each message number and then lets the real mode act on it, so behaviour is unchanged.
// Declaring SendMsg here would hide the base class's other overloads, which the using line keeps
// reachable.
class TellingMode : public CGameMode {
public:
    using CGameMode::CGameMode;
    using CGameMode::SendMsg;
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        told.push_back(msg);
        return CGameMode::SendMsg(msg, a, b, c, d);
    }
    std::vector<int> told;
};

ItemInfo Placed(int32_t index, int32_t itemId, int32_t count) {
    ItemInfo item;
    item.index = index;
    item.SetItemId(itemId);
    item.count = count;
    item.identified = 1;
    return item;
}

class VendingSetupPacketsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText());
        LoadMsgStringTable(0);
        // Windows left by an earlier test are dropped first, as an open set-up window changes what
        // the openers do.
        UIWindowMgr::ResetInstance();
        RegisterVendingSetupWindows();
        UIWindowMgr::RegisterWindowClass(1, [] { return new LineChatWindow; });
        UIWindowMgr::GetInstance().MakeWindow(1);
        g_lines.clear();
    }
    void TearDown() override {
        CGameState& state = GetGameState();
        state.ClearShopMakeList();
        state.ClearMyVendingList();
        state.m_equipFlags.vendingOpen = 0;
        state.m_identity.money = 0;
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        UIWindowMgr::ResetInstance();
    }
    bool Dispatch(const Bytes& p) { return mode.DispatchPacket(p.data(), static_cast<int>(p.size())); }
    static UIMerchantShopMakeWnd* Setup(int id) {
        return dynamic_cast<UIMerchantShopMakeWnd*>(UIWindowMgr::GetInstance().GetWindow(id));
    }
    static bool IsOpen(int id) { return UIWindowMgr::GetInstance().GetWindow(id) != nullptr; }

    tal::test::TempDir dir{true};
    tal::test::QueuedConnection queued;
    TellingMode mode{queued.connection};
};

TEST_F(VendingSetupPacketsTest, TheOpenersMakeTheRealWindowWithItsRows) {
    // The count is a 16-bit 20 and the window is expected to have 13 rows. The buying opener has a
    // one-byte count, where 9 gives 5 rows.
    ASSERT_TRUE(Dispatch({0x2D, 0x01, 20, 0}));
    UIMerchantShopMakeWnd* vending = Setup(41);
    ASSERT_NE(vending, nullptr);
    EXPECT_EQ(vending->rowCount, 13);
    EXPECT_NE(vending->backupButton, nullptr);
    EXPECT_EQ(vending->width, 400);

    ASSERT_TRUE(Dispatch({0x10, 0x08, 4}));
    EXPECT_FALSE(IsOpen(174)) << "not beside an open vending set-up";
    // The refused opener makes the mode send itself message 270, which goes out as packet 0x0815
    // in the player shop tests.
    EXPECT_EQ(mode.told, std::vector<int>{270});
    // Removal takes two steps: DeleteWindow takes the window out, and DeleteRemovedWindows
    // finishes the job. Window 41 must be gone before the buying set-up can open.
    UIWindowMgr::GetInstance().DeleteWindow(41);
    UIWindowMgr::GetInstance().DeleteRemovedWindows();

    ASSERT_TRUE(Dispatch({0x10, 0x08, 9}));
    UIMerchantShopMakeWnd* buying = Setup(174);
    ASSERT_NE(buying, nullptr);
    EXPECT_EQ(buying->rowCount, 5);
    EXPECT_EQ(buying->kind, 1);
}

TEST_F(VendingSetupPacketsTest, AnOpenedVendingShopPrintsItsSaleListAndCloses) {
    ASSERT_TRUE(Dispatch({0x2D, 0x01, 3, 0}));
    UIMerchantShopMakeWnd* w = Setup(41);
    ASSERT_NE(w, nullptr);
    CGameState& state = GetGameState();
    state.m_identity.money = 1234567;
    state.AddShopMakeItem(Placed(4, 5120, 2), false, 0);
    state.AddShopMakeItem(Placed(9, 5121, 1), false, 0);
    // Sent once both items are in the shop-make list and before the prices are typed, so the rows
    // belong to these items when their edit boxes are filled.
    w->SendMsg(nullptr, 23);
    // The commas are part of the typed text, and the price is still read as 1000000000. Its
    // commission is 5 percent, 50,000,000, while the 10,000,000 of the second row is charged 0.
    w->priceEdits[0]->SetText("1,000,000,000");
    w->priceEdits[1]->SetText("10000000");
    // Anything printed while setting up is dropped, so the comparison below covers the whole
    // summary and its order.
    g_lines.clear();
    ASSERT_TRUE(Dispatch({0x28, 0x0A, 0}));
    const std::vector<std::string> want = {
        "======================  SALE LIST  ======================",
        "     " "  :  1,000,000,000  Florin",
        "Commission : 1 EA = 50,000,000 Florin",
        "     " "  :  10,000,000  Florin",
        "Commission : 1 EA = 0 Florin",
        "                                          Current Florin : 1,234,567",
        "============================ ============================",
    };
    EXPECT_EQ(g_lines, want);
    EXPECT_FALSE(IsOpen(41));
    EXPECT_EQ(state.m_equipFlags.vendingOpen, 1);
}

// Gives the window and the packet different prices, 120000000 and 15, to show which one each step
// uses. The summary is built from the window's rows, and the own list from the packet's record.
TEST_F(VendingSetupPacketsTest, AnOpenedBuyingStorePrintsItsBuyListThenFillsTheOwnList) {
    ASSERT_TRUE(Dispatch({0x10, 0x08, 2}));
    UIMerchantShopMakeWnd* w = Setup(174);
    ASSERT_NE(w, nullptr);
    GetGameState().AddShopMakeItem(Placed(3, 7301, 5), true, 0);
    w->SendMsg(nullptr, 23);
    w->priceEdits[0]->SetText("120000000");
    w->countEdits[0]->SetText("12000");
    g_lines.clear();
    // florin limit 900 at +8, one record: price 15, count 4, type 3, item 7301
    const Bytes opened = {0x13, 0x08, 23, 0, 1, 0, 0, 0, 0x84, 0x03, 0, 0,
                          15,   0,    0,  0, 4, 0, 3, 0x85, 0x1C, 0,   0};
    // The length field of 23 is a 12-byte head and one record of 11 bytes.
    ASSERT_TRUE(Dispatch(opened));
    ASSERT_EQ(g_lines.size(), 5u);
    EXPECT_EQ(g_lines[0], "======================  BUY LIST  ======================");
    EXPECT_EQ(g_lines[1], "M1732") << "the buy line is the message table's";
    // 5 percent of 120,000,000 for one piece. The typed count of 12000 does not enter into it.
    EXPECT_EQ(g_lines[2], "Commission : 1 EA = 6,000,000 Florin");
    EXPECT_FALSE(IsOpen(174));
    CGameState& state = GetGameState();
    ASSERT_EQ(state.GetMyVendingCount(), 1);
    ItemInfo own;
    state.GetMyVendingItemAt(own, 0);
    EXPECT_EQ(own.price, 15);
    EXPECT_EQ(own.count, 4);
    EXPECT_EQ(own.GetItemId(), 7301);
    // The own list numbers its entries from 1 here. The index 3 that the item was placed with is
    // not carried over.
    EXPECT_EQ(own.index, 1);
    EXPECT_EQ(state.GetShopMakeCount(), 0);
}

TEST_F(VendingSetupPacketsTest, AFailedOpeningClearsTheShopListsAndSaysWhy) {
    CGameState& state = GetGameState();
    // Puts an entry in the own list beforehand, so that the count of 0 after the failure shows a
    // real clearing.
    state.AddMyVendingItem(Placed(1, 5120, 1));
    ASSERT_TRUE(Dispatch({0x2D, 0x01, 3, 0}));
    ASSERT_TRUE(Dispatch({0x28, 0x0A, 3}));
    EXPECT_FALSE(IsOpen(41));
    EXPECT_EQ(state.GetMyVendingCount(), 0);
    EXPECT_EQ(g_lines.back(), "M3229");
    // Result 3 sends message 40 once. Result 7 is handled too, yet the list of messages stays as
    // it was.
    EXPECT_EQ(mode.told, std::vector<int>{40});
    ASSERT_TRUE(Dispatch({0x28, 0x0A, 7}));
    EXPECT_EQ(mode.told, std::vector<int>{40}) << "other results do nothing";
}

TEST_F(VendingSetupPacketsTest, ShortAndGarbagePacketsAreRefused) {
    const struct {
        uint16_t id;
        int minimum;
    } cases[] = {{0x012D, 4}, {0x0810, 3}, {0x0A7E, 5}, {0x0A93, 3}, {0x0A81, 4}, {0x0A28, 3}, {0x0813, 12}};
    for (const auto& c : cases) {
        tal::test::ExpectShortPacketsDropped(mode, c.id, c.minimum, 11);
        // The next case must start without set-up windows, because an open window 41 stops 0x0810
        // from opening the buying one.
        UIWindowMgr::GetInstance().DeleteWindow(41);
        UIWindowMgr::GetInstance().DeleteWindow(174);
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
    }
}

}  // namespace vending_setup_packets_test
