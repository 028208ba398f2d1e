// Trades end to end through the practice server: the client asks from a
// player's pop-up menu, offers goods and florin, locks and trades, and both
// bags change as the server says; once with a second, raw client and once
// with the trading bot who stands on the map. Beyond the gate the trade
// comes in the forms of that server's age.
#include "GameModeSessionFixture.h"
#include "PracticeTradeBot.h"
#include "PracticeTradeForms.h"
#include "support/SentIdRows.h"
#include "app/CMode.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/PracticeBot.h"
#include "script/ItemInfo.h"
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
// Plays both sides of a trade through one server and checks that goods and florin end up where the
// server says. The client is driven by mode messages; its partner is a raw client that sends
// packet bytes, or the bot standing on the map. The steps keep an order: request, answer, offers,
// locks, then the trade itself, or a cancel. The two sides take turns, so each wait for the raw
// client's packets also runs the game's frames. The shared game state holds the client's purse,
// bag and view of the partner's offer.
constexpr uint32_t kBladeId = 1201;
constexpr int32_t kStartMoney = 5000;
constexpr int kExchangeWnd = 31;
// The list is a header of 5 bytes and then records of 67, with the item id two bytes into each:
// the first three ids stand at offsets 7, 74 and 141.
constexpr size_t kTradeListHeader = 5, kTradeEquipRecord = 67;

// The low byte comes first, so E5 00 reads as 0x00E5. The packet must hold at least two bytes.
uint16_t TradeId(const Bytes& p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The item ids of an equipment list.
std::vector<uint32_t> EquipIds(const Bytes& list) {
    std::vector<uint32_t> ids;
    // Only whole records are read: 5 + 3 * 67 = 206 bytes give three ids, while 205 give two.
    for (size_t at = kTradeListHeader; at + kTradeEquipRecord <= list.size(); at += kTradeEquipRecord) {
        tal::ByteReader r(list.data() + at + 2, 4);
        ids.push_back(r.U32());
    }
    return ids;
}

int64_t MoneyOf(const Bytes& p) {
    // The amount is the eight bytes from offset 4, so the packet must be at least 12 bytes long.
    tal::ByteReader r(p.data() + 4, p.size() - 4);
    return static_cast<int64_t>(r.U64());
}

// Gives a copy; the tests read an index of 0 in it as nothing held at that place.
ItemInfo Held(int32_t index) {
    ItemInfo item;
    GetGameState().GetInventoryItemByIndex(item, index);
    return item;
}

class TradeSession : public GameModeSession {
protected:
    Bytes p_;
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
        // The menu takes the actor's name as the client knows it, so the tests near this one wait
        // for that name before they ask. Message 24 then picks the row for the actor the menu was
        // opened on.
        game.OpenPlayerMenu(actorId, game.GetActorName(actorId), 200, 200);
        static_cast<CMode&>(game).SendMsg(24, 0, 0, 0, 0);
    }
    // An offer of the exchange, answered before the next.
    void Offer(CGameMode& game, int32_t index, int32_t count) {
        // Index 0 stands for florin, with the count as the amount: (0, 100) offers 100 florin, and
        // (3, 1) offers one blade.
        static_cast<CMode&>(game).SendMsg(51, index, count, 0, 0);
        ASSERT_TRUE(RunUntil(game, [&] { return game.tradeAddPending == 0; }));
    }
};

