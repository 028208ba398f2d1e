// The practice server's trade between two players: request, answer, offers,
// locks, the trade once both committed, cancel and a player leaving, and
// requests of the wrong length or out of turn left unanswered.
#include "PracticeItems.h"
#include "PracticeTrade.h"
#include "PracticeTradeBot.h"

#include "foundation/ByteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace practice_trade_test {

using tal::practice::PracticeTrade;
using Bytes = std::vector<uint8_t>;
using Outs = std::vector<PracticeTrade::Out>;

// Requests name a player by these ids, low byte first: 2000002 is 0x001E8482, sent as 82 84 1E 00.
// The stranger's id starts with 89 instead.
constexpr uint32_t kAsker = 2000001, kAsked = 2000002, kStranger = 2000009;

// Puts the id in front, low byte first, so 0x00E4 becomes E4 00, and appends the remaining bytes
// as given.
Bytes Req(uint16_t id, std::initializer_list<uint8_t> rest = {}) {
    Bytes out{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    out.insert(out.end(), rest);
    return out;
}

// {to, packet id, first byte after the id (or -1)} of each answer.
std::vector<std::array<int64_t, 3>> Shape(const Outs& outs) {
    // The 64-bit elements hold any 32-bit player id as well as the -1 for a packet that ends after
    // its id. Each answer must have at least the two id bytes.
    std::vector<std::array<int64_t, 3>> shape;
    for (const auto& o : outs)
        shape.push_back({o.to, o.bytes[0] | o.bytes[1] << 8, o.bytes.size() > 2 ? o.bytes[2] : -1});
    return shape;
}

class PracticeTradeTest : public ::testing::Test {
protected:
    // An empty name stands for a player who is not on the map, and item id 0 for an index that
    // holds nothing. The function moneyOf stays unset here, and the trade then accepts an offer of
    // 1,000 without a limit.
    PracticeTradeTest() {
        players.nameOf = [](uint32_t id) -> std::string {
            return id == kAsker ? "Brannoc" : id == kAsked ? "Ysolde" : "";
        };
        players.itemIdOf = [](uint32_t, uint16_t index) { return index == 5 ? 501 : 0; };
    }
    Outs From(uint32_t who, const Bytes& packet) { return trade.Handle(who, packet, players); }
    // Brings both players into a trade: the asker's request, then the answer 3, which accepts. The
    // answers are dropped, so tests that need them send the steps themselves.
    void Open() {
        From(kAsker, Req(0x00E4, {0x82, 0x84, 0x1E, 0x00}));
        From(kAsked, Req(0x00E6, {3}));
    }
    PracticeTrade trade;
    PracticeTrade::Players players;
};

TEST_F(PracticeTradeTest, RequestAndAnswer) {
    const Outs asked = From(kAsker, Req(0x00E4, {0x82, 0x84, 0x1E, 0x00}));
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].to, kAsked);
    // Two id bytes and 24 for the name. The next line reads the name as a C string and so relies
    // on a zero byte after it.
    ASSERT_EQ(asked[0].bytes.size(), 26u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(asked[0].bytes.data()) + 2), "Brannoc");
    EXPECT_EQ(Shape(From(kAsked, Req(0x00E6, {3}))),
              (std::vector<std::array<int64_t, 3>>{{kAsker, 0x00E7, 3}, {kAsked, 0x00E7, 3}}));
    EXPECT_TRUE(trade.IsTrading(kAsker));

    PracticeTrade other;
    EXPECT_EQ(Shape(other.Handle(kAsker, Req(0x00E4, {0x89, 0x84, 0x1E, 0x00}), players)),
              (std::vector<std::array<int64_t, 3>>{{kAsker, 0x00E7, 1}}))
        << "nobody of that id on the map";
    // The failed request above must leave nothing behind, or the asker could not ask again here.
    // The answer 4 refuses, and only the asker is told.
    other.Handle(kAsker, Req(0x00E4, {0x82, 0x84, 0x1E, 0x00}), players);
    EXPECT_EQ(Shape(other.Handle(kAsked, Req(0x00E6, {4}), players)),
              (std::vector<std::array<int64_t, 3>>{{kAsker, 0x00E7, 4}}));
    EXPECT_TRUE(other.Handle(kStranger, Req(0x00E6, {3}), players).empty()) << "nobody asked the stranger";
}

