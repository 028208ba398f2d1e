// The older cash shop's goods lists (0x08CA): one tab of the game state's
// cash lists refilled; a count that disagrees with the length is refused.
#include "ShortPacketCheck.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "script/MsgStr.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace cash_list_packets_test {

using Bytes = std::vector<uint8_t>;

// {id, length, count, tab, records...}; length: the packet's own unless given.
Bytes CashList(int16_t count, uint16_t tab, const std::vector<std::pair<uint32_t, uint32_t>>& records,
               size_t cut = 0) {
    tal::ByteWriter w;
    w.U16(0x08CA);
    w.U16(0);
    // The count is written as given and not taken from the records, which lets a test make the two
    // disagree.
    w.I16(count);
    w.U16(tab);
    for (const auto& [id, price] : records) {
        w.U32(id);
        w.U32(price);
    }
    Bytes bytes = w.Bytes();
    // The tail is cut before the length is patched in, so the stated length matches the bytes sent
    // and only the count can be wrong. With an eight-byte header and eight bytes a record, two
    // records give 24.
    bytes.resize(bytes.size() - cut);
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

class CashShopListPacketsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The cash lists belong to the shared game state and would carry over into the next test.
        for (int tab = 0; tab <= 10; ++tab) GetGameState().ClearCashTab(tab);
    }
    bool Dispatch(const Bytes& packet) { return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())); }
    // The handler's own answer: false for a refused list.
    bool Handle(const Bytes& packet) {
        // Calls the handler through its route, because the refusal shows in the handler's own
        // return value. A missing route gives false too, so the cases expecting true also prove
        // that the route exists.
        const tal::packets::PacketRoute* route = tal::packets::GameModePacketTable().Find(0x08CA);
        return route && route->handler(mode, packet.data(), static_cast<int>(packet.size()), route->form);
    }
    // Reads a tab back through its count and index, in stored order; a tab holding nothing gives
    // an empty list.
    static std::vector<int> IdsOf(int tab) {
        std::vector<int> ids;
        for (int i = 0; i < GetGameState().GetCashTabCount(tab); ++i) {
            ItemInfo item;
            GetGameState().GetCashTabItemAt(item, tab, i);
            ids.push_back(item.GetItemId());
        }
        return ids;
    }

    // Must come before mode, whose constructor takes this connection.
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
};

TEST_F(CashShopListPacketsTest, AListFillsItsTabWithShopRecords) {
    ASSERT_TRUE(Dispatch(CashList(2, 3, {{12010, 500}, {12011, 70}})));
    ASSERT_EQ(IdsOf(3), (std::vector<int>{12010, 12011}));
    ItemInfo item;
    GetGameState().GetCashTabItemAt(item, 3, 1);
    // A record carries just an id and a price. The handler supplies the remaining fields, and the
    // one price goes into both price fields.
    EXPECT_EQ(item.index, -1);
    EXPECT_EQ(item.type, 4);
    EXPECT_EQ(item.identified, 1);
    EXPECT_EQ(item.price, 70);
    EXPECT_EQ(item.secondPrice, 70) << "the unit price the totals use";
    EXPECT_EQ(item.bindWord, 3) << "the category word is the tab";

    // Tab 8 is the exception to the rule above: its goods carry 0xFFFF in the category word
    // instead of the tab number.
    ASSERT_TRUE(Dispatch(CashList(1, 8, {{12020, 900}})));
    GetGameState().GetCashTabItemAt(item, 8, 0);
    EXPECT_EQ(item.bindWord, 0xFFFF) << "the limited tab's own word";

    ASSERT_TRUE(Dispatch(CashList(1, 3, {{12030, 1}})));
    EXPECT_EQ(IdsOf(3), (std::vector<int>{12030})) << "a new list replaces the tab's";
}

TEST_F(CashShopListPacketsTest, CountsThatDisagreeWithTheLengthAreRefusedAndBadTabsIgnored) {
    // taken is the handler's answer; tab is the one read back afterwards, which need not be the
    // tab the packet names.
    struct Case {
        Bytes packet;
        bool taken;
        int tab;
        std::vector<int> ids;
    };
    const std::vector<std::pair<uint32_t, uint32_t>> three = {{13001, 10}, {13002, 20}, {13003, 30}};
    // What tab 5 holds before each case. A refused list must leave it alone, whereas an accepted
    // empty list clears it.
    const std::vector<int> kept = {14001};
    // The count has to match the length exactly. Three records make 32 bytes; with 3 cut off, 29
    // remain and hold two records and a part. A count of 900 would need 7,208 bytes. An unknown
    // tab is no reason to refuse the packet, but its goods are dropped.
    const Case cases[] = {
        {CashList(3, 5, three), true, 5, {13001, 13002, 13003}},
        {CashList(0, 5, {}), true, 5, {}},
        {CashList(900, 5, three), false, 5, kept},   // a count past the packet
        {CashList(-4, 5, three), false, 5, kept},    // a negative count
        {CashList(1, 5, three), false, 5, kept},     // more records than counted
        {CashList(3, 5, three, 3), false, 5, kept},  // the last record cut short
        {CashList(3, 5, {}), false, 5, kept},        // counted records that never came
        {CashList(3, 11, three), true, 11, {}},      // no such tab: nothing kept
        {CashList(3, 0xFFFF, three), true, 10, {}},
    };
    for (const Case& c : cases) {
        for (int tab = 0; tab <= 10; ++tab) GetGameState().ClearCashTab(tab);
        // Puts the known content back, so that no case depends on what the one before it left.
        ASSERT_TRUE(Dispatch(CashList(1, 5, {{14001, 1}})));
        EXPECT_EQ(Handle(c.packet), c.taken) << c.packet.size();
        EXPECT_EQ(IdsOf(c.tab), c.ids) << c.packet.size();
    }
    // Cuts into the header itself, leaving 7 down to 4 bytes. It stops at four because the length
    // is patched into bytes 2 and 3, which must still exist.
    for (size_t cut = 1; cut <= 4; ++cut) EXPECT_FALSE(Handle(CashList(0, 5, {}, cut))) << cut;
}