TEST_F(TradeSession, TwoPlayersTradeABladeAndFlorin) {
    // The raw client needs an account of its own before it can log in.
    ASSERT_TRUE(f.server.Store().AddAccount("driftwood", "harbour3", 0));
    tal::test::PracticeBot other(f.server);
    ASSERT_TRUE(other.EnterMap("driftwood", "harbour3", "Corvin Dale"));
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return game->GetActorName(other.accountId) == "Corvin Dale"; }));
    ASSERT_TRUE(RunUntil(*game, [&] { return GetGameState().m_identity.money == kStartMoney; }));
    // Passed to Take, so that the game goes on sending and receiving while the raw client waits
    // for a packet.
    const auto frame = [&] { Frame(*game); };

    AskFromTheMenu(*game, other.accountId);
    Bytes p;
    ASSERT_TRUE(other.Take(p, 0x00E5, frame));
    // The asker's name follows the two bytes of the id and is read up to its closing zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data()) + 2), "Ressa Vale");
    // The raw client's yes to the request; the trade opens on the client's side only after it.
    other.Send({0xE6, 0x00, 3});
    ASSERT_TRUE(RunUntil(*game, [&] { return game->trading == 1; }));
    EXPECT_NE(UIWindowMgr::GetInstance().GetWindow(kExchangeWnd), nullptr);
    EXPECT_EQ(game->tradePartnerName, "Corvin Dale");

    Offer(*game, kBladeIndex, 1);
    Offer(*game, 0, 100);
    EXPECT_EQ(GetGameState().m_identity.money, kStartMoney - 100) << "an offer's florin leave the purse";
    ASSERT_TRUE(other.Take(p, 0x080F, frame));
    // The item id comes first, low byte first: B1 04 is 0x04B1 = 1201, the blade. One byte further
    // on stands the count, 1.
    EXPECT_EQ(p, (Bytes{0x0F, 0x08, 0xB1, 0x04, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        0, 0, 0, 0, 0}));
    ASSERT_TRUE(other.Take(p, 0x080F, frame));
    // Florin travel in the same form as goods: the item id is 0 and the count is the amount, 100.
    EXPECT_EQ(Bytes(p.begin() + 2, p.begin() + 12), (Bytes{0, 0, 0, 0, 0, 100, 0, 0, 0, 1}));
    // Index 0 again means florin, and 2C 01 is 0x012C = 300.
    other.Send({0xE8, 0x00, 0, 0, 0x2C, 0x01, 0, 0});
    ASSERT_TRUE(RunUntil(*game, [&] { return GetGameState().m_exchangeMoney.partner == 300; }));

    // The client locks its offer. In the packet that follows, 1 tells the raw client that its
    // partner has locked, and 0, further down, that its own lock was taken.
    static_cast<CMode&>(*game).SendMsg(52, 0, 0, 0, 0);
    ASSERT_TRUE(other.Take(p, 0x00EC, frame));
    EXPECT_EQ(p, (Bytes{0xEC, 0x00, 1}));
    other.Send({0xEB, 0x00});
    ASSERT_TRUE(other.Take(p, 0x00EC, frame));
    EXPECT_EQ(p, (Bytes{0xEC, 0x00, 0})) << "her own lock";
    // Both sides have to ask for the trade after both locks; the packets checked next come once
    // the second has asked.
    other.Send({0xEF, 0x00});
    static_cast<CMode&>(*game).SendMsg(54, 0, 0, 0, 0);
    ASSERT_TRUE(other.Take(p, 0x00F0, frame));
    EXPECT_EQ(p, (Bytes{0xF0, 0x00, 0}));
    ASSERT_TRUE(other.Take(p, 0x0B0A, frame));
    EXPECT_EQ(EquipIds(p), (std::vector<uint32_t>{kBladeId, 2205, kBladeId})) << "her blade, her cap, then mine";
    ASSERT_TRUE(other.Take(p, 0x0ACB, frame));
    // She gave 300 and got 100: 5000 - 300 + 100 = 4800.
    EXPECT_EQ(MoneyOf(p), kStartMoney - 300 + 100);

    // The client's side of the same sum: 5000 - 100 + 300 = 5200.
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
    // The bot's name shows that the client knows it as an actor, which the menu needs.
    ASSERT_TRUE(RunUntil(*game, [&] { return game->GetActorName(PracticeTradeBot::kGid) == PracticeTradeBot::Name(); }));
    ASSERT_TRUE(RunUntil(*game, [&] { return GetGameState().m_identity.money == kStartMoney; }));

    AskFromTheMenu(*game, PracticeTradeBot::kGid);
    // Nobody answers for the bot in this test: it accepts by itself and then puts up its own
    // offer.
    ASSERT_TRUE(RunUntil(*game, [&] { return game->trading == 1; }));
    ASSERT_TRUE(RunUntil(*game, [&] {
        return GetGameState().m_exchangeMoney.partner == PracticeTradeBot::kOfferedMoney;
    }));
    ItemInfo offered;
    GetGameState().GetPartnerExchangeItem(offered, 0);
    EXPECT_EQ(offered.GetItemId(), 11701);
    EXPECT_EQ(offered.count, PracticeTradeBot::kOfferedCount);

    Offer(*game, kBladeIndex, 1);
    // Lock and trade are sent one after the other without a wait, and the bot does its part of
    // both unprompted.
    static_cast<CMode&>(*game).SendMsg(52, 0, 0, 0, 0);
    static_cast<CMode&>(*game).SendMsg(54, 0, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->trading == 0; }));
    // The purse is awaited apart from the end of the trade, as the two may arrive in different
    // frames.
    ASSERT_TRUE(RunUntil(*game, [&] {
        return GetGameState().m_identity.money == kStartMoney + PracticeTradeBot::kOfferedMoney;
    }));
    // The bot's tonics join the stack already at index 2 and take no new place.
    EXPECT_EQ(Held(kTonicIndex).count, 12 + PracticeTradeBot::kOfferedCount);
    EXPECT_EQ(Held(kBladeIndex).index, 0);
}

