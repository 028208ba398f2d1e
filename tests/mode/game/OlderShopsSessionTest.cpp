// The shops of the second map, which speaks the older forms, against the
// practice server end to end: another character's stall looked at under
// the older id, a buying store set up without a chosen cell and shown to its
// owner in the older list, a sale to it and a purchase from the player's
// stall told by the short notices. Bags and purses agree on both sides.
#include "support/WordSession.h"
#include "support/StallRequest.h"
#include "PracticeOlderShopForms.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/login/PracticeBot.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/items/ItemWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace older_shops_session_test {

using namespace tal::practice;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kTonic = 11701;  // the practice bag holds 12, each cart 20
constexpr int16_t kCartTonic = 2;
constexpr int32_t kStartMoney = 5000;
constexpr int32_t kUnitPrice = 40;
constexpr int kBuyingSetupWindow = 174;

const char* const kOlderShops =
    "the second map's shops: a stall looked at and bought from, \"!buyshop\" opened and sold to (the older forms)";



class OlderShopsSession : public tal::test::WordSession {
protected:
    void SetUp() override {
        WordSession::SetUp();
        RegisterCommonWindows();
        RegisterItemFamilyWindows();
    }
    void TearDown() override {
        GetModeMgr().SetCurMode(nullptr, 0);
        SetGameMode(nullptr);
        GetGameState().ClearMyVendingList();
        GetGameState().ClearShopMakeList();
        WordSession::TearDown();
    }
};

TEST_F(OlderShopsSession, TheSecondMapSpeaksTheOlderShopForms) {
    ASSERT_TRUE(f.server.Store().AddAccount("driftwood", "harbour3", 0));
    tal::test::PracticeBot bot(f.server);
    ASSERT_TRUE(bot.EnterMap("driftwood", "harbour3", "Corvin Dale"));
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    GetModeMgr().SetCurMode(game.get(), 1);
    SetGameMode(game.get());
    CGameState& state = GetGameState();
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.money == kStartMoney && HeldItem(kTonic).count == 12; }));
    const auto frame = [&] { Frame(*game); };
    CMode& mode = *game;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    Bytes p;

    // Another's stall, looked at from the second map.
    bot.Send(tal::test::StallRequest("Dewdrop Wares", kCartTonic, 5, kUnitPrice));
    ASSERT_TRUE(bot.Take(p, 0x0136, frame));
    mode.SendMsg(84, static_cast<intptr_t>(bot.accountId), 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(older::kShopList) && state.GetViewedVendingCount() == 1; }));
    ItemInfo ware;
    state.GetViewedVendingItemAt(ware, 0);
    EXPECT_EQ(ware.GetItemId(), static_cast<int32_t>(kTonic));
    EXPECT_EQ(ware.count, 5);
    EXPECT_NE(windows.GetWindow(44), nullptr);
    windows.DeleteWindow(43);
    windows.DeleteWindow(44);
    bot.Send({0x2E, 0x01});  // the bot's stall closes

    // A buying store set up where the player stands: three tonics at 30.
    Say(*game, "!buyshop");
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(kBuyingSetupWindow) != nullptr; }));
    EXPECT_TRUE(f.server.HasSent(older::kBuyingSetup));
    EXPECT_EQ(state.m_shopFlags.BuyingStoreSlotCount(), 3);
    ItemInfo want;
    want.SetItemId(static_cast<int32_t>(kTonic));
    want.count = 3;
    want.price = want.secondPrice = 30;
    want.identified = 1;
    state.ClearShopMakeList();
    state.AddShopMakeItem(want, true, 0);
    state.SetShopMakePriceAt(0, 30);
    mode.SendMsg(271, reinterpret_cast<intptr_t>("Tonics Wanted"), 1, 500, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetMyVendingCount() == 1; })) << "the older own list";
    EXPECT_EQ(windows.GetWindow(kBuyingSetupWindow), nullptr);
    ItemInfo wanted;
    state.GetMyVendingItemByItemId(wanted, static_cast<int32_t>(kTonic));
    EXPECT_EQ(wanted.count, 3);

    // The bot sells two tonics to it; the owner hears it in the short notice.
    uint32_t shopId = 0;
    while (shopId == 0 && bot.Take(p, 0x0131, frame)) {
        tal::ByteReader sign(p.data() + 2, p.size() - 2);
        const uint32_t seller = sign.U32();
        if (seller != bot.accountId) shopId = seller;
    }
    ASSERT_NE(shopId, 0u) << "the store's sign";
    tal::ByteWriter sell;
    sell.U16(0x0819), sell.U16(20), sell.U32(shopId), sell.U32(shopId);
    sell.U16(kCartTonic), sell.U32(kTonic), sell.U16(2);
    bot.Send(sell.Bytes());
    ASSERT_TRUE(RunUntil(*game, [&] {
        ItemInfo left;
        state.GetMyVendingItemByItemId(left, static_cast<int32_t>(kTonic));
        return f.server.HasSent(older::kBoughtShort) && left.count == 1 && HeldItem(kTonic).count == 14;
    }));

    // The player's stall, bought from by the bot: the short sale notice.
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetCartCount() == 2; }));
    tal::test::SetUpStallWare(state, kCartTonic, 4, kUnitPrice);
    const int32_t before = state.m_identity.money;
    mode.SendMsg(82, reinterpret_cast<intptr_t>("Lanternfish Stall"), 1, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] {
        ItemInfo mine;
        state.GetMyVendingItemByIndex(mine, kCartTonic);
        return mine.count == 4;
    })) << "the stall opened";
    tal::ByteWriter view;
    view.U16(0x0130);
    view.U32(state.m_identity.accountId);
    bot.Send(view.Bytes());
    ASSERT_TRUE(bot.Take(p, 0x0800, frame)) << "the bot, on the first map, sees the newer list";
    tal::ByteWriter buy;
    buy.U16(0x0801), buy.U16(16), buy.U32(state.m_identity.accountId);
    tal::ByteReader header(p.data() + 8, 4);
    buy.U32(header.U32());
    buy.U16(3), buy.I16(kCartTonic);
    bot.Send(buy.Bytes());
    ASSERT_TRUE(RunUntil(*game, [&] {
        ItemInfo left;
        state.GetMyVendingItemByIndex(left, kCartTonic);
        return f.server.HasSent(older::kSoldShort) && left.count == 1 && state.m_identity.money == before + 3 * kUnitPrice;
    }));
    ExpectTableRowsSent(kOlderShops);
    game->Exit();
}

}  // namespace older_shops_session_test
