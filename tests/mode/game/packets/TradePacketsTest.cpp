// The trade and invitation packets and the requests they lead to: the
// exchange from the request to the result, byte-exact requests, the money
// sums that must not wrap, the invitation boxes and the refusals without one.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "script/ItemInfo.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIExchangeAcceptWnd.h"
#include "ui/windows/common/UIExchangeWnd.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace trade_packets_test {

using Bytes = std::vector<uint8_t>;

std::vector<std::string> g_tradeChat;
class TradeChatWindow : public UIWindow {
public:
    // Message 37 carries its text as a char pointer in a. The line is copied into a string, so it
    // stays readable after the call returns.
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        if (msg == 37) g_tradeChat.emplace_back(reinterpret_cast<const char*>(a));
        return 0;
    }
};

// Pads with zeros to 24 bytes and cuts what is longer. A name of exactly 24 letters therefore has
// no closing zero, which the friend invitation test relies on.
Bytes Name24(const std::string& name) {
    Bytes bytes(24, 0);
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 24), bytes.begin());
    return bytes;
}

// Writes the id low byte first, so 0x01F4 becomes F4 01, then joins the parts with no padding. The
// length of a packet is thus 2 plus the sizes of its parts.
Bytes Packet(uint16_t id, std::initializer_list<Bytes> parts) {
    Bytes out{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes U8(uint8_t v) { return {v}; }
Bytes U16(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
Bytes U32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

class TradePacketsTest : public ::testing::Test {
protected:
    // The order matters: the message table must be on disk before it is loaded, and class 1 must
    // be registered before MakeWindow(1). The chat list is emptied last so a test starts with no
    // lines.
    void SetUp() override {
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText());
        LoadMsgStringTable(0);
        RegisterTradeWindows();
        UIWindowMgr::RegisterWindowClass(1, [] { return new TradeChatWindow; });
        UIWindowMgr::GetInstance().MakeWindow(1);
        g_tradeChat.clear();
    }
    void TearDown() override {
        // The registered classes outlive a test, so they are taken out by id. A window newly
        // registered for these tests needs its id added here.
        for (int id : {1, 25, 31, 32, 35, 70, 72, 104, 105, 109, 110, 119, 138, 163})
            UIWindowMgr::RegisterWindowClass(id, nullptr);
        CGameState& state = GetGameState();
        state.ClearExchangeOffer();
        state.ClearPartnerExchangeOffer();
        state.m_itemLists.inventory.clear();
        state.m_identity.money = 0;
        state.m_partyLists.refuseInvitations = 0;
        state.m_effectWindowWords.partyName.clear();
        CMannerFilter::GetInstance().ClearWords();
        UIWindowMgr::ResetInstance();
    }
    bool Dispatch(const Bytes& packet) { return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())); }
    // What the call sends.
    Bytes SentBy(const std::function<void()>& body) {
        // Remembers how much was already sent and returns just the bytes after that point. An
        // empty result means the call sent nothing.
        const size_t before = queued.Sent().size();
        body();
        const Bytes sent = queued.Sent();
        return Bytes(sent.begin() + static_cast<long>(before), sent.end());
    }
    Bytes Request(int message, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) {
        return SentBy([&] { mode.SendMsg(int64_t{message}, int64_t{a}, int64_t{b}, int64_t{c}, int64_t{0}); });
    }
    static UIWindow* Window(int id) { return UIWindowMgr::GetInstance().GetWindow(id); }
    // Looks the window up afresh on every call, so no pointer is held across a packet that closes
    // it. The result is null when window 31 is absent or of another type.
    static UIExchangeWnd* Exchange() { return dynamic_cast<UIExchangeWnd*>(Window(31)); }

    tal::test::TempDir dir{true};
    tal::test::QueuedConnection queued;
    // Built after queued, whose connection it takes. Members are constructed in the order they are
    // declared, so these two must not be swapped.
    CGameMode mode{queued.connection};
};

