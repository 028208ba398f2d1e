// Shops set on a cell, end to end through the practice server: "!shop"
// opens the set-up waiting for its cell, the shop opened on a free cell
// takes its goods out of the bag and shows its sign to another character,
// whose purchases the server checks again; the server refuses cells and
// requests it cannot take; "!buyshop" sets a buying store the other sells to.
// The owner sees the open shop in a window of its own, finds each trade in
// the sale log with the other's name (also while the window is closed), and
// closes the shop from the window; leaving the map ends the shop as well.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "SampleMap.h"
#include "app/CMode.h"
#include "actor/CPlayer.h"
#include "app/CModeMgr.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/PracticeBot.h"
#include "network/GamePackets.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/vending/MerchantWindowParts.h"
#include "ui/windows/items/vending/UIMerchantItemLogWnd.h"
#include "ui/windows/items/vending/UIMerchantItemMyShopWnd.h"
#include "ui/windows/items/vending/UIMerchantShopMakeWnd.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace placed_shop_session_test {

using tal::test::GameModeSession;
using Bytes = std::vector<uint8_t>;

constexpr int32_t kTonic = 11701;  // the practice bag holds 12 at position 2
// These are positions in the bag, not item ids. Requests that open a shop name goods by position,
// while HeldCount looks them up by id.
constexpr int16_t kBagTonic = 2, kBagBlade = 3, kWornCap = 4;
// SetUp waits for exactly this sum, so every money check below can be written as this value plus
// or minus what was traded.
constexpr int32_t kStartMoney = 5000;
constexpr int32_t kUnitPrice = 40;
constexpr int kShopX = 30, kShopY = 50;  // west of the wall, free

// Reads the client's own copy of the bag, which follows the server only as frames run. After a
// trade, poll this inside RunUntil rather than reading it once.
int32_t HeldCount(int32_t itemId) {
    ItemInfo item;
    GetGameState().GetInventoryItemByItemId(item, itemId, false);
    return item.count;
}

// The offset counts from the packet's first byte, so 2 reads the word right behind the two-byte
// id. It must not exceed the packet's size, or the unsigned subtraction wraps round to a huge
// length.
uint32_t Word(const Bytes& p, size_t at) {
    tal::ByteReader r(p.data() + at, p.size() - at);
    return r.U32();
}

// One entry of an open request, eight bytes on the wire: two for the position, two for the count,
// four for the price.
struct Ware {
    int16_t index;
    uint16_t count;
    int32_t price;
};

// The open request as the set-up sends it for a chosen cell.
Bytes OpenRequest(const std::string& title, int x, int y, const std::vector<Ware>& wares) {
    tal::ByteWriter w;
    w.U16(0x0A7F);
    // The length covers the whole packet: 2 for the id, 2 for this field, 80 for the title and 2
    // for each coordinate make 88, then 8 per ware. One ware gives 96, six give 136.
    w.U16(static_cast<uint16_t>(88 + 8 * wares.size()));
    w.FixedString(title, 80);
    w.U16(static_cast<uint16_t>(x));
    w.U16(static_cast<uint16_t>(y));
    for (const Ware& ware : wares) w.I16(ware.index), w.U16(ware.count), w.I32(ware.price);
    return w.Bytes();
}

// A six-byte request. The tests use it with a shop's id both to view a shop and to try to close
// one.
Bytes IdAndWord(uint16_t id, uint32_t word) {
    tal::ByteWriter w;
    w.U16(id);
    w.U32(word);
    return w.Bytes();
}