// Beyond the gate the request and the answer name the partner's character
// and level, an offer carries its options, and equipment where it is worn.
TEST_F(TradeSession, BeyondTheGateTheTradeSpeaksTheNewerForms) {
    ASSERT_TRUE(f.server.Store().AddAccount("driftwood", "harbour3", 0));
    tal::test::PracticeBot other(f.server);
    ASSERT_TRUE(other.EnterMap("driftwood", "harbour3", "Corvin Dale"));
    std::unique_ptr<CGameMode> game = ThroughTheGate(EnterMap());
    ASSERT_TRUE(game && game->IsMapEntered());
    const auto frame = [&] { Frame(*game); };
    CGameState& state = GetGameState();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();

    // The older party list is the second map's answer to the client's arrival.
    ASSERT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(0x0A44); }));
    tal::ByteWriter ask;
    // Six bytes, the id and the account asked. This time the raw client asks and the game is the
    // one to answer.
    ask.U16(0x00E4);
    ask.U32(state.m_identity.accountId);
    other.Send(ask.Bytes());
    constexpr int kRequestWnd = 32;
    // Both are needed: the newer form was sent, and the client understood it well enough to raise
    // the box.
    ASSERT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(0x01F4) && windows.GetWindow(kRequestWnd); }));
    // The player's yes, as the request box sends it.
    const Bytes yes = {0xE6, 0x00, 3};
    game->GetConnection().Send(static_cast<int>(yes.size()), yes.data());
    // Each side is answered in the form of its own map: 0x00E7 goes to the partner in the meadow,
    // 0x01F5 to the client beyond the gate.
    ASSERT_TRUE(other.Take(p_, 0x00E7, frame)) << "the meadow's answer to the meadow";
    ASSERT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(0x01F5) && game->trading == 1; }));
    EXPECT_EQ(game->tradePartnerName, "Corvin Dale");
    EXPECT_NE(windows.GetWindow(kExchangeWnd), nullptr);

    // Her blade (worn where a blade goes), florin, then tonics.
    other.Send({0xE8, 0x00, static_cast<uint8_t>(kBladeIndex), 0, 1, 0, 0, 0});
    // Each offer is answered before the next is sent, which keeps the three in order.
    ASSERT_TRUE(other.Take(p_, 0x00EA, frame));
    other.Send({0xE8, 0x00, 0, 0, 0x2C, 0x01, 0, 0});
    ASSERT_TRUE(other.Take(p_, 0x00EA, frame));
    other.Send({0xE8, 0x00, static_cast<uint8_t>(kTonicIndex), 0, 2, 0, 0, 0});
    ASSERT_TRUE(other.Take(p_, 0x00EA, frame));
    ItemInfo blade, tonics;
    ASSERT_TRUE(RunUntil(*game, [&] {
        state.GetPartnerExchangeItem(blade, 0);
        // Florin take no place among the goods, so the tonics, offered third, are in slot 1.
        state.GetPartnerExchangeItem(tonics, 1);
        return state.m_exchangeMoney.partner == 300 && tonics.count == 2;
    }));
    EXPECT_EQ(blade.GetItemId(), static_cast<int32_t>(kBladeId));
    EXPECT_NE(blade.location, 0) << "where the blade is worn";
    EXPECT_EQ(tonics.GetItemId(), 11701);

    // Called off: both keep what they had.
    other.Send({0xED, 0x00});
    // The cancel comes after the offers were shown but before any lock, so nothing has reached the
    // client's bag or purse: still 5000 florin and 12 tonics.
    ASSERT_TRUE(RunUntil(*game, [&] { return game->trading == 0; }));
    EXPECT_EQ(state.m_identity.money, kStartMoney);
    EXPECT_EQ(Held(kTonicIndex).count, 12);
    tal::test::ExpectTableRowsSent(f.server, "trades on the second map (the newer forms)");
    game->Exit();
}

}  // namespace trade_session_test