TEST_F(TradePacketsTest, RequestsAreByteExact) {
    // The rows for messages 167 and 173 send these two ids back low byte first, as 4, 3, 2, 1 and
    // 0D, 0C, 0B, 0A. They come from the mode and not from the arguments.
    mode.proposalIds[0] = 0x01020304, mode.proposalIds[1] = 0x0A0B0C0D;
    // Messages 37 and 38 share one packet id and differ in the last byte, 1 or 0. Message 60 is
    // given 5 as its second argument and sends a single 1, so the value is reduced to a flag.
    const struct {
        int message;
        intptr_t a, b, c;
        Bytes bytes;
    } cases[] = {
        {37, 0x11223344, 0, 0, {0xC5, 0x00, 0x44, 0x33, 0x22, 0x11, 1}},
        {38, 0x11223344, 0, 0, {0xC5, 0x00, 0x44, 0x33, 0x22, 0x11, 0}},
        {50, 3, 0, 0, {0xE6, 0x00, 3}},
        {52, 0, 0, 0, {0xEB, 0x00}},
        {53, 0, 0, 0, {0xED, 0x00}},
        {54, 0, 0, 0, {0xEF, 0x00}},
        {60, 77, 5, 0, {0xC7, 0x02, 77, 0, 0, 0, 1}},
        {114, 8, 1, 0, {0x6B, 0x01, 8, 0, 0, 0, 1, 0, 0, 0}},
        {120, 9, 0, 0, {0x72, 0x01, 9, 0, 0, 0, 0, 0, 0, 0}},
        {167, 555, 1, 0, {0xE3, 0x01, 4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A, 1, 0, 0, 0}},
        {173, 0, 0, 0, {0xF7, 0x01, 4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A, 0, 0, 0, 0}},
        {175, 21, 22, 0, {0x08, 0x02, 21, 0, 0, 0, 22, 0, 0, 0, 0, 0, 0, 0}},
        {190, 10, 0, 0, {0x54, 0x02, 10}},
    };
    for (const auto& c : cases) EXPECT_EQ(Request(c.message, c.a, c.b, c.c), c.bytes) << "message " << c.message;
    // The packet holds the id alone. The name is kept in the mode, because the later answer packet
    // does not carry it.
    EXPECT_EQ(SentBy([&] { mode.AskForTrade(0x00BC614E, "Brannoc"); }), (Bytes{0xE4, 0x00, 0x4E, 0x61, 0xBC, 0x00}));
    EXPECT_EQ(mode.tradePartnerName, "Brannoc");
}

