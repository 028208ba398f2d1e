// Deals a word opens, against the practice server end to end: the
// cash-point shop with the account's balances and a purchase paid partly in
// free points; the conversion of a blade into florin; the cash shop as an
// NPC opens it, told of cash topped up. A purchase the balances cannot pay,
// a worn item offered for conversion and numbers out of range change nothing.
#include "support/WordSession.h"
#include "PracticeDealWords.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/cashshop/UICashShopWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace deal_words_session_test {

using namespace tal::practice;

constexpr int32_t kStartMoney = 5000;
constexpr uint32_t kStartCash = 5000, kStartFree = 1200;
constexpr uint32_t kTonic = 11701;  // 20 cash points each at the point shop
constexpr uint16_t kBladeIndex = 3, kCapIndex = 4;

const char* const kDealWords = "deals: \"!pointshop\", \"!convert\", \"!cashshop\", \"!topup N\"";



std::vector<uint8_t> PointPurchase(uint32_t freeUsed, uint16_t count, uint32_t itemId) {
    tal::ByteWriter w;
    w.U16(kPointShopPurchase);
    w.U16(16);
    w.U32(freeUsed);
    w.U16(1);
    w.U16(count);
    w.U32(itemId);
    return w.Bytes();
}

std::vector<uint8_t> Conversion(uint16_t index) {
    tal::ByteWriter w;
    w.U16(kConversionRequest);
    w.U16(16);
    w.U32(PracticeItems::kWeaponType);
    w.U32(1);
    w.U16(index);
    w.U16(1);
    return w.Bytes();
}

class DealWordsSession : public tal::test::WordSession {
protected:
    void SetUp() override {
        WordSession::SetUp();
        RegisterCommonWindows();
        RegisterItemFamilyWindows();
    }
    const StoredHoldings& Stored() {
        return *f.server.Store().HoldingsOf(static_cast<uint32_t>(GetGameState().m_identity.characterId));
    }
};

TEST_F(DealWordsSession, EachDealIsCheckedAndKept) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    CGameState& state = GetGameState();
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.money == kStartMoney && HeldItem(kTonic).count == 12; }));
    // A purchase and a conversion before any offer, and numbers out of range, change nothing.
    FromClient(*game, PointPurchase(0, 1, kTonic));
    FromClient(*game, Conversion(kBladeIndex));
    for (const char* refused : {"!topup", "!topup 0", "!topup 1001", "!topup ten", "!pointshop 2", "!cashshop now"})
        Say(*game, refused);
    Fence(*game);
    for (uint16_t id : {kCashShopBalances, kPointShopGoods, kDealResult}) EXPECT_FALSE(f.server.HasSent(id)) << id;

    Play(*game, {{"!pointshop", {kPointShopGoods}, [&] {
                      return state.GetShopItemCount() == 3 && state.m_identity.cashPoints == static_cast<int32_t>(kStartCash) &&
                             state.m_identity.freeCashPoints == static_cast<int32_t>(kStartFree);
                  }}});
    // More free points than the goods cost: refused, and the shop closes.
    FromClient(*game, PointPurchase(100, 2, kTonic));
    Fence(*game);
    EXPECT_TRUE(f.server.HasSent(kDealResult));
    EXPECT_EQ(HeldItem(kTonic).count, 12);
    Play(*game, {{"!pointshop", {}, [&] { return state.GetShopItemCount() == 3; }}});
    FromClient(*game, PointPurchase(20, 2, kTonic));
    ASSERT_TRUE(RunUntil(*game, [&] { return HeldItem(kTonic).count == 14; }));
    EXPECT_EQ(Stored().cash, kStartCash - 20);
    EXPECT_EQ(Stored().freeCash, kStartFree - 20);

    // The blade converts; the worn cap is never offered and is refused.
    Play(*game, {{"!convert", {kConversionList}, [&] {
                      return state.GetShopItemCount() == 1;
                  }}});
    FromClient(*game, Conversion(kCapIndex));
    Play(*game, {{"!convert", {}, [&] { return state.GetShopItemCount() == 1; }}});
    FromClient(*game, Conversion(kBladeIndex));
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.money == kStartMoney + kConversionPrice; }));
    ItemInfo blade;
    state.GetInventoryItemByIndex(blade, kBladeIndex);
    EXPECT_EQ(blade.index, 0) << "the blade is gone";
    EXPECT_EQ(Stored().money, kStartMoney + kConversionPrice);
    const auto& bag = Stored().bag;
    EXPECT_TRUE(std::any_of(bag.begin(), bag.end(), [](const auto& i) { return i.index == kCapIndex && i.worn != 0; }))
        << "the worn cap stays";
    EXPECT_FALSE(std::any_of(bag.begin(), bag.end(), [](const auto& i) { return i.index == kBladeIndex; }));

    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto shop = [&] { return dynamic_cast<UICashShopWnd*>(windows.GetWindow(UICashShopWnd::kWindowId)); };
    Play(*game, {
        {"!cashshop", {kCashShopOpenedByNpc}, [&] { return shop() && shop()->cash == static_cast<int32_t>(kStartCash - 20); }},
        {"!topup 500", {kCashShopBalances}, [&] { return shop()->cash == static_cast<int32_t>(kStartCash + 480); }},
        {"!cashshop", {}, [&] { return shop() == nullptr; }},
    });
    EXPECT_EQ(Stored().cash, kStartCash + 480);
    ExpectTableRowsSent(kDealWords);
    game->Exit();
}

}  // namespace deal_words_session_test