// Two players share one server here. The owner is a real client mode held in `game`, driven frame
// by frame. The other is a bot that sends and reads raw packets, so it shows what the server
// itself accepts and answers.
class PlacedShopSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterCommonWindows();
        RegisterItemFamilyWindows();
        LoadMsgStringTable(0);
        // The account has to exist before the bot logs in with it. The bot enters ahead of the
        // owner, so it is already on the map when a test opens a shop and can receive the sign.
        ASSERT_TRUE(f.server.Store().AddAccount("driftwood", "harbour3", 0));
        ASSERT_TRUE(other.EnterMap("driftwood", "harbour3", "Corvin Dale"));
        game = EnterMap();
        ASSERT_TRUE(game && game->IsMapEntered());
        // Both calls store a raw pointer to the mode that `game` owns. TearDown, EndMode and
        // UseMode have to keep them in step with it.
        GetModeMgr().SetCurMode(game.get(), 1);
        SetGameMode(game.get());
        // The tests count up and down from these two values, so none may start before both have
        // reached the client.
        ASSERT_TRUE(RunUntil(*game, [&] { return GetGameState().m_identity.money == kStartMoney && HeldCount(kTonic) == 12; }));
    }
    void TearDown() override {
        // The pointers are cleared before the mode is destroyed, so neither is left pointing at a
        // dead object. A test that has already run EndMode leaves `game` empty, and resetting it
        // again does nothing.
        GetModeMgr().SetCurMode(nullptr, 0);
        SetGameMode(nullptr);
        game.reset();
        UIWindowMgr::ResetInstance();
        GetGameState().ClearShopMakeList();
        GetGameState().ClearMirrorList();
        GameModeSession::TearDown();
    }
    void Say(const char* line) {
        CMode& mode = *game;
        mode.SendMsg(6, reinterpret_cast<intptr_t>(line), 0, 0, 0);
    }
    // A game-mode request whose first argument is an address, as the windows send it.
    void Ask(int message, intptr_t a, int64_t b, int64_t c, int64_t d) {
        // The request goes through the WorldHost base, where Say goes through CMode. An address
        // passed as `a` has to stay valid for the call; the callers pass string literals.
        tal::WorldHost& host = *game;
        host.SendMsg(message, a, b, c, d);
    }
    // Given to the bot's Take so that the owner's client keeps running while the bot waits. It
    // looks at `game` on each call, so after UseMode the same callback drives the new mode, but it
    // must not run between EndMode and UseMode, when `game` is empty.
    std::function<void()> Frames() {
        return [this] { Frame(*game); };
    }
    // Null both when no window has this id and when the window is of another type, so the result
    // can serve directly as a polling condition. The same holds for the two lookups below.
    UIMerchantShopMakeWnd* SetupWindow(int id) {
        return dynamic_cast<UIMerchantShopMakeWnd*>(UIWindowMgr::GetInstance().GetWindow(id));
    }
    UIMerchantItemMyShopWnd* OwnWindow(int id) {
        return dynamic_cast<UIMerchantItemMyShopWnd*>(UIWindowMgr::GetInstance().GetWindow(id));
    }
    UIMerchantItemLogWnd* Log(int id) {
        return dynamic_cast<UIMerchantItemLogWnd*>(UIWindowMgr::GetInstance().GetWindow(id));
    }
    // The log's one line carries the other character's id, which its name is asked by.
    void ExpectOneLineFromOther(int logId, int32_t count, int32_t price) {
        // The log window may not be there yet, so its presence is tested before its records. A
        // failed ASSERT leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(RunUntil(*game, [&] { return Log(logId) && !Log(logId)->records.empty(); }));
        UIMerchantItemLogWnd* log = Log(logId);
        ASSERT_EQ(log->records.size(), 1u);
        EXPECT_EQ(log->records[0].characterId, static_cast<int32_t>(other.chosen.charId));
        ASSERT_EQ(log->items.size(), 1u);
        EXPECT_EQ(log->items.front().count, count);
        EXPECT_EQ(log->items.front().price, price);
    }
    // The game-mode request the close-shop button sends once the owner says yes.
    void OwnerCloses(uint32_t shopId) { Ask(301, static_cast<intptr_t>(shopId), 0, 0, 0); }
    // "!shop" and the set-up window it opens.
    UIMerchantShopMakeWnd* ShopSetup() {
        Say("!shop");
        // A set-up that never opens ends as null instead of a failure here, so each caller has to
        // check the result.
        if (!RunUntil(*game, [&] { return SetupWindow(UIMerchantShopMakeWnd::kVendingWindowId) != nullptr; }))
            return nullptr;
        return SetupWindow(UIMerchantShopMakeWnd::kVendingWindowId);
    }
    // The set-up offers `count` of the bag's tonics at kUnitPrice on the shop's cell.
    void OfferTonics(UIMerchantShopMakeWnd& setup, int count) {
        CGameState& state = GetGameState();
        ItemInfo tonic;
        state.GetInventoryItemByIndex(tonic, kBagTonic);
        // Only the local copy is changed. The list entry made from it carries the number to sell,
        // while the bag still holds its full stack until the server takes the goods out.
        tonic.count = count;
        // Emptying the list first makes the tonics entry 0, the one that the price below is set
        // on.
        state.ClearShopMakeList();
        ASSERT_TRUE(state.AddShopMakeItem(tonic, false, 0));
        state.SetShopMakePriceAt(0, kUnitPrice);
        setup.SetPlaceCell(kShopX, kShopY);
        Ask(296, reinterpret_cast<intptr_t>("Dewfall Tonics"), kShopX, kShopY, 0);
    }
    // Both, and the shop's id from the sign the other character sees; 0 when none shows.
    uint32_t OpenTonicShop(int count) {
        // Returns 0 at either failure, so callers assert that the id is not 0. A failed ASSERT
        // inside OfferTonics returns only from there; the sign that then fails to arrive is what
        // turns the result into 0.
        UIMerchantShopMakeWnd* setup = ShopSetup();
        if (!setup) return 0;
        OfferTonics(*setup, count);
        Bytes p;
        return other.Take(p, 0x0131, Frames()) ? Word(p, 2) : 0;
    }
    // The other character looks at the shop and buys `count` of its first ware.
    void OtherBuys(uint32_t shopId, uint16_t count) {
        // The view has to come first, because the purchase must repeat two values from its answer:
        // the second id, at offset 8, and the ware's position in the shop.
        other.Send(IdAndWord(0x0130, shopId));
        Bytes p;
        ASSERT_TRUE(other.Take(p, 0x0800, Frames()));
        tal::ByteWriter buy;
        buy.U16(0x0801), buy.U16(16), buy.U32(shopId), buy.U32(Word(p, 8));
        // The first ware starts at offset 12 with a four-byte price and a two-byte count, which
        // puts its position at 18 and 19, low byte first. The sale's outcome is not awaited here;
        // callers poll for it.
        buy.U16(count), buy.I16(static_cast<int16_t>(p[18] | p[19] << 8));
        other.Send(buy.Bytes());
    }
    // After a shop ends, the other's view and purchase get no answer: the
    // set-up asked for after them comes first.
    void ExpectNothingFrom(uint32_t shopId, const std::function<void()>& frames) {
        tal::ByteWriter buy;
        // No listing can be had from an ended shop, so the shop's id stands in for the second id
        // as well, with one unit at position 2.
        buy.U16(0x0801), buy.U16(16), buy.U32(shopId), buy.U32(shopId), buy.U16(1), buy.I16(2);
        other.Send(buy.Bytes());
        other.Send(IdAndWord(0x0130, shopId));
        other.Send(tal::net::BuildChatRequest("Corvin Dale : !shop"));
        Bytes p;
        // TakeAny accepts either shop answer or the set-up's packet, whichever comes first.
        // Waiting for a packet that must come proves the silence without relying on a timeout.
        ASSERT_TRUE(other.TakeAny(p, {0x0800, 0x0135, 0x0A7E}, frames));
        EXPECT_EQ(p[0] | p[1] << 8, 0x0A7E) << "a shop that ended answers nothing";
    }
    // The owner's game mode ends (a map change, a lost connection) ...
    void EndMode() {
        // Both pointers are dropped before Exit and the reset. Afterwards `game` is empty until
        // UseMode fills it, so nothing may run a frame in between.
        GetModeMgr().SetCurMode(nullptr, 0);
        SetGameMode(nullptr);
        game->Exit();
        game.reset();
    }
    // ... and the next one is the program's current mode.
    void UseMode(std::unique_ptr<CGameMode> next) {
        // The assignment destroys any mode still held, so EndMode has to run first; otherwise the
        // stored pointers would briefly name a destroyed mode. A null mode is accepted here, and
        // callers assert on it.
        game = std::move(next);
        GetModeMgr().SetCurMode(game.get(), 1);
        SetGameMode(game.get());
    }
    // The other character's open request and the server's answer to it.
    int OtherOpens(const Bytes& request) {
        other.Send(request);
        Bytes p;
        // No answer, or one of the wrong size, becomes -1. That equals none of the expected codes,
        // so a silent server fails the case instead of passing it.
        if (!other.Take(p, 0x0A81, Frames()) || p.size() != 4) return -1;
        EXPECT_EQ(p[2], 100) << "a selling shop's answer";
        return p[3];
    }

    // Built from the server that the base fixture holds, which exists before this member is
    // initialised.
    tal::test::PracticeBot other{f.server};
    std::unique_ptr<CGameMode> game;
};

