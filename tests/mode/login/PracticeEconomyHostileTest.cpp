// The practice server's economy against players who try to get something for
// nothing: trades on goods moved away, mail that fills or outlives a box,
// a bag refilled at each login, a keeper's stock bought twice over, a stall
// re-priced under its buyer, the trading partner's goods taken for all. Each
// player speaks the protocol through its own connection on 127.0.0.1.
#include "LoginTestSupport.h"
#include "PracticeBot.h"
#include "PracticeTradeBot.h"
#include "SampleAttendanceAssets.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "support/ManualClock.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using tal::test::PracticeBot;
using tal::test::PracticeFixture;
namespace n = tal::net;

namespace {

constexpr uint16_t kMoneyValue = 0x0ACB;
constexpr uint16_t kTradeCancelled = 0x00EE, kTradeResult = 0x00F0, kTradeLocked = 0x00EC, kTradeAnswered = 0x00E7;
constexpr uint16_t kBankDepositReply = 0x09A8;
constexpr uint16_t kMailSent = 0x09ED, kMailList = 0x0AC2, kMailWriteOpened = 0x0A12, kMoneyTaken = 0x09F2;
constexpr uint16_t kParaList = 0x0AA9, kParaResult = 0x0AAB;
constexpr uint16_t kAttendanceResult = 0x0AF0;
constexpr uint16_t kStallOpen = 0x01B2, kStallLook = 0x0130, kStallList = 0x0800, kStallBuy = 0x0801,
                   kStallRefused = 0x0135;
constexpr uint32_t kTonic = 11701;
constexpr uint32_t kParaKeeper = 30006;

std::vector<uint8_t> Packet(uint16_t id, const std::function<void(tal::ByteWriter&)>& body = {}) {
    tal::ByteWriter w;
    w.U16(id);
    if (body) body(w);
    return w.Bytes();
}

// The purse the next money value of the florin kind tells; -1 when none comes.
int64_t Purse(PracticeBot& bot) {
    constexpr uint16_t kFlorinKind = 20;
    std::vector<uint8_t> p;
    while (bot.Take(p, kMoneyValue)) {
        tal::ByteReader r(p.data(), p.size());
        r.Skip(2);
        if (r.U16() == kFlorinKind) return static_cast<int64_t>(r.U64());
    }
    return -1;
}

// A player on the map with a character of its own, the answers of its entry read.
struct Player {
    Player(PracticeFixture& f, const std::string& account, const std::string& name) : bot(f.server), name(name) {
        if (account != "wayfarer") f.server.Store().AddAccount(account, "lantern7", 1);
        this->account = account;
    }
    bool Enter() {
        if (!bot.EnterMap(account, "lantern7", name)) return false;
        purse = Purse(bot);
        return purse >= 0;
    }
    // Leaves by the quit request and waits for the server to see it.
    bool Quit(tal::practice::PracticeServer& server) {
        const size_t before = server.PlayersOnMap();
        bot.Send(n::BuildQuitRequest());
        if (!bot.WaitClosed()) return false;
        for (int i = 0; i < 1000 && server.PlayersOnMap() >= before; ++i) server.Step(1);
        return server.PlayersOnMap() < before;
    }
    uint32_t CharId() const { return bot.chosen.charId; }

