// Trades end to end through the practice server: the client asks from a
// player's pop-up menu, offers goods and florin, locks and trades, and both
// bags change as the server says; once with a second, raw client and once
// with the trading bot who stands on the map.
#include "GameModeSessionFixture.h"
#include "PracticeTradeBot.h"
#include "app/CMode.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/PracticeBot.h"
#include "ui/controls/ItemInfo.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace trade_session_test {

using tal::test::GameModeSession;
using Bytes = std::vector<uint8_t>;

// The practice bag: tonics at index 2 (12), a blade at 3, a worn cap at 4.
constexpr int32_t kTonicIndex = 2, kBladeIndex = 3;
constexpr uint32_t kBladeId = 1201;
constexpr int32_t kStartMoney = 5000;
constexpr int kExchangeWnd = 31;
constexpr size_t kTradeListHeader = 5, kTradeEquipRecord = 67;

uint16_t TradeId(const Bytes& p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The item ids of an equipment list.
std::vector<uint32_t> EquipIds(const Bytes& list) {
    std::vector<uint32_t> ids;
    for (size_t at = kTradeListHeader; at + kTradeEquipRecord <= list.size(); at += kTradeEquipRecord) {
        tal::ByteReader r(list.data() + at + 2, 4);
        ids.push_back(r.U32());
    }
    return ids;
}

int64_t MoneyOf(const Bytes& p) {
    tal::ByteReader r(p.data() + 4, p.size() - 4);
    return static_cast<int64_t>(r.U64());
}

ItemInfo Held(int32_t index) {
    ItemInfo item;
    GetGameState().GetInventoryItemByIndex(item, index);
    return item;
}

class TradeSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterCommonWindows();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GameModeSession::TearDown();
    }
    // The player's pop-up menu on that actor, its trade row chosen.
    void AskFromTheMenu(CGameMode& game, uint32_t actorId) {
        game.OpenPlayerMenu(actorId, game.GetActorName(actorId), 200, 200);
        static_cast<CMode&>(game).SendMsg(24, 0, 0, 0, 0);
    }
    // An offer of the exchange, answered before the next.
    void Offer(CGameMode& game, int32_t index, int32_t count) {
        static_cast<CMode&>(game).SendMsg(51, index, count, 0, 0);
        ASSERT_TRUE(RunUntil(game, [&] { return game.tradeAddPending == 0; }));
    }
};

TEST_F(TradeSession, TwoPlayersTradeABladeAndFlorin) {
    ASSERT_TRUE(f.server.Store().AddAccount("driftwood", "harbour3", 0));
    tal::test::PracticeBot other(f.server);
    ASSERT_TRUE(other.EnterMap("driftwood", "harbour3", "Corvin Dale"));
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return game->GetActorName(other.accountId) == "Corvin Dale"; }));
    ASSERT_TRUE(RunUntil(*game, [&] { return GetGameState().m_identity.money == kStartMoney; }));
    const auto frame = [&] { Frame(*game); };

    AskFromTheMenu(*game, other.accountId);
    Bytes p;
    ASSERT_TRUE(other.Take(p, 0x00E5, frame));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data()) + 2), "Ressa Vale");
    other.Send({0xE6, 0x00, 3});
    ASSERT_TRUE(RunUntil(*game, [&] { return game->trading == 1; }));
    EXPECT_NE(UIWindowMgr::GetInstance().GetWindow(kExchangeWnd), nullptr);
    EXPECT_EQ(game->tradePartnerName, "Corvin Dale");

    Offer(*game, kBladeIndex, 1);
    Offer(*game, 0, 100);
    EXPECT_EQ(GetGameState().m_identity.money, kStartMoney - 100) << "an offer's florin leave the purse";
    ASSERT_TRUE(other.Take(p, 0x080F, frame));
    EXPECT_EQ(p, (Bytes{0x0F, 0x08, 0xB1, 0x04, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        0, 0, 0, 0, 0}));
    ASSERT_TRUE(other.Take(p, 0x080F, frame));
    EXPECT_EQ(Bytes(p.begin() + 2, p.begin() + 12), (Bytes{0, 0, 0, 0, 0, 100, 0, 0, 0, 1}));
    other.Send({0xE8, 0x00, 0, 0, 0x2C, 0x01, 0, 0});
    ASSERT_TRUE(RunUntil(*game, [&] { return GetGameState().m_exchangeMoney.partner == 300; }));

    static_cast<CMode&>(*game).SendMsg(52, 0, 0, 0, 0);
    ASSERT_TRUE(other.Take(p, 0x00EC, frame));
    EXPECT_EQ(p, (Bytes{0xEC, 0x00, 1}));
    other.Send({0xEB, 0x00});
    ASSERT_TRUE(other.Take(p, 0x00EC, frame));
    EXPECT_EQ(p, (Bytes{0xEC, 0x00, 0})) << "her own lock";
    other.Send({0xEF, 0x00});
    static_cast<CMode&>(*game).SendMsg(54, 0, 0, 0, 0);
    ASSERT_TRUE(other.Take(p, 0x00F0, frame));
    EXPECT_EQ(p, (Bytes{0xF0, 0x00, 0}));
    ASSERT_TRUE(other.Take(p, 0x0B0A, frame));
    EXPECT_EQ(EquipIds(p), (std::vector<uint32_t>{kBladeId, 2205, kBladeId})) << "her blade, her cap, then mine";
    ASSERT_TRUE(other.Take(p, 0x0ACB, frame));
    EXPECT_EQ(MoneyOf(p), kStartMoney - 300 + 100);

    ASSERT_TRUE(RunUntil(*game, [&] { return GetGameState().m_identity.money == kStartMoney - 100 + 300; }));
    EXPECT_EQ(Held(kBladeIndex).index, 0) << "the blade changed hands";
    EXPECT_EQ(Held(kTonicIndex).count, 12);
    EXPECT_EQ(game->trading, 0);
    EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(kExchangeWnd), nullptr);
}

TEST_F(TradeSession, TheBotOnTheMapTradesWithALonePlayer) {
    using tal::practice::PracticeTradeBot;
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return game->GetActorName(PracticeTradeBot::kGid) == PracticeTradeBot::Name(); }));
    ASSERT_TRUE(RunUntil(*game, [&] { return GetGameState().m_identity.money == kStartMoney; }));

    AskFromTheMenu(*game, PracticeTradeBot::kGid);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->trading == 1; }));
    ASSERT_TRUE(RunUntil(*game, [&] {
        return GetGameState().m_exchangeMoney.partner == PracticeTradeBot::kOfferedMoney;
    }));
    ItemInfo offered;
    GetGameState().GetPartnerExchangeItem(offered, 0);
    EXPECT_EQ(offered.GetItemId(), 11701);
    EXPECT_EQ(offered.count, PracticeTradeBot::kOfferedCount);

    Offer(*game, kBladeIndex, 1);
    static_cast<CMode&>(*game).SendMsg(52, 0, 0, 0, 0);
    static_cast<CMode&>(*game).SendMsg(54, 0, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->trading == 0; }));
    ASSERT_TRUE(RunUntil(*game, [&] {
        return GetGameState().m_identity.money == kStartMoney + PracticeTradeBot::kOfferedMoney;
    }));
    EXPECT_EQ(Held(kTonicIndex).count, 12 + PracticeTradeBot::kOfferedCount);
    EXPECT_EQ(Held(kBladeIndex).index, 0);
}

}  // namespace trade_session_test