// Follows one shop from set-up to sold out. Of 12 tonics 5 go on sale and 7 stay in the bag; sales
// of 3 and then 2 at 40 bring the money from 5000 to 5120 and to 5200.
TEST_F(PlacedShopSession, AShopOnAFreeCellSellsTheBagsGoodsToAnother) {
    CGameState& state = GetGameState();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIMerchantShopMakeWnd* setup = ShopSetup();
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->placeRequired);
    EXPECT_EQ(state.GetMirrorCountByIndex(kBagTonic), 12) << "the bag's stacks are offered";
    EXPECT_EQ(state.GetMirrorCountByIndex(kBagBlade), 1);
    EXPECT_EQ(state.GetMirrorCountByIndex(kWornCap), 0) << "the worn cap is not";

    ASSERT_NO_FATAL_FAILURE(OfferTonics(*setup, 5));
    // The set-up window is gone after this, so `setup` is not used again below.
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(UIMerchantShopMakeWnd::kVendingWindowId) == nullptr; }))
        << "the open answer closes the set-up";
    ASSERT_TRUE(RunUntil(*game, [&] { return HeldCount(kTonic) == 7; })) << "five tonics left the bag for the shop";

    Bytes p;
    ASSERT_TRUE(other.Take(p, 0x0131, Frames())) << "the sign shows to the other character";
    const uint32_t shopId = Word(p, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + 6)), "Dewfall Tonics");
    EXPECT_NE(shopId, state.m_identity.accountId) << "the shop stands on its cell, not on its owner";
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world && game->world->GetActorByAID(shopId) != nullptr; }))
        << "the owner sees the shop on its cell too";

    // What the server refuses, after the shop above stands at (30, 50).
    struct Case {
        const char* name;
        Bytes request;
        // The answer's fourth byte. In the table 3 goes with a cell that cannot hold a shop, 2
        // with a cell too near another shop, and 1 with a fault in the title, goods or price.
        int result;
    };
    // The listing cases all name cell (26, 50), four cells from the open shop, so that the goods
    // and not the place decide. Several sit just past a limit: 13 of 12 tonics, or 7 and 6 of one
    // stack, where each line alone would fit but their sum of 13 does not.
    const Case cases[] = {
        {"a wall cell", OpenRequest("Pebbles", tal::tools::kSampleWallColumn, 30, {{kBagTonic, 2, 10}}), 3},
        {"where the players stand",
         OpenRequest("Pebbles", tal::tools::kSampleStartCellX, tal::tools::kSampleStartCellY, {{kBagTonic, 2, 10}}), 3},
        {"beside another shop", OpenRequest("Pebbles", kShopX + 1, kShopY + 1, {{kBagTonic, 2, 10}}), 2},
        {"outside the map", OpenRequest("Pebbles", 4000, 4000, {{kBagTonic, 2, 10}}), 3},
        {"a worn item", OpenRequest("Pebbles", 26, 50, {{kWornCap, 1, 10}}), 1},
        {"more than the bag holds", OpenRequest("Pebbles", 26, 50, {{kBagTonic, 13, 10}}), 1},
        {"one stack listed twice past its count", OpenRequest("Pebbles", 26, 50, {{kBagTonic, 7, 10}, {kBagTonic, 6, 10}}), 1},
        {"a position the bag lacks", OpenRequest("Pebbles", 26, 50, {{9, 1, 10}}), 1},
        {"a price of 0", OpenRequest("Pebbles", 26, 50, {{kBagTonic, 1, 0}}), 1},
        {"a price past 1,000,000,000", OpenRequest("Pebbles", 26, 50, {{kBagTonic, 1, 1000000001}}), 1},
        {"no title", OpenRequest("", 26, 50, {{kBagTonic, 1, 10}}), 1},
        {"nothing listed", OpenRequest("Pebbles", 26, 50, {}), 1},
        {"a zeroed slot only", OpenRequest("Pebbles", 26, 50, {{0, 0, 0}}), 1},
        {"six wares for five slots", OpenRequest("Pebbles", 26, 50, {{kBagTonic, 1, 10}, {kBagTonic, 1, 10}, {kBagTonic, 1, 10},
                                                                    {kBagTonic, 1, 10}, {kBagTonic, 1, 10}, {kBagBlade, 1, 10}}), 1},
    };
    // The cases run in turn against the same map and bag. Each must be refused, since one accepted
    // by mistake could change the answers to those after it.
    for (const Case& c : cases) EXPECT_EQ(OtherOpens(c.request), c.result) << c.name;
    Bytes cut = OpenRequest("Pebbles", 26, 50, {{kBagTonic, 1, 10}});
    cut.insert(cut.end(), {1, 2, 3});  // part of a ware
    // The length is made to agree with the longer packet, 96 + 3 = 99, which fits the field's low
    // byte. What is wrong is then only that 11 bytes of wares are no multiple of 8.
    cut[2] = static_cast<uint8_t>(cut.size());
    EXPECT_EQ(OtherOpens(cut), 1);

    other.Send(IdAndWord(0x0130, shopId));
    ASSERT_TRUE(other.Take(p, 0x0800, Frames()));
    EXPECT_EQ(Word(p, 4), shopId);
    // A second id for the listing, apart from the shop's own. A purchase has to name both.
    const uint32_t listedShop = Word(p, 8);
    tal::ByteReader ware(p.data() + 12, p.size() - 12);
    EXPECT_EQ(ware.I32(), kUnitPrice);
    EXPECT_EQ(ware.I16(), 5);
    const int16_t position = ware.I16();  // the shop's own position of the tonics
    auto buy = [&](uint16_t count) {
        tal::ByteWriter w;
        w.U16(0x0801), w.U16(16), w.U32(shopId), w.U32(listedShop);
        w.U16(count), w.I16(position);
        return w.Bytes();
    };
    // The refused purchase must leave the stock alone: the 3 and 2 bought next add up to exactly
    // the 5 on sale, and only then does the sign go.
    other.Send(buy(6));
    ASSERT_TRUE(other.Take(p, 0x0135, Frames())) << "six of five are refused";
    other.Send(buy(3));
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.money == kStartMoney + 3 * kUnitPrice; }))
        << "the owner is paid";
    ASSERT_NE(OwnWindow(45), nullptr);
    other.Send(buy(2));
    ASSERT_TRUE(other.Take(p, 0x0132, Frames())) << "sold out: the sign goes";
    EXPECT_EQ(Word(p, 2), shopId);
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.money == kStartMoney + 5 * kUnitPrice; }));
    ASSERT_TRUE(RunUntil(*game, [&] { return OwnWindow(45) == nullptr; })) << "the owner's window of it goes";
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(shopId) == nullptr; })) << "and the shop";
    ExpectNothingFrom(shopId, Frames());
    tal::test::ExpectTableRowsSent(f.server, "a purchase from a stall or a placed shop refused");
}