TEST_F(TradePacketsTest, AnExchangeFromRequestToResult) {
    CGameState& state = GetGameState();
    ItemInfo herb;
    herb.index = 12, herb.count = 5;
    herb.SetItemId(501);
    state.m_itemLists.inventory = {herb};
    state.m_identity.money = 9000;

    // Id 2, name 24, number 4 and level 2 make 32 bytes, the minimum listed for 0x01F4 in the
    // short packet test.
    ASSERT_TRUE(Dispatch(Packet(0x01F4, {Name24("Brannoc"), U32(1234), U16(50)})));
    auto* box = dynamic_cast<UIExchangeAcceptWnd*>(Window(32));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, "(Brannoc)" + MsgStr(93));
    EXPECT_EQ(mode.tradePartnerName, "Brannoc");

    // Answer 3 opens the exchange window. This packet has no name in it, so the window's partner
    // name must come from the request before it.
    ASSERT_TRUE(Dispatch(Packet(0x01F5, {U8(3), U32(1234), U16(50)})));
    ASSERT_NE(Exchange(), nullptr);
    EXPECT_EQ(Exchange()->partnerName, "Brannoc");
    EXPECT_EQ(Exchange()->partnerLevel, 50);
    EXPECT_EQ(mode.trading, 1);

    EXPECT_EQ(Request(51, 12, 3), (Bytes{0xE8, 0x00, 12, 0, 3, 0, 0, 0}));
    // The add of 3 is still waiting for its 0x00EA answer, and until that comes a second add sends
    // nothing.
    EXPECT_TRUE(Request(51, 12, 1).empty()) << "one add at a time";
    // The answer names the index and the result but no count. The 3 pieces taken from the stack of
    // 5 are known from the pending request, which leaves 2.
    ASSERT_TRUE(Dispatch(Packet(0x00EA, {U16(12), U8(0)})));
    // The shell's game-state host tells the window; none runs here.
    Exchange()->SendMsg(nullptr, UIExchangeWnd::kRebuildPanes);
    ASSERT_EQ(Exchange()->myItems.size(), 1u);
    EXPECT_EQ(Exchange()->myItems[0].count, 3);
    ItemInfo left;
    state.GetInventoryItemByIndex(left, 12);
    EXPECT_EQ(left.count, 2);
    // Nothing is pending now, so this refusal has another cause: index 12 is already in the offer.
    // Unlike the refusal above, it is checked to print a line.
    EXPECT_TRUE(Request(51, 12, 1).empty()) << "already offered";
    EXPECT_EQ(g_tradeChat.back(), MsgStr(51));

    // The partner's item: 613, type 3, count 4. With the 25 trailing bytes the packet is 55 long,
    // the minimum for 0x0A09.
    ASSERT_TRUE(Dispatch(Packet(0x0A09, {U32(613), U8(3), U32(4), U8(1), U8(0), U8(0), U32(0), U32(0), U32(0),
                                         U32(0), Bytes(25, 0)})));
    // Item id 0 marks money, so the count field of 750 goes to the partner's sum and partnerItems
    // keeps its single entry.
    ASSERT_TRUE(Dispatch(Packet(0x080F, {U32(0), U8(0), U32(750), U8(0), U8(0), U8(0), U32(0), U32(0), U32(0),
                                         U32(0)})));
    Exchange()->SendMsg(nullptr, UIExchangeWnd::kRebuildPanes);
    ASSERT_EQ(Exchange()->partnerItems.size(), 1u);
    EXPECT_EQ(Exchange()->partnerItems[0].GetItemId(), 613);
    EXPECT_EQ(state.m_exchangeMoney.partner, 750);

    // Index 0 means money in the player's own offer as well. 400 is 0x0190, sent as 90 01 00 00.
    EXPECT_EQ(Request(51, 0, 400), (Bytes{0xE8, 0x00, 0, 0, 0x90, 0x01, 0, 0}));
    ASSERT_TRUE(Dispatch(Packet(0x00EA, {U16(0), U8(0)})));
    // 9000 less 400, taken off once the server has accepted the add.
    EXPECT_EQ(state.m_identity.money, 8600);
    EXPECT_EQ(state.m_exchangeMoney.own, 400);

    ASSERT_TRUE(Dispatch(Packet(0x00EC, {U8(0)})));
    ASSERT_TRUE(Dispatch(Packet(0x00EC, {U8(1)})));
    EXPECT_EQ(Exchange()->ownSideLocked, 1);
    EXPECT_EQ(Exchange()->partnerLocked, 1);

    // A failed trade gives my offer back.
    ASSERT_TRUE(Dispatch(Packet(0x00F0, {U8(1)})));
    EXPECT_EQ(Window(31), nullptr);
    state.GetInventoryItemByIndex(left, 12);
    // The 3 offered pieces rejoin the 2 left in the inventory, and the 400 goes back onto 8600.
    EXPECT_EQ(left.count, 5);
    EXPECT_EQ(state.m_identity.money, 9000);
    EXPECT_EQ(state.m_exchangeMoney.own, 0);
    EXPECT_EQ(mode.trading, 0);
    EXPECT_EQ(g_tradeChat.back(), MsgStr(76));
}