// The cash shop and the chat window: what they are sent.
std::vector<std::array<intptr_t, 3>> g_cashShopLog;
// Both logs are global because the window manager creates the windows through factories that
// capture nothing, leaving the test no other handle on them.
std::vector<std::string> g_cashChat;
// Stands in for the shop under window id 318 and records each message with its first two
// arguments, so the order of the calls can be compared as well.
class CashShopLogWindow : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        if (msg != 34) g_cashShopLog.push_back({msg, a, b});  // not the layout record
        return 0;
    }
};
class CashChatWindow : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        // Copies the text during the call, so the log does not depend on how long the sender keeps
        // its buffer.
        if (msg == 37) g_cashChat.emplace_back(reinterpret_cast<const char*>(a));
        return 0;
    }
};

// Writes the id and then the words. A result of zero or more first adds a zero word and the 16-bit
// result, the layout of 0x0849; the default of -1 leaves both out.
Bytes Words(uint16_t id, std::initializer_list<uint32_t> values, int16_t result = -1) {
    tal::ByteWriter w;
    w.U16(id);
    if (result >= 0) {
        w.U32(0);
        w.I16(result);
    }
    for (uint32_t v : values) w.U32(v);
    return w.Bytes();
}

TEST_F(CashShopListPacketsTest, TheShopOpensAtItsTabClosesOnTheNextOpeningAndShowsResults) {
    using Log = std::vector<std::array<intptr_t, 3>>;
    UIWindowMgr::RegisterWindowClass(318, [] { return new CashShopLogWindow; });
    UIWindowMgr::RegisterWindowClass(1, [] { return new CashChatWindow; });
    tal::test::TempDir dir{true};
    dir.Write("data/msgStringTable.txt", tal::test::MessageTableText());
    // Loads a message table written for the test, so the chat lines can be compared with real
    // message texts.
    LoadMsgStringTable(0);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.MakeWindow(1);
    g_cashShopLog.clear();
    ASSERT_TRUE(Dispatch(Words(0x0B6E, {900, 40, 6})));
    // The packet has the tab last, but the window is told the tab first (164) and the two balances
    // after it (120).
    EXPECT_EQ(g_cashShopLog, (Log{{164, 6, 0}, {120, 900, 40}})) << "opened at the packet's tab";
    ASSERT_TRUE(Dispatch(Words(0x08D3, {800, 30})));
    EXPECT_EQ(g_cashShopLog.back(), (std::array<intptr_t, 3>{122, 800, 30}));
    // The shop is open at this point, so this packet closes it instead of refreshing it.
    ASSERT_TRUE(Dispatch(Words(0x0845, {1, 2})));
    windows.DeleteRemovedWindows();
    EXPECT_EQ(windows.GetWindow(318), nullptr) << "a second opening closes it";
    g_cashShopLog.clear();
    // Opens the shop anew. This id carries no tab, so only the balances are logged and no 164
    // comes before them.
    ASSERT_TRUE(Dispatch(Words(0x0A2B, {700, 20})));
    EXPECT_EQ(g_cashShopLog, (Log{{120, 700, 20}}));

    struct Result {
        int16_t result;
        int message;  // 0: no line
        bool update;
    };
    // The window opened above stays open for the whole loop. Results 0 and 8 pass new balances on
    // to it, and 8 also writes a line; the other three write a line and leave the balances alone.
    for (const Result& r : {Result{0, 0, true}, Result{8, 1814, true}, Result{9, 1944, false},
                            Result{12, 1947, false}, Result{3, 57, false}}) {
        g_cashShopLog.clear();
        g_cashChat.clear();
        ASSERT_TRUE(Dispatch(Words(0x0849, {650, 10}, r.result)));
        EXPECT_EQ(g_cashShopLog.size(), r.update ? 1u : 0u) << r.result;
        if (r.message)
            EXPECT_EQ(g_cashChat, (std::vector<std::string>{MsgStr(r.message)})) << r.result;
        else
            EXPECT_TRUE(g_cashChat.empty()) << r.result;
    }
    UIWindowMgr::ResetInstance();
    UIWindowMgr::RegisterWindowClass(318, nullptr);
    UIWindowMgr::RegisterWindowClass(1, nullptr);
}

}  // namespace cash_list_packets_test