// The tonics are counted all the way: 12 less 5 on sale leaves 7, the other buys 2, and closing
// returns the last 3 for a total of 10.
TEST_F(PlacedShopSession, TheOwnerWatchesTheShopSellAndClosesItWithTheRestComingHome) {
    CGameState& state = GetGameState();
    const uint32_t shopId = OpenTonicShop(5);
    ASSERT_NE(shopId, 0u);

    ASSERT_TRUE(RunUntil(*game, [&] { return OwnWindow(45) != nullptr; })) << "the owner's window opens with the shop";
    UIMerchantItemMyShopWnd* own = OwnWindow(45);
    EXPECT_EQ(own->serverClosed, 1) << "it carries the close-shop button";
    EXPECT_EQ(own->shopId, shopId) << "and the id the close names";
    ASSERT_EQ(own->items.size(), 1u);
    EXPECT_EQ(own->items.front().count, 5);
    EXPECT_EQ(own->items.front().price, kUnitPrice);

    ASSERT_NO_FATAL_FAILURE(OtherBuys(shopId, 2));
    ASSERT_NO_FATAL_FAILURE(ExpectOneLineFromOther(257, 2, kUnitPrice));
    EXPECT_EQ(state.GetMyVendingCount(), 1);
    ASSERT_TRUE(RunUntil(*game, [&] { return OwnWindow(45) && OwnWindow(45)->items.size() == 1 &&
                                             OwnWindow(45)->items.front().count == 3; }))
        << "the owner's window shows what is left";

    // Closes the shop does not take: another's, and an id no shop has.
    other.Send(IdAndWord(0x0A80, shopId));
    OwnerCloses(shopId + 7);
    // The view follows the other character's close on the same connection, so a listing in reply
    // shows that this close was not obeyed.
    other.Send(IdAndWord(0x0130, shopId));
    Bytes p;
    ASSERT_TRUE(other.Take(p, 0x0800, Frames())) << "the shop still stands";

    OwnerCloses(shopId);
    ASSERT_TRUE(other.Take(p, 0x0132, Frames())) << "the sign goes for everyone";
    EXPECT_EQ(Word(p, 2), shopId);
    ASSERT_TRUE(RunUntil(*game, [&] { return HeldCount(kTonic) == 10; })) << "the three unsold tonics come home";
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(shopId) == nullptr; })) << "and the shop";
    // The shop has already ended, so this close must do nothing. The bag is counted after
    // ExpectNothingFrom, which gives a wrong second return time to show up.
    OwnerCloses(shopId);
    ASSERT_NO_FATAL_FAILURE(ExpectNothingFrom(shopId, Frames()));
    EXPECT_EQ(HeldCount(kTonic), 10) << "a second close gives nothing back";
}