// Uses the older request and answer, which carry neither number nor level, so partnerNumber stays
// 0. The offer of 60 takes the money from 100 to 40, and the cancel notice brings it back to 100.
TEST_F(TradePacketsTest, CancelReturnsTheOfferAndClosesBoth) {
    CGameState& state = GetGameState();
    state.m_identity.money = 100;
    ASSERT_TRUE(Dispatch(Packet(0x00E5, {Name24("Ysolde")})));
    ASSERT_TRUE(Dispatch(Packet(0x00E7, {U8(3)})));
    ASSERT_NE(Exchange(), nullptr);
    EXPECT_EQ(Exchange()->partnerNumber, 0u);
    // The sent bytes are not looked at, but the call is needed: the 0x00EA answer has no amount in
    // it, so the 60 must already be pending.
    Request(51, 0, 60);
    ASSERT_TRUE(Dispatch(Packet(0x00EA, {U16(0), U8(0)})));
    EXPECT_EQ(state.m_identity.money, 40);
    ASSERT_TRUE(Dispatch(Packet(0x00EE, {})));
    EXPECT_EQ(Window(31), nullptr);
    EXPECT_EQ(Window(32), nullptr);
    EXPECT_EQ(state.m_identity.money, 100);
    EXPECT_EQ(g_tradeChat.back(), MsgStr(74));
    EXPECT_EQ(mode.tradeAddPending, 0);
}