TEST_F(PracticeTradeTest, OffersLocksAndTheTrade) {
    Open();
    const Outs item = From(kAsker, Req(0x00E8, {5, 0, 2, 0, 0, 0}));
    // An offer carries a two-byte index and a four-byte count. The offering side gets the index
    // back with result 0, and the partner gets the item, whose id 501 is 0x01F5 and so shows F5
    // first.
    ASSERT_EQ(Shape(item), (std::vector<std::array<int64_t, 3>>{{kAsker, 0x00EA, 5}, {kAsked, 0x080F, 0xF5}}));
    EXPECT_EQ(item[0].bytes, (Bytes{0xEA, 0x00, 5, 0, 0}));
    EXPECT_EQ(item[1].bytes.size(), 30u);
    EXPECT_EQ(From(kAsker, Req(0x00E8, {9, 0, 1, 0, 0, 0}))[0].bytes, (Bytes{0xEA, 0x00, 9, 0, 1})) << "not held";
    // Index 0 offers money instead of an item, and E8 03 is 1,000.
    const Outs money = From(kAsked, Req(0x00E8, {0, 0, 0xE8, 0x03, 0, 0}));
    ASSERT_EQ(money.size(), 2u);
    EXPECT_EQ(money[1].to, kAsker);
    EXPECT_TRUE(From(kAsker, Req(0x00EF)).empty()) << "no trade before both locks";
    // The first byte says whose lock it is, seen from the receiver: 0 for one's own and 1 for the
    // partner's.
    EXPECT_EQ(Shape(From(kAsker, Req(0x00EB))),
              (std::vector<std::array<int64_t, 3>>{{kAsker, 0x00EC, 0}, {kAsked, 0x00EC, 1}}));
    EXPECT_TRUE(From(kAsker, Req(0x00EB)).empty()) << "locked once";
    EXPECT_EQ(From(kAsker, Req(0x00E8, {5, 0, 1, 0, 0, 0}))[0].bytes, (Bytes{0xEA, 0x00, 5, 0, 1})) << "locked side";
    // The second lock opens the way to committing. The same packet 0x00EF that was ignored earlier
    // now counts, but the trade waits until both sides have sent it.
    From(kAsked, Req(0x00EB));
    EXPECT_TRUE(From(kAsker, Req(0x00EF)).empty()) << "waits for the partner";
    EXPECT_EQ(Shape(From(kAsked, Req(0x00EF))),
              (std::vector<std::array<int64_t, 3>>{{kAsked, 0x00F0, 0}, {kAsker, 0x00F0, 0}}));
    EXPECT_FALSE(trade.IsTrading(kAsker));
    EXPECT_FALSE(trade.IsTrading(kAsked));
}

TEST_F(PracticeTradeTest, CancelLeavingAndWrongLengths) {
    Open();
    EXPECT_EQ(Shape(From(kAsked, Req(0x00ED))),
              (std::vector<std::array<int64_t, 3>>{{kAsked, 0x00EE, -1}, {kAsker, 0x00EE, -1}}));
    Open();
    // Only the partner hears of it, since the one who left is gone. The partner must be free as
    // well, or the next Open would fail.
    EXPECT_EQ(Shape(trade.Leave(kAsker)), (std::vector<std::array<int64_t, 3>>{{kAsked, 0x00EE, -1}}));
    EXPECT_FALSE(trade.IsTrading(kAsked));
    Open();
    // Elsewhere in these tests the packets have 6, 3, 8, 2 and 2 bytes, in this order. Each one
    // here is shorter or longer than that.
    const Bytes wrong[] = {Req(0x00E4, {1}), Req(0x00E6), Req(0x00E8, {5, 0}), Req(0x00EB, {0}), Req(0x00EF, {1})};
    for (const Bytes& packet : wrong) EXPECT_TRUE(From(kAsker, packet).empty()) << packet[0];
}