// The store wants 4 tonics at 30, so it can spend 120 at most. Buying 3 costs 90 and leaves one
// wanted with 30 to pay for it.
TEST_F(PlacedShopSession, ABuyingStoreTakesWhatItWantsFromAnother) {
    CGameState& state = GetGameState();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    Say("!buyshop");
    ASSERT_TRUE(RunUntil(*game, [&] { return SetupWindow(UIMerchantShopMakeWnd::kBuyingWindowId) != nullptr; }));
    EXPECT_TRUE(SetupWindow(UIMerchantShopMakeWnd::kBuyingWindowId)->placeRequired);

    ItemInfo tonic;
    state.GetInventoryItemByIndex(tonic, kBagTonic);
    state.ClearShopMakeList();
    // The second argument is true here and false for the selling shop. The count and price are
    // then set on entry 0, the only one after the clear.
    ASSERT_TRUE(state.AddShopMakeItem(tonic, true, 0));
    state.SetShopMakeCountAt(0, 4);
    state.SetShopMakePriceAt(0, 30);
    // Refused first: no title, then a florin limit beyond the owner's florin.
    Ask(298, reinterpret_cast<intptr_t>(""), 200, kShopX, kShopY);
    Bytes p;
    Ask(298, reinterpret_cast<intptr_t>("Tonics Wanted"), kStartMoney + 1, kShopX, kShopY);
    // This request carries the limit second and the cell third and fourth, unlike the selling
    // shop's, where the cell comes straight after the title.
    Ask(298, reinterpret_cast<intptr_t>("Tonics Wanted"), 200, kShopX, kShopY);
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(UIMerchantShopMakeWnd::kBuyingWindowId) == nullptr; }))
        << "a title and a florin limit the owner holds open the store";
    ASSERT_TRUE(other.Take(p, 0x0131, Frames()));
    const uint32_t storeId = Word(p, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + 6)), "Tonics Wanted");

    other.Send(IdAndWord(0x0130, storeId));
    ASSERT_TRUE(other.Take(p, 0x0A91, Frames()));
    // Starts behind the id and the length. Reads whose value is dropped still move the reader on,
    // so none of them can be left out.
    tal::ByteReader list(p.data() + 4, p.size() - 4);
    EXPECT_EQ(list.U32(), storeId);
    const uint32_t listedStore = list.U32();
    list.U8(), list.U32();
    EXPECT_EQ(list.U32(), 120u) << "the florin limit is cut to what the wants can cost";
    list.U32();
    EXPECT_EQ(list.I32(), 30);
    EXPECT_EQ(list.U16(), 4);
    list.U8();
    EXPECT_EQ(list.U32(), static_cast<uint32_t>(kTonic));

    // The length is 2 + 2 + 4 + 4 for the header and 2 + 4 + 2 for the one item sold, 20 in all.
    auto sell = [&](int16_t index, uint32_t itemId, uint16_t count) {
        tal::ByteWriter w;
        w.U16(0x0819), w.U16(20), w.U32(storeId), w.U32(listedStore);
        w.I16(index), w.U32(itemId), w.U16(count);
        return w.Bytes();
    };
    // Refused in turn are one tonic more than the 4 wanted, an item id that the store does not
    // list, and the blade's position passed off under the tonics' id.
    for (const Bytes& refused : {sell(kBagTonic, kTonic, 5), sell(kBagBlade, 1201, 1), sell(kBagBlade, kTonic, 1)}) {
        other.Send(refused);
        ASSERT_TRUE(other.Take(p, 0x0A91, Frames())) << "a refused sale shows the store again";
    }
    other.Send(sell(kBagTonic, kTonic, 3));
    ASSERT_TRUE(RunUntil(*game, [&] { return HeldCount(kTonic) == 15 && state.m_identity.money == kStartMoney - 90; }))
        << "the owner has the tonics and paid for them";
    other.Send(IdAndWord(0x0130, storeId));
    ASSERT_TRUE(other.Take(p, 0x0A91, Frames()));
    // Offset 17 is the limit read from the first listing above: 4 + 4 + 4 + 1 + 4 bytes come
    // before it. Of the 120, 90 are spent.
    EXPECT_EQ(Word(p, 17), 30u) << "florin left";

    // The owner's side: the store's window, the log line, the close.
    ASSERT_NO_FATAL_FAILURE(ExpectOneLineFromOther(258, 3, 30));
    ASSERT_TRUE(RunUntil(*game, [&] { return OwnWindow(176) && OwnWindow(176)->florinLimit == 30; }))
        << "the owner's window shows the florin left";
    UIMerchantItemMyShopWnd* own = OwnWindow(176);
    EXPECT_EQ(own->serverClosed, 1);
    ASSERT_EQ(own->items.size(), 1u);
    EXPECT_EQ(own->items.front().count, 1) << "one more tonic wanted";
    // The close uses the id that the window holds; the sign removed next has to carry the id that
    // the other character saw, so the two must agree.
    OwnerCloses(own->shopId);
    ASSERT_TRUE(other.Take(p, 0x0132, Frames()));
    EXPECT_EQ(Word(p, 2), storeId);
    EXPECT_EQ(HeldCount(kTonic), 15);
    EXPECT_EQ(state.m_identity.money, kStartMoney - 90) << "closing a store moves no florin";
}

