// The practice server's trade between two players: request, answer, offers,
// locks, the trade once both committed, cancel and a player leaving, and
// requests of the wrong length or out of turn left unanswered.
#include "PracticeTrade.h"

#include "foundation/ByteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace practice_trade_test {

using tal::practice::PracticeTrade;
using Bytes = std::vector<uint8_t>;
using Outs = std::vector<PracticeTrade::Out>;

constexpr uint32_t kAsker = 2000001, kAsked = 2000002, kStranger = 2000009;

Bytes Req(uint16_t id, std::initializer_list<uint8_t> rest = {}) {
    Bytes out{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    out.insert(out.end(), rest);
    return out;
}

// {to, packet id, first byte after the id (or -1)} of each answer.
std::vector<std::array<int64_t, 3>> Shape(const Outs& outs) {
    std::vector<std::array<int64_t, 3>> shape;
    for (const auto& o : outs)
        shape.push_back({o.to, o.bytes[0] | o.bytes[1] << 8, o.bytes.size() > 2 ? o.bytes[2] : -1});
    return shape;
}

class PracticeTradeTest : public ::testing::Test {
protected:
    PracticeTradeTest() {
        players.nameOf = [](uint32_t id) -> std::string {
            return id == kAsker ? "Brannoc" : id == kAsked ? "Ysolde" : "";
        };
        players.itemIdOf = [](uint32_t, uint16_t index) { return index == 5 ? 501 : 0; };
    }
    Outs From(uint32_t who, const Bytes& packet) { return trade.Handle(who, packet, players); }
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
    ASSERT_EQ(asked[0].bytes.size(), 26u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(asked[0].bytes.data()) + 2), "Brannoc");
    EXPECT_EQ(Shape(From(kAsked, Req(0x00E6, {3}))),
              (std::vector<std::array<int64_t, 3>>{{kAsker, 0x00E7, 3}, {kAsked, 0x00E7, 3}}));
    EXPECT_TRUE(trade.IsTrading(kAsker));

    PracticeTrade other;
    EXPECT_EQ(Shape(other.Handle(kAsker, Req(0x00E4, {0x89, 0x84, 0x1E, 0x00}), players)),
              (std::vector<std::array<int64_t, 3>>{{kAsker, 0x00E7, 1}}))
        << "nobody of that id on the map";
    other.Handle(kAsker, Req(0x00E4, {0x82, 0x84, 0x1E, 0x00}), players);
    EXPECT_EQ(Shape(other.Handle(kAsked, Req(0x00E6, {4}), players)),
              (std::vector<std::array<int64_t, 3>>{{kAsker, 0x00E7, 4}}));
    EXPECT_TRUE(other.Handle(kStranger, Req(0x00E6, {3}), players).empty()) << "nobody asked the stranger";
}

TEST_F(PracticeTradeTest, OffersLocksAndTheTrade) {
    Open();
    const Outs item = From(kAsker, Req(0x00E8, {5, 0, 2, 0, 0, 0}));
    ASSERT_EQ(Shape(item), (std::vector<std::array<int64_t, 3>>{{kAsker, 0x00EA, 5}, {kAsked, 0x080F, 0xF5}}));
    EXPECT_EQ(item[0].bytes, (Bytes{0xEA, 0x00, 5, 0, 0}));
    EXPECT_EQ(item[1].bytes.size(), 30u);
    EXPECT_EQ(From(kAsker, Req(0x00E8, {9, 0, 1, 0, 0, 0}))[0].bytes, (Bytes{0xEA, 0x00, 9, 0, 1})) << "not held";
    const Outs money = From(kAsked, Req(0x00E8, {0, 0, 0xE8, 0x03, 0, 0}));
    ASSERT_EQ(money.size(), 2u);
    EXPECT_EQ(money[1].to, kAsker);
    EXPECT_TRUE(From(kAsker, Req(0x00EF)).empty()) << "no trade before both locks";
    EXPECT_EQ(Shape(From(kAsker, Req(0x00EB))),
              (std::vector<std::array<int64_t, 3>>{{kAsker, 0x00EC, 0}, {kAsked, 0x00EC, 1}}));
    EXPECT_TRUE(From(kAsker, Req(0x00EB)).empty()) << "locked once";
    EXPECT_EQ(From(kAsker, Req(0x00E8, {5, 0, 1, 0, 0, 0}))[0].bytes, (Bytes{0xEA, 0x00, 5, 0, 1})) << "locked side";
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
    EXPECT_EQ(Shape(trade.Leave(kAsker)), (std::vector<std::array<int64_t, 3>>{{kAsked, 0x00EE, -1}}));
    EXPECT_FALSE(trade.IsTrading(kAsked));
    Open();
    const Bytes wrong[] = {Req(0x00E4, {1}), Req(0x00E6), Req(0x00E8, {5, 0}), Req(0x00EB, {0}), Req(0x00EF, {1})};
    for (const Bytes& packet : wrong) EXPECT_TRUE(From(kAsker, packet).empty()) << packet[0];
}

}  // namespace practice_trade_test