    PracticeBot bot;
    std::string account, name;
    int64_t purse = -1;
};

std::vector<uint8_t> Deposit(uint32_t account, uint32_t amount) {
    return Packet(0x09A7, [&](tal::ByteWriter& w) {
        w.U32(account);
        w.U32(amount);
    });
}

// The result of a bank answer.
int BankResult(PracticeBot& bot) {
    std::vector<uint8_t> p;
    if (!bot.Take(p, kBankDepositReply)) return -1;
    return p[2] | (p[3] << 8);
}

const tal::net::ListItem* Held(const std::vector<tal::net::ListItem>& items, uint32_t itemId) {
    for (const tal::net::ListItem& item : items)
        if (item.itemId == itemId) return &item;
    return nullptr;
}

// A trade that one side undermines between its lock and the commit: the
// other side keeps its goods, and the one who undermined it gains nothing.
TEST(PracticeEconomyHostile, ATradeOnGoodsMovedAwayIsCancelledForBoth) {
    PracticeFixture f;
    Player swindler(f, "wayfarer", "Ressa Vale"), partner(f, "brackenwold", "Odo Fennick");
    ASSERT_TRUE(swindler.Enter());
    ASSERT_TRUE(partner.Enter());
    std::vector<uint8_t> p;
    PracticeBot& a = swindler.bot;
    PracticeBot& b = partner.bot;
    a.Send(Packet(0x00E4, [&](tal::ByteWriter& w) { w.U32(b.accept.accountId); }));
    b.Send(Packet(0x00E6, [](tal::ByteWriter& w) { w.U8(3); }));
    ASSERT_TRUE(a.Take(p, kTradeAnswered));
    const struct {
        const char* what;
        uint16_t index;
        uint32_t count;
    } offers[] = {{"florin", 0, 5000}, {"the blade", 3, 1}};
    for (const auto& o : offers) {
        SCOPED_TRACE(o.what);
        a.Send(Packet(0x00E8, [&](tal::ByteWriter& w) {
            w.U16(o.index);
            w.U32(o.count);
        }));
    }
    b.Send(Packet(0x00E8, [](tal::ByteWriter& w) {
        w.U16(2);
        w.U32(12);
    }));
    a.Send(Packet(0x00EB));
    b.Send(Packet(0x00EB));
    ASSERT_TRUE(a.Take(p, kTradeLocked));
    ASSERT_TRUE(b.Take(p, kTradeLocked));
    // The florin to the bank, the blade to the cart.
    a.Send(Deposit(a.accept.accountId, 5000));
    ASSERT_EQ(BankResult(a), 0);
    a.Send(Packet(0x0126, [](tal::ByteWriter& w) {
        w.U16(3);
        w.U32(1);
    }));
    a.Send(Packet(0x00EF));
    b.Send(Packet(0x00EF));
    EXPECT_TRUE(b.TakeAny(p, {kTradeCancelled, kTradeResult}));
    EXPECT_EQ(p[0] | (p[1] << 8), kTradeCancelled);
    EXPECT_TRUE(a.TakeAny(p, {kTradeCancelled, kTradeResult}));
    EXPECT_EQ(p[0] | (p[1] << 8), kTradeCancelled);

    ASSERT_TRUE(partner.Quit(f.server));
    const tal::practice::StoredHoldings* kept = f.server.Store().HoldingsOf(partner.CharId());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->money, 5000);
    ASSERT_NE(Held(kept->bag, kTonic), nullptr);
    EXPECT_EQ(Held(kept->bag, kTonic)->count, 12);
    EXPECT_EQ(std::count_if(kept->bag.begin(), kept->bag.end(), [](const auto& i) { return i.itemId == 1201; }), 1)
        << "its own blade, not the swindler's";
    ASSERT_TRUE(swindler.Quit(f.server));
    kept = f.server.Store().HoldingsOf(swindler.CharId());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->money, 0);
    ASSERT_NE(Held(kept->bag, kTonic), nullptr);
    EXPECT_EQ(Held(kept->bag, kTonic)->count, 12) << "no tonics gained";
}