// A trade that goes through hands the server each side's offers, once; money
// beyond what a player holds and an eleventh item are refused.
TEST_F(PracticeTradeTest, AFinishedTradeHandsOverWhatEachSideOffered) {
    players.moneyOf = [](uint32_t id) -> int64_t { return id == kAsker ? 1000 : 0; };
    // Each index from 5 up now holds an item with the id 500 plus the index, enough to reach the
    // limit of ten.
    players.itemIdOf = [](uint32_t, uint16_t index) { return index >= 5 ? 500 + index : 0; };
    Open();
    From(kAsker, Req(0x00E8, {5, 0, 2, 0, 0, 0}));
    EXPECT_EQ(From(kAsker, Req(0x00E8, {0, 0, 0xE9, 0x03, 0, 0}))[0].bytes, (Bytes{0xEA, 0x00, 0, 0, 1}))
        << "1,001 florin of 1,000";
    EXPECT_EQ(From(kAsker, Req(0x00E8, {0, 0, 0x2C, 0x01, 0, 0}))[0].bytes, (Bytes{0xEA, 0x00, 0, 0, 0}));
    // Money offers add up: the second 300 makes 600, which is 0x0258. The partner is sent the new
    // total, 58 02, and not the amount added.
    const Outs more = From(kAsker, Req(0x00E8, {0, 0, 0x2C, 0x01, 0, 0}));
    ASSERT_EQ(more.size(), 2u);
    EXPECT_EQ(Bytes(more[1].bytes.begin() + 2, more[1].bytes.begin() + 11), (Bytes{0, 0, 0, 0, 0, 0x58, 0x02, 0, 0}))
        << "the partner sees the whole 600";
    // The limit applies to the sum. An offer of 401 alone would fit in 1,000, but with the 600
    // already there it makes 1,001.
    EXPECT_EQ(From(kAsker, Req(0x00E8, {0, 0, 0x91, 0x01, 0, 0}))[0].bytes, (Bytes{0xEA, 0x00, 0, 0, 1}))
        << "600 offered, 401 more is over";
    // Indexes 6 to 15 are ten items, so index 16 is the eleventh and is refused although it is
    // held.
    for (uint8_t index = 6; index < 16; ++index) From(kAsked, Req(0x00E8, {index, 0, 1, 0, 0, 0}));
    EXPECT_EQ(From(kAsked, Req(0x00E8, {16, 0, 1, 0, 0, 0}))[0].bytes, (Bytes{0xEA, 0x00, 16, 0, 1}))
        << "ten items a side";
    From(kAsker, Req(0x00EB));
    From(kAsked, Req(0x00EB));
    From(kAsker, Req(0x00EF));
    EXPECT_TRUE(trade.TakeSettled().empty()) << "nothing moves before both commit";
    From(kAsked, Req(0x00EF));
    const std::vector<PracticeTrade::Settled> settled = trade.TakeSettled();
    ASSERT_EQ(settled.size(), 2u);
    // The order of the two entries is left open, so each is picked out by its giver.
    const PracticeTrade::Settled& askerGave = settled[0].giver == kAsker ? settled[0] : settled[1];
    const PracticeTrade::Settled& askedGave = settled[0].giver == kAsker ? settled[1] : settled[0];
    EXPECT_EQ(askerGave.taker, kAsked);
    EXPECT_EQ(askerGave.money, 600);
    ASSERT_EQ(askerGave.items.size(), 1u);
    EXPECT_EQ(std::tuple(askerGave.items[0].index, askerGave.items[0].itemId, askerGave.items[0].count),
              std::tuple(uint16_t{5}, 505, 2));
    EXPECT_EQ(askedGave.taker, kAsker);
    EXPECT_EQ(askedGave.items.size(), 10u);
    EXPECT_EQ(askedGave.money, 0);
    EXPECT_TRUE(trade.TakeSettled().empty()) << "handed over once";

    Open();
    From(kAsker, Req(0x00E8, {0, 0, 0x64, 0, 0, 0}));
    From(kAsker, Req(0x00ED));
    EXPECT_TRUE(trade.TakeSettled().empty()) << "a cancelled trade moves nothing";
    // The amount 5150 is 0x141E, sent low byte first as 1E 14 from offset 4 and padded with zeros
    // to eight bytes.
    EXPECT_EQ(PracticeTrade::MoneyPacket(5150), (Bytes{0xCB, 0x0A, 20, 0, 0x1E, 0x14, 0, 0, 0, 0, 0, 0}));
}