TEST_F(PlacedShopSession, TheOwnersMapChangeEndsTheShopAndBringsTheRestHome) {
    CGameState& state = GetGameState();
    const uint32_t shopId = OpenTonicShop(5);
    ASSERT_NE(shopId, 0u);
    ASSERT_NO_FATAL_FAILURE(OtherBuys(shopId, 2));
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.money == kStartMoney + 2 * kUnitPrice; }));
    ASSERT_TRUE(RunUntil(*game, [&] { return OwnWindow(45) && OwnWindow(45)->items.front().count == 3; }));
    // Moved to a chosen place so that the log window's position, checked after the map change, can
    // only have come from this window.
    OwnWindow(45)->Move(60, 240);

    game->world->GetPlayer()->SendMsg(nullptr, 91, tal::practice::PracticeServer::kPortalX,
                                      tal::practice::PracticeServer::kPortalY);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; })) << "the portal changes the map";
    EXPECT_EQ(OwnWindow(45), nullptr) << "the owner's window of the ended shop goes before the change";
    ASSERT_NE(Log(257), nullptr) << "and the log of its sale shows in its place";
    EXPECT_EQ(std::pair(Log(257)->x, Log(257)->y), std::pair(60, 240));
    EXPECT_EQ(Log(257)->records.size(), 1u);
    Bytes p;
    // No frames are passed, because the owner's mode has stopped running and is not to be stepped
    // any further.
    ASSERT_TRUE(other.Take(p, 0x0132)) << "the sign goes for those left behind";
    EXPECT_EQ(Word(p, 2), shopId);
    ASSERT_TRUE(other.Take(p, 0x0080));
    EXPECT_EQ(Word(p, 2), shopId) << "and the shop";

    EndMode();
    // The next mode takes over the same connection and enters the second map directly, standing in
    // for the switch that the program makes between modes.
    auto next = std::make_unique<CGameMode>(f.connection);
    next->Init(tal::tools::kSampleSecondMap);
    ASSERT_TRUE(next->IsMapEntered());
    UseMode(std::move(next));
    // The 7 left in the bag plus the 3 unsold. The count is repeated after ExpectNothingFrom
    // below, so goods returned twice would show as 13.
    ASSERT_TRUE(RunUntil(*game, [&] { return HeldCount(kTonic) == 10; }))
        << "the three unsold tonics are in the bag on the next map, once";
    EXPECT_EQ(state.m_identity.money, kStartMoney + 2 * kUnitPrice);
    ASSERT_NO_FATAL_FAILURE(ExpectNothingFrom(shopId, Frames()));
    EXPECT_EQ(HeldCount(kTonic), 10);
}