// Stops the server (with whoever is on the map) and starts it again on its store.
bool RestartOnTheSameStore(PracticeFixture& f) {
    f.server.Stop();
    std::string error;
    tal::practice::ServerOptions options;
    options.storePath = f.storePath;
    options.digestRounds = tal::test::kTestDigestRounds;
    if (!f.server.Start(options, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    f.server.SetEntryStatus(0, 0);
    return true;
}

// A second login finds the bag, purse and attendance as the first left
// them, and the bank as well after a restart: no florin is made by logging
// in again.
TEST(PracticeEconomyHostile, ALoginFindsTheHoldingsAsTheLastLeftThem) {
    PracticeFixture f;
    uint32_t account = 0;
    int64_t balance = 0;
    for (int login = 0; login < 3; ++login) {
        SCOPED_TRACE(testing::Message() << "login " << login);
        Player player(f, "wayfarer", "Ressa Vale");
        ASSERT_TRUE(player.Enter());
        account = player.bot.accept.accountId;
        EXPECT_EQ(player.purse, login == 0 ? 5000 : 0);
        player.bot.Send(Deposit(account, 5000));
        EXPECT_EQ(BankResult(player.bot), login == 0 ? 0 : 2) << "the purse is empty from the first deposit on";
        player.bot.Send(Packet(0x0AEF));
        std::vector<uint8_t> p;
        ASSERT_TRUE(player.bot.Take(p, kAttendanceResult));
        tal::ByteReader r(p.data(), p.size());
        r.Skip(2);
        EXPECT_EQ(r.I32(), login == 0 ? 0 : 1) << "one check-in a day, whatever the logins";
        EXPECT_EQ(r.I32(), 1);
        ASSERT_TRUE(player.Quit(f.server));
    }
    balance = *f.server.Store().BankOf(account);
    EXPECT_EQ(balance, tal::practice::PracticeBank::kOpeningBalance + 5000);

    // A restart on the same store keeps the bank with the purse.
    ASSERT_TRUE(RestartOnTheSameStore(f));
    Player back(f, "wayfarer", "Ressa Vale");
    ASSERT_TRUE(back.Enter());
    EXPECT_EQ(back.purse, 0);
    back.bot.Send(Packet(0x09A9, [&](tal::ByteWriter& w) {
        w.U32(account);
        w.U32(static_cast<uint32_t>(balance));
    }));
    std::vector<uint8_t> p;
    ASSERT_TRUE(back.bot.Take(p, 0x09AA));
    EXPECT_EQ(p[2] | (p[3] << 8), 0) << "the whole balance kept through the restart";
}

// Whether the calendar's notice (0x0AE2 kind 7) comes among what the player
// gets up to the answer of a keep-alive sent now.
bool CalendarOpensAtEntry(PracticeBot& bot) {
    std::vector<std::vector<uint8_t>> got;
    std::vector<uint8_t> tick;
    bot.Send(n::BuildBare(n::kGameKeepAlive));
    EXPECT_TRUE(bot.TakeAny(tick, {n::kServerTick}, {}, 1 << 30, &got));
    return std::any_of(got.begin(), got.end(), [](const std::vector<uint8_t>& p) {
        return p.size() >= 3 && (p[0] | (p[1] << 8)) == 0x0AE2 && p[2] == 7;
    });
}

// A check-in stands at once: a server stopped while the player is still on
// the map (as ./run.sh stops it when the client closes) opens the calendar
// on the next entry only while today is unchecked, and the reward is kept.
TEST(PracticeEconomyHostile, ACheckInStandsThroughAStopWhileOnTheMap) {
    PracticeFixture f;
    {
        Player player(f, "wayfarer", "Ressa Vale");
        ASSERT_TRUE(player.Enter());
        EXPECT_TRUE(CalendarOpensAtEntry(player.bot)) << "today is still open";
        player.bot.Send(Packet(0x0AEF));
        std::vector<uint8_t> p;
        ASSERT_TRUE(player.bot.Take(p, kAttendanceResult));
        ASSERT_EQ(p[2], 0) << "checked in";
        ASSERT_NE(f.server.OnMapClient(player.bot.accept.accountId), nullptr) << "still on the map";
        ASSERT_TRUE(RestartOnTheSameStore(f));
    }
    Player back(f, "wayfarer", "Ressa Vale");
    ASSERT_TRUE(back.Enter());
    EXPECT_FALSE(CalendarOpensAtEntry(back.bot)) << "today was checked";
    const tal::practice::StoredHoldings* kept = f.server.Store().HoldingsOf(back.CharId());
    ASSERT_NE(kept, nullptr);
    const auto reward = static_cast<uint32_t>(tal::tools::SampleAttendanceReward(1).first);
    EXPECT_TRUE(std::any_of(kept->bag.begin(), kept->bag.end(), [&](const auto& item) { return item.itemId == reward; }))
        << "day 1's reward kept";
}

// The mail list a player's box shows: each mail's title.
std::vector<std::string> MailTitles(PracticeBot& bot) {
    bot.Send(Packet(0x0AC0, [](tal::ByteWriter& w) { w.Zeros(24); }));
    std::vector<uint8_t> p;
    if (!bot.Take(p, kMailList)) return {"(no list)"};
    std::vector<std::string> titles;
    tal::ByteReader r(p.data(), p.size());
    r.Skip(5);
    while (r.Remaining() > 0) {
        r.Skip(1 + 8 + 1 + 1 + 24 + 4);
        const uint16_t size = r.U16();
        std::string title = r.FixedString(size);
        if (!r.Ok()) break;
        titles.push_back(title);
    }
    return titles;
}

// Writes a mail with florin to the character; the send's result (-1: none came).
int SendMail(PracticeBot& bot, const std::string& to, uint32_t toCharId, int64_t money, const std::string& title) {
    bot.Send(Packet(0x0A08, [&](tal::ByteWriter& w) { w.FixedString(to, 24); }));
    std::vector<uint8_t> p;
    if (!bot.Take(p, kMailWriteOpened)) return -1;
    const std::string body = "for you";
    bot.Send(Packet(0x0A6E, [&](tal::ByteWriter& w) {
        w.U16(static_cast<uint16_t>(68 + title.size() + body.size()));
        w.FixedString(to, 24);
        w.FixedString("", 24);
        w.I64(money);
        w.U16(static_cast<uint16_t>(title.size()));
        w.U16(static_cast<uint16_t>(body.size()));
        w.U32(toCharId);
        w.Raw(title);
        w.Raw(body);
    }));
    if (!bot.Take(p, kMailSent)) return -1;
    return p[2];
}

// A full box refuses new mail instead of dropping what it holds, and one
// player sends only a few mails a minute.
TEST(PracticeEconomyHostile, AFullMailboxRefusesNewMail) {
    PracticeFixture f;
    tal::test::ManualMillisecondClock clock(8000000);
    Player sender(f, "wayfarer", "Ressa Vale"), owner(f, "brackenwold", "Odo Fennick");
    ASSERT_TRUE(owner.Enter());
    ASSERT_TRUE(sender.Enter());
    ASSERT_EQ(MailTitles(owner.bot).size(), 1u);  // the welcome
    constexpr size_t kBox = tal::practice::PracticeMail::kMaxMailsPerBox;
    constexpr size_t kPerMinute = tal::practice::PracticeMail::kMaxSentPerMinute;
    // A minute on; the players heard meanwhile, so no connection is silent too long.
    auto minute = [&](std::initializer_list<Player*> players) {
        clock.Advance(60000);
        for (Player* p : players) p->bot.Send(n::BuildBare(n::kGameKeepAlive));
    };
    for (size_t sent = 0; sent < kBox - 1; ++sent) {
        if (sent % kPerMinute == 0) minute({&sender, &owner});
        ASSERT_EQ(SendMail(sender.bot, owner.name, owner.CharId(), 0, "note " + std::to_string(sent)), 0) << sent;
    }
    EXPECT_EQ(SendMail(sender.bot, owner.name, owner.CharId(), 0, "one too many"), 4) << "the box is full";
    const std::vector<std::string> titles = MailTitles(owner.bot);
    ASSERT_EQ(titles.size(), kBox);
    EXPECT_EQ(titles.front(), "Welcome to the post");
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "one too many"), 0);
    // The welcome's florin is still there to take.
    owner.bot.Send(Packet(0x09F1, [](tal::ByteWriter& w) {
        w.U64(tal::practice::PracticeMail::kFirstMailId);
        w.U8(0);
    }));
    std::vector<uint8_t> p;
    ASSERT_TRUE(owner.bot.Take(p, kMoneyTaken));
    EXPECT_EQ(p[11], 0);

    Player other(f, "dunmorrow", "Pell Marrow");
    ASSERT_TRUE(other.Enter());
    minute({&sender, &owner, &other});
    for (size_t sent = 0; sent < kPerMinute; ++sent)
        ASSERT_EQ(SendMail(sender.bot, other.name, other.CharId(), 0, "hello"), 0) << sent;
    EXPECT_EQ(SendMail(sender.bot, other.name, other.CharId(), 0, "hello"), 1) << "a minute's limit";
    minute({&sender, &owner, &other});
    EXPECT_EQ(SendMail(sender.bot, other.name, other.CharId(), 0, "hello"), 0);
}