// The trading bot's answers: she takes every request, offers and locks once
// accepted, and commits when her partner has locked.
TEST(PracticeTradeBot, AnswersEachStepOfATrade) {
    using tal::practice::PracticeTradeBot;
    // A const bot keeps nothing between packets here, so each reaction follows from the packet
    // alone and the cases can stand in any order.
    const PracticeTradeBot bot;
    struct Case {
        const char* what;
        Bytes packet;
        std::vector<Bytes> requests;
    };
    Bytes asked = Req(0x00E5);
    // Pads the request to its full 26 bytes. The name is filled to the end with no zero byte, so
    // the bot must not depend on finding one.
    asked.resize(26, 'q');
    const Case cases[] = {
        {"asked", asked, {Req(0x00E6, {3})}},
        {"accepted", Req(0x00E7, {3}),
         {Req(0x00E8, {2, 0, 3, 0, 0, 0}), Req(0x00E8, {0, 0, 0xFA, 0, 0, 0}), Req(0x00EB)}},
        {"refused", Req(0x00E7, {4}), {}},
        {"partner locked", Req(0x00EC, {1}), {Req(0x00EF)}},
        {"her own lock", Req(0x00EC, {0}), {}},
        {"a short lock", Req(0x00EC), {}},
        {"an add result", Req(0x00EA, {2, 0, 0}), {}},
        {"cancelled", Req(0x00EE), {}},
        {"empty", Bytes{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(bot.React(c.packet), c.requests) << c.what;
    EXPECT_EQ(bot.Appearance().gid, PracticeTradeBot::kGid);
    EXPECT_EQ(bot.Appearance().name, "Perrin Ashcombe");
}

// The bag a trade changes: a part of a stack or a whole piece of equipment
// taken; a usable item stacks on its kind, anything else takes a new index.
TEST(PracticeItems, TakeAndPutMoveTradedGoods) {
    tal::practice::PracticeItems bag;  // tonics at 2 (12), a blade at 3, a worn cap at 4
    tal::net::ListItem taken;
    EXPECT_FALSE(bag.Take(9, 1, taken)) << "no item at 9";
    EXPECT_FALSE(bag.Take(2, 0, taken)) << "nothing of a count of 0";
    // Takes 5 of the 12 tonics and leaves 7 at index 2.
    ASSERT_TRUE(bag.Take(2, 5, taken));
    EXPECT_EQ(std::tuple(taken.itemId, taken.count), std::tuple(11701u, int16_t{5}));
    ASSERT_TRUE(bag.Take(4, 1, taken));
    EXPECT_EQ(std::tuple(taken.itemId, taken.worn), std::tuple(2205u, 0u)) << "a traded piece is not worn";
    bag.Put(taken);
    tal::net::ListItem tonics;
    tonics.itemId = 11701;
    tonics.count = 4;
    // The cap put back earlier is equipment and gets an index of its own, 4, which it had just
    // left free. The 4 tonics join the 7 at index 2 and make 11.
    bag.Put(tonics);
    std::vector<std::tuple<int16_t, uint32_t, int16_t>> held;
    for (const tal::net::ListItem& item : bag.Items()) held.emplace_back(item.index, item.itemId, item.count);
    EXPECT_EQ(held, (std::vector<std::tuple<int16_t, uint32_t, int16_t>>{{2, 11701, 11}, {3, 1201, 1}, {4, 2205, 1}}));
    // Asking for 40 yields the 11 that are there. The emptied stack leaves the bag, so only the
    // blade and the cap remain.
    ASSERT_TRUE(bag.Take(2, 40, taken));
    EXPECT_EQ(taken.count, 11) << "no more than the stack";
    EXPECT_EQ(bag.Items().size(), 2u);
}

}  // namespace practice_trade_test