TEST_F(PlacedShopSession, TheOwnersDisconnectEndsTheShop) {
    const uint32_t shopId = OpenTonicShop(5);
    ASSERT_NE(shopId, 0u);
    // The goods must have left the bag before the connection drops; otherwise the 12 found at the
    // next login would prove nothing.
    ASSERT_TRUE(RunUntil(*game, [&] { return HeldCount(kTonic) == 7; }));

    f.connection.Disconnect();
    Bytes p;
    ASSERT_TRUE(other.Take(p, 0x0132)) << "the sign goes";
    EXPECT_EQ(Word(p, 2), shopId);
    // An empty callback, since the owner's connection is closed and only the bot and the server
    // still take part.
    ASSERT_NO_FATAL_FAILURE(ExpectNothingFrom(shopId, {}));

    // The server keeps no bag for a character off line: the next login's is
    // the practice bag, with the shop's goods neither lost from it nor added twice.
    EndMode();
    UseMode(EnterMap());
    ASSERT_TRUE(game && game->IsMapEntered());
    // A count of 7 would mean that the shop's goods were lost, 17 that they were added to a full
    // bag.
    ASSERT_TRUE(RunUntil(*game, [&] { return HeldCount(kTonic) == 12; }));
    EXPECT_EQ(GetGameState().m_identity.money, kStartMoney);
    tal::test::ExpectTableRowsSent(f.server, "a stall or a placed shop opens: its sign");
}