// Mail belongs to the character: a new character of a deleted one's name
// starts with its own box, and what was sent to the deleted one goes home.
TEST(PracticeEconomyHostile, AMailboxGoesWithItsCharacter) {
    PracticeFixture f;
    Player sender(f, "wayfarer", "Ressa Vale"), first(f, "brackenwold", "Carol Three");
    ASSERT_TRUE(first.Enter());
    ASSERT_TRUE(sender.Enter());
    ASSERT_EQ(SendMail(sender.bot, first.name, first.CharId(), 2000, "florin for Carol"), 0);
    ASSERT_TRUE(first.Quit(f.server));

    PracticeBot deleter(f.server);
    ASSERT_TRUE(deleter.CharStage("brackenwold", "lantern7"));
    deleter.Send(n::BuildCharDelete(first.CharId(), "gone@fen"));
    std::vector<uint8_t> p;
    ASSERT_TRUE(deleter.Take(p, n::kCharDeleted));
    deleter.Close();

    f.server.Store().AddAccount("dunmorrow", "lantern7", 1);
    PracticeBot heir(f.server);
    ASSERT_TRUE(heir.EnterMap("dunmorrow", "lantern7", "Carol Three"));
    const std::vector<std::string> heirs = MailTitles(heir);
    EXPECT_EQ(std::count(heirs.begin(), heirs.end(), "florin for Carol"), 0);
    EXPECT_EQ(heirs, std::vector<std::string>{"Welcome to the post"});

    const std::vector<std::string> home = MailTitles(sender.bot);
    EXPECT_EQ(std::count(home.begin(), home.end(), "Returned: florin for Carol"), 1);
}