// Both sums are pushed past the 32-bit range. 2000000000 plus 2000000000 is held at 2147483647,
// and a balance 5 above the lowest value is held at the lowest instead of turning positive.
TEST_F(TradePacketsTest, MoneySumsDoNotWrap) {
    CGameState& state = GetGameState();
    state.m_identity.money = std::numeric_limits<int32_t>::min() + 5;
    state.m_exchangeMoney.own = 2000000000;
    Request(51, 0, 2000000000);
    ASSERT_TRUE(Dispatch(Packet(0x00EA, {U16(0), U8(0)})));
    EXPECT_EQ(state.m_exchangeMoney.own, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(state.m_identity.money, std::numeric_limits<int32_t>::min());
}

TEST_F(TradePacketsTest, AnswersAndAddResultsPrintTheirLines) {
    const struct {
        Bytes packet;
        int message;
    } cases[] = {
        {Packet(0x00E7, {U8(0)}), 70},     {Packet(0x00E7, {U8(1)}), 71},   {Packet(0x00E7, {U8(2)}), 72},
        {Packet(0x00E7, {U8(4)}), 69},     {Packet(0x00EA, {U16(3), U8(1)}), 73},
        {Packet(0x00EA, {U16(3), U8(3)}), 1938}, {Packet(0x00EA, {U16(3), U8(4)}), 1939},
        {Packet(0x00F0, {U8(0)}), 75},
    };
    // The chat list is not emptied between rows, so each row is judged by the last line. The
    // message numbers differ from row to row, so a line left by the row before cannot pass for the
    // new one.
    for (const auto& c : cases) {
        ASSERT_TRUE(Dispatch(c.packet));
        ASSERT_FALSE(g_tradeChat.empty());
        EXPECT_EQ(g_tradeChat.back(), MsgStr(c.message));
    }
    mode.tradePartnerName = "Brannoc";
    const size_t before = g_tradeChat.size();
    ASSERT_TRUE(Dispatch(Packet(0x00E7, {U8(5)})));
    // Comparing the number of lines catches any extra line, which looking at the last one would
    // not.
    EXPECT_EQ(g_tradeChat.size(), before) << "result 5 is the newer answer's only";
    ASSERT_TRUE(Dispatch(Packet(0x01F5, {U8(5), U32(0), U16(0)})));
    EXPECT_EQ(g_tradeChat.back(), MsgStr(1708));
    EXPECT_EQ(Window(31), nullptr);
}

TEST_F(TradePacketsTest, InvitationsOpenTheirBoxes) {
    CMannerFilter::GetInstance().AddWord("gloom");
    ASSERT_TRUE(Dispatch(Packet(0x02C6, {U32(44), Name24("gloomriders")})));
    auto* party = dynamic_cast<UIExchangeAcceptWnd*>(Window(35));
    ASSERT_NE(party, nullptr);
    // The five letters of the listed word become five asterisks and the rest of the name stays.
    // The stored party name is the filtered one too.
    EXPECT_EQ(party->text, "(*****riders)" + MsgStr(94));
    EXPECT_EQ(GetGameState().m_effectWindowWords.partyName, "*****riders");

    ASSERT_TRUE(Dispatch(Packet(0x01F6, {U32(61), U32(62), Name24("Halvard")})));
    ASSERT_NE(Window(105), nullptr);
    EXPECT_EQ(mode.proposalIds[0], 61u);
    EXPECT_EQ(mode.proposalIds[1], 62u);
    // The answer repeats the two ids kept from the invitation, 61 and 62, and ends with the second
    // argument as a 32-bit number.
    EXPECT_EQ(Request(173, 0, 1), (Bytes{0xF7, 0x01, 61, 0, 0, 0, 62, 0, 0, 0, 1, 0, 0, 0}));

    // A name of 24 bytes without its zero is read no further.
    ASSERT_TRUE(Dispatch(Packet(0x0207, {U32(1), U32(2), Name24(std::string(24, 'k'))})));
    auto* friendBox = dynamic_cast<UIExchangeAcceptWnd*>(Window(109));
    ASSERT_NE(friendBox, nullptr);
    EXPECT_EQ(friendBox->shownName, std::string(24, 'k'));

    ASSERT_TRUE(Dispatch(Packet(0x00C4, {U32(4400)})));
    ASSERT_NE(Window(25), nullptr);
    EXPECT_EQ(mode.interactionFlag, 1);
}

TEST_F(TradePacketsTest, RefusingRequestsAnswersWithoutABox) {
    GetGameState().m_partyLists.refuseInvitations = 1;
    // The ASSERT_TRUE inside the lambda leaves the lambda and not the test. The bytes are compared
    // either way.
    EXPECT_EQ(SentBy([&] { ASSERT_TRUE(Dispatch(Packet(0x00E5, {Name24("Ysolde")}))); }), (Bytes{0xE6, 0x00, 4}));
    EXPECT_EQ(Window(32), nullptr);
    // The friend refusal returns both ids from the invitation, 5 and 6, followed by a 0.
    EXPECT_EQ(SentBy([&] { ASSERT_TRUE(Dispatch(Packet(0x0207, {U32(5), U32(6), Name24("Ysolde")}))); }),
              (Bytes{0x08, 0x02, 5, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Window(109), nullptr);
}

// Takes each handler from the packet table and calls it directly, with every length from the bare
// id up to one byte below the minimum. For 0x00E5 that is 2 to 25.
TEST_F(TradePacketsTest, ShortPacketsAreDropped) {
    const struct {
        uint16_t id;
        int minimum;
    } cases[] = {{0x00E5, 26}, {0x01F4, 32}, {0x00E7, 3},  {0x01F5, 9},  {0x00EA, 5},  {0x080F, 30},
                 {0x0A09, 55}, {0x00EC, 3},  {0x00F0, 3},  {0x00C4, 6},  {0x00FE, 30}, {0x02C6, 30},
                 {0x01E2, 34}, {0x01F6, 34}, {0x0207, 34}};
    for (const auto& c : cases) {
        const tal::packets::PacketRoute* route = tal::packets::GameModePacketTable().Find(c.id);
        ASSERT_NE(route, nullptr) << std::hex << c.id;
        for (int length = 2; length < c.minimum; ++length) {
            // The buffer is exactly as long as the length passed, so reading a field without
            // checking the length first would run off its end. The 0xFF filling gives the fields
            // extreme values.
            Bytes packet(static_cast<size_t>(length), 0xFF);
            packet[0] = static_cast<uint8_t>(c.id), packet[1] = static_cast<uint8_t>(c.id >> 8);
            EXPECT_FALSE(route->handler(mode, packet.data(), length, route->form)) << std::hex << c.id << " " << length;
        }
    }
}

}  // namespace trade_packets_test
