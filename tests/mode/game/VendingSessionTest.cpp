// Player shops end to end through the practice server: a raw client opens a
// stall from its cart and the player buys from it through the shop, cart and
// confirmation windows; then the player opens a stall and the other buys,
// and the player's sale log names the buyer. Both bags and purses agree.
#include "GameModeSessionFixture.h"
#include "support/StallRequest.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/PracticeBot.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/vending/UIMerchantItemLogWnd.h"
#include "ui/windows/items/vending/UIMerchantItemPurchaseWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vending_session_test {

using tal::test::GameModeSession;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kTonic = 11701;     // the practice bag holds 12, each cart 20
constexpr int16_t kCartTonic = 2;      // its place in the cart
constexpr int32_t kStartMoney = 5000;
// The purse checks follow from this price: three bought cost 120, taking the purse from 5000 to
// 4880, and two sold bring 80, taking it to 5080.
constexpr int32_t kUnitPrice = 40;

// Reads the live game state, which catches up with the server as frames run, so the tests poll
// this inside RunUntil instead of reading it once after an action.
int32_t HeldCount(uint32_t itemId) {
    ItemInfo item;
    GetGameState().GetInventoryItemByItemId(item, static_cast<int32_t>(itemId), false);
    return item.count;
}


class VendingSession : public GameModeSession {
protected:
    // The base fixture comes up first, then the window manager is emptied before the window
    // families are registered with it. The name dictionary is destroyed before it is created so
    // that an instance left by another test can't get in the way; the sale log test needs it to
    // turn the buyer's id into a name.
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterCommonWindows();
        RegisterItemFamilyWindows();
        LoadMsgStringTable(0);
        CPlayerNameDictionary::DestroyInstance();
        ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    }
    void TearDown() override {
        // The test body's unique_ptr has already destroyed the game by now, so the raw pointers
        // set by Current are dropped before the windows are torn down and could reach for the
        // mode.
        GetModeMgr().SetCurMode(nullptr, 0);
        SetGameMode(nullptr);
        UIWindowMgr::ResetInstance();
        CPlayerNameDictionary::DestroyInstance();
        // Both vending lists live in the global game state and outlast a test. Left filled, they
        // would upset the exact counts the next test waits for.
        GetGameState().ClearMyVendingList();
        GetGameState().ClearVendingBuyLists();
        GameModeSession::TearDown();
    }
    // The windows reach the mode the test runs as the current one.
    static void Current(CGameMode& game) {
        // Only raw pointers are handed over; the test keeps ownership. Call this after EnterMap
        // and before a window has to send something through the mode.
        GetModeMgr().SetCurMode(&game, 1);
        SetGameMode(&game);
    }
};

// The seller is a bare packet client and the player a full game mode, so each step is checked from
// both ends: what the windows and game state show, and what the seller is told.
TEST_F(VendingSession, ThePlayerBuysFromAnotherCharactersStall) {
    ASSERT_TRUE(f.server.Store().AddAccount("driftwood", "harbour3", 0));
    tal::test::PracticeBot seller(f.server);
    ASSERT_TRUE(seller.EnterMap("driftwood", "harbour3", "Corvin Dale"));
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    Current(*game);
    // Purse and bag are both awaited before trading, since the later checks for 15 tonics and 4880
    // money are counted from these starting values.
    ASSERT_TRUE(RunUntil(*game, [&] { return GetGameState().m_identity.money == kStartMoney && HeldCount(kTonic) == 12; }));
    // Handed to Take so that the player's client goes on running frames while the other client
    // waits for its packet.
    const auto frame = [&] { Frame(*game); };
    Bytes p;
    seller.Send(tal::test::StallRequest("Dewdrop Wares", kCartTonic, 5, kUnitPrice));
    ASSERT_TRUE(seller.Take(p, 0x0136, frame)) << "the stall opened";

    CMode& mode = *game;
    // Asks for the stall by its owner's account id, which is why the seller had to open it first.
    // The reply fills the viewed list and brings up window 44.
    mode.SendMsg(84, static_cast<intptr_t>(seller.accountId), 0, 0, 0);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(44) != nullptr && GetGameState().GetViewedVendingCount() == 1; }));
    ItemInfo ware;
    GetGameState().GetViewedVendingItemAt(ware, 0);
    EXPECT_EQ(ware.GetItemId(), static_cast<int32_t>(kTonic));
    EXPECT_EQ(ware.count, 5);

    auto* cart = dynamic_cast<UIMerchantItemPurchaseWnd*>(windows.GetWindow(44));
    ASSERT_NE(cart, nullptr);
    // Stands in for the mouse: the drag record takes three of the five on sale, and message 38
    // makes the cart window accept the drop. The pick is then looked up by its place in the
    // seller's cart, not by item id.
    game->BeginDragItem(12, ware, 3, 0);
    cart->SendMsg(nullptr, 38);
    EXPECT_EQ(GetGameState().GetVendingBuyCountByIndex(kCartTonic), 3);
    // The same command is sent twice, first to the cart window, which brings up window 230, and
    // then to that window, which lets the purchase go out to the server.
    cart->SendMsg(nullptr, 6, 169);
    UIWindow* confirm = windows.GetWindow(230);
    ASSERT_NE(confirm, nullptr) << "the purchase asks first";
    confirm->SendMsg(nullptr, 6, 169);

    ASSERT_TRUE(seller.Take(p, 0x09E5, frame));
    // Reading starts after the two-byte packet id: cart place, count sold, then the buyer's
    // character id.
    tal::ByteReader sold(p.data() + 2, p.size() - 2);
    EXPECT_EQ(sold.U16(), kCartTonic);
    EXPECT_EQ(sold.U16(), 3);
    EXPECT_EQ(sold.U32(), GetGameState().m_identity.characterId) << "the buyer is named";
    ASSERT_TRUE(RunUntil(*game, [&] { return HeldCount(kTonic) == 15; })) << "three more tonics in the bag";
    ASSERT_TRUE(RunUntil(*game, [&] { return GetGameState().m_identity.money == kStartMoney - 3 * kUnitPrice; }));
    EXPECT_EQ(GetGameState().GetVendingBuyCount(), 0) << "the picks are gone with the purchase";
}