TEST_F(PlacedShopSession, SalesAfterThePlainCloseOfTheOwnersWindowReachTheLog) {
    const uint32_t shopId = OpenTonicShop(5);
    ASSERT_NE(shopId, 0u);
    ASSERT_TRUE(RunUntil(*game, [&] { return OwnWindow(45) != nullptr; }));
    // Presses the window's own close control, which sends no request to end the shop, unlike
    // OwnerCloses.
    OwnWindow(45)->SendMsg(nullptr, tal::vending::kMsgControl, tal::vending::kCloseControl);
    ASSERT_TRUE(RunUntil(*game, [&] { return OwnWindow(45) == nullptr; })) << "only the window closes";

    ASSERT_NO_FATAL_FAILURE(OtherBuys(shopId, 2));
    ASSERT_NO_FATAL_FAILURE(ExpectOneLineFromOther(257, 2, kUnitPrice));

    // Clicking the sign brings the window back with what is left; the log keeps its line.
    Ask(84, static_cast<intptr_t>(shopId), 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return OwnWindow(45) && OwnWindow(45)->items.size() == 1; }));
    EXPECT_EQ(OwnWindow(45)->items.front().count, 3);
    EXPECT_EQ(OwnWindow(45)->serverClosed, 1);
    // Still one record: reopening the window neither empties the log nor enters the sale again.
    EXPECT_EQ(Log(257)->records.size(), 1u);
}

}  // namespace placed_shop_session_test