// The stock the keeper lists for the tonic.
std::optional<uint32_t> TonicStock(PracticeBot& bot) {
    bot.Send(Packet(0x0090, [](tal::ByteWriter& w) {
        w.U32(kParaKeeper);
        w.U8(1);
    }));
    std::vector<uint8_t> p;
    if (!bot.Take(p, kParaList)) return std::nullopt;
    tal::ByteReader r(p.data(), p.size());
    r.Skip(4);
    while (r.Remaining() >= 34) {
        const uint32_t item = r.U32();
        r.Skip(1 + 4);
        const uint32_t stock = r.U32();
        r.Skip(2 + 1 + 16 + 2);
        if (item == kTonic) return stock;
    }
    return std::nullopt;
}

// A stall opened at one price and opened again at another lists its wares
// anew: a purchase naming the list the buyer saw is refused, and the buyer
// pays only the price of a list it was shown.
TEST(PracticeEconomyHostile, AStallRePricedAfterTheBuyerLookedSellsNothingAtTheNewPrice) {
    PracticeFixture f;
    Player seller(f, "wayfarer", "Ressa Vale"), buyer(f, "brackenwold", "Odo Fennick");
    ASSERT_TRUE(seller.Enter());
    ASSERT_TRUE(buyer.Enter());
    constexpr int16_t kCartTonics = 2;  // the cart's own stack of tonics
    auto open = [&](int32_t price) {
        seller.bot.Send(Packet(kStallOpen, [&](tal::ByteWriter& w) {
            w.U16(85 + 8);
            w.FixedString("Tonics by the gate", 80);
            w.U8(1);
            w.I16(kCartTonics), w.U16(5), w.I32(price);
        }));
    };
    // The list the buyer is shown now: its shop id and its one price.
    auto look = [&]() -> std::pair<uint32_t, int32_t> {
        buyer.bot.Send(Packet(kStallLook, [&](tal::ByteWriter& w) { w.U32(seller.bot.accept.accountId); }));
        std::vector<uint8_t> p;
        if (!buyer.bot.Take(p, kStallList) || p.size() < 16) return {0, 0};
        tal::ByteReader r(p.data() + 8, 8);
        const uint32_t shop = r.U32();
        return {shop, r.I32()};
    };
    auto buy = [&](uint32_t shop) {
        buyer.bot.Send(Packet(kStallBuy, [&](tal::ByteWriter& w) {
            w.U16(16), w.U32(seller.bot.accept.accountId), w.U32(shop);
            w.U16(1), w.I16(kCartTonics);
        }));
    };
    open(10);
    const auto [seen, price] = look();
    ASSERT_EQ(price, 10);
    open(4999);
    buy(seen);
    std::vector<uint8_t> p;
    ASSERT_TRUE(buyer.bot.TakeAny(p, {kStallRefused, kMoneyValue}));
    EXPECT_EQ(p[0] | (p[1] << 8), kStallRefused) << "refused, nothing charged";

    const auto [now, newPrice] = look();
    EXPECT_NE(now, seen);
    EXPECT_EQ(newPrice, 4999);
    buy(now);
    EXPECT_EQ(Purse(buyer.bot), buyer.purse - 4999) << "the price of the list it bought from";
}