// The roles are swapped here: the player keeps the stall through the game mode, and the buyer's
// two requests are written out byte by byte.
TEST_F(VendingSession, ThePlayersStallSellsAndTheSaleLogNamesTheBuyer) {
    ASSERT_TRUE(f.server.Store().AddAccount("driftwood", "harbour3", 0));
    tal::test::PracticeBot buyer(f.server);
    ASSERT_TRUE(buyer.EnterMap("driftwood", "harbour3", "Corvin Dale"));
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    Current(*game);
    CGameState& state = GetGameState();
    // The ware comes out of the cart, so the stall can't be laid out until the cart's two stacks
    // and its limits have arrived.
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetCartCount() == 2 && state.m_cartLimits.maxCount > 0; }));
    const auto frame = [&] { Frame(*game); };

    // Puts four tonics at 40 each into the game state first; message 82 then opens the stall with
    // them. The title travels as a pointer inside an integer argument, so it must outlive the
    // call, as a literal does.
    tal::test::SetUpStallWare(state, kCartTonic, 4, kUnitPrice);
    CMode& mode = *game;
    mode.SendMsg(82, reinterpret_cast<intptr_t>("Lanternfish Stall"), 1, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetMyVendingCount() == 1; }, 3000)) << "the stall opened";

    Bytes p;
    tal::ByteWriter view;
    view.U16(0x0130);
    view.U32(state.m_identity.accountId);
    buyer.Send(view.Bytes());
    ASSERT_TRUE(buyer.Take(p, 0x0800, frame));
    tal::ByteWriter buy;
    // The length 16 covers the whole packet: 2 for the id, 2 for the length, 4 for the account, 4
    // for the echoed value and 4 for a single row of count and cart place.
    buy.U16(0x0801), buy.U16(16), buy.U32(state.m_identity.accountId);
    // The four bytes at offset 8 of the stall's list are sent back unchanged in the purchase, so
    // the buyer has to view the stall before it can buy.
    tal::ByteReader header(p.data() + 8, 4);
    buy.U32(header.U32());
    buy.U16(2), buy.I16(kCartTonic);
    buyer.Send(buy.Bytes());

    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The sale can be logged before the buyer's name is known. Each poll therefore runs the log's
    // OnProcess by hand and looks again, and the empty check keeps front() off a log without
    // records.
    ASSERT_TRUE(RunUntil(*game, [&] {
        auto* log = dynamic_cast<UIMerchantItemLogWnd*>(windows.GetWindow(257));
        if (!log || log->records.empty()) return false;
        log->OnProcess();
        return log->records.front().otherName == "Corvin Dale";
    })) << "the log names the buyer once the name came";
    auto* log = dynamic_cast<UIMerchantItemLogWnd*>(windows.GetWindow(257));
    EXPECT_EQ(log->items.front().count, 2);
    EXPECT_EQ(log->items.front().price, kUnitPrice);
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.money == kStartMoney + 2 * kUnitPrice; }));
    ItemInfo left;
    // Looked up by cart place: four were offered and two sold, so two remain.
    state.GetMyVendingItemByIndex(left, kCartTonic);
    EXPECT_EQ(left.count, 2) << "two of the four stay on sale";
    ASSERT_TRUE(buyer.Take(p, 0x0B09, frame)) << "the buyer's bag is sent again";
}

}  // namespace vending_session_test