// The trading partner gives each account from goods of its own: one player
// who takes all her tonics leaves the next player's share whole.
TEST(PracticeEconomyHostile, TheTradersGoodsAreEachAccountsOwn) {
    PracticeFixture f;
    Player greedy(f, "wayfarer", "Ressa Vale"), next(f, "brackenwold", "Odo Fennick");
    ASSERT_TRUE(greedy.Enter());
    ASSERT_TRUE(next.Enter());
    auto trade = [&](PracticeBot& bot) {  // true when it went through
        std::vector<uint8_t> p;
        bot.Send(Packet(0x00E4, [](tal::ByteWriter& w) { w.U32(tal::practice::PracticeTradeBot::kGid); }));
        if (!bot.Take(p, kTradeAnswered)) return false;
        bot.Send(Packet(0x00EB));
        bot.Send(Packet(0x00EF));
        return bot.TakeAny(p, {kTradeCancelled, kTradeResult}) && (p[0] | (p[1] << 8)) == kTradeResult;
    };
    auto tonics = [&](Player& player) {
        const tal::practice::StoredHoldings* kept = f.server.Store().HoldingsOf(player.CharId());
        const tal::net::ListItem* held = kept ? Held(kept->bag, kTonic) : nullptr;
        return held ? held->count : -1;
    };
    constexpr int kOffered = tal::practice::PracticeTradeBot::kOfferedCount;
    for (int i = 0; i < 12 / kOffered + 1; ++i) ASSERT_TRUE(trade(greedy.bot)) << i;
    ASSERT_TRUE(trade(next.bot));
    ASSERT_TRUE(greedy.Quit(f.server));
    ASSERT_TRUE(next.Quit(f.server));
    EXPECT_EQ(tonics(greedy), 12 + 12) << "all she had for it, no more";
    EXPECT_EQ(tonics(next), 12 + kOffered) << "its own share";
}

// One purchase naming a good twice takes from one stock: the two together
// must fit it.
TEST(PracticeEconomyHostile, TheKeepersStockIsNotSoldTwiceInOnePurchase) {
    PracticeFixture f;
    Player buyer(f, "wayfarer", "Ressa Vale");
    ASSERT_TRUE(buyer.Enter());
    const std::optional<uint32_t> stock = TonicStock(buyer.bot);
    ASSERT_TRUE(stock && *stock >= 2);
    auto buy = [&](std::vector<uint32_t> amounts) {
        buyer.bot.Send(Packet(0x09D6, [&](tal::ByteWriter& w) {
            w.U16(static_cast<uint16_t>(4 + 8 * amounts.size()));
            for (uint32_t amount : amounts) {
                w.U32(kTonic);
                w.U32(amount);
            }
        }));
        std::vector<uint8_t> p;
        return buyer.bot.Take(p, kParaResult) ? p[4] : -1;
    };
    EXPECT_EQ(buy({*stock, *stock}), 0);
    EXPECT_EQ(TonicStock(buyer.bot), stock);
    EXPECT_EQ(buy({*stock / 2, *stock - *stock / 2}), 1);
    EXPECT_EQ(TonicStock(buyer.bot), 0u);
}

}  // namespace
