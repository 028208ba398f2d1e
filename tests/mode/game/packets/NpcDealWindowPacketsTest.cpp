// The NPC deal packets: the lists they fill, the windows they open with
// their modes, the result lines, and lists that do not fit their packet.
#include "ShortPacketCheck.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace npc_deal_packets_test {

using Bytes = std::vector<uint8_t>;
using M = std::array<intptr_t, 4>;

// Holds one {window id, message, a, b} entry per message, in arrival order across the logged
// windows, so a test can check both what a window was told and in which sequence.
std::vector<M> g_told;
class LogWindow : public UIWindow {
public:
    explicit LogWindow(int id) : id_(id) {}
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        // Message 34 stays out of the log, because the tests compare whole message lists and an
        // extra entry would fail them.
        if (msg != 34) g_told.push_back({id_, msg, a, b});
        return 0;
    }

private:
    int id_;
};

std::vector<std::string> g_lines;
class ChatWindow : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        // The text arrives as a pointer in the first argument; it is copied here, so the line no
        // longer depends on the sender's buffer.
        if (msg == 37) g_lines.emplace_back(reinterpret_cast<const char*>(a));
        return 0;
    }
};

// SetUp and TearDown both walk this list, so a window id added here is registered and unregistered
// together. Told() finds nothing for an id that is missing from it.
constexpr int kLogged[] = {22, 23, 24, 160, 161, 254, 255, 256, 318};

// Writes the total size, low byte first, over bytes 2 and 3. The caller must already have written
// the id and a two-byte placeholder. Two goods records give 4 + 2 * 13 = 30, so the bytes become
// 0x1E and 0x00.
Bytes Framed(tal::ByteWriter& w) {
    Bytes bytes = w.Bytes();
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

// Goods records {price, deal price, type, item id}, after an optional head.
Bytes Goods(uint16_t id, std::initializer_list<std::array<uint32_t, 4>> goods, std::vector<uint32_t> head = {}) {
    tal::ByteWriter w;
    w.U16(id);
    w.U16(0);
    // The head sits between the length and the first record. With the two words used for 0x0287,
    // records start at byte 12 instead of 4.
    for (uint32_t v : head) w.U32(v);
    for (const auto& g : goods) {
        w.U32(g[0]);
        w.U32(g[1]);
        w.U8(static_cast<uint8_t>(g[2]));
        w.U32(g[3]);
    }
    return Framed(w);
}

class NpcDealPacketsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table has to be on disk before LoadMsgStringTable runs, since
        // ResultsPrintALineAndCloseTheDeal compares the chat lines with MsgStr.
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText());
        LoadMsgStringTable(0);
        // The id is captured by value: the factory runs long after the loop variable is gone.
        for (int id : kLogged) UIWindowMgr::RegisterWindowClass(id, [id] { return new LogWindow(id); });
        UIWindowMgr::RegisterWindowClass(1, [] { return new ChatWindow; });
        UIWindowMgr::GetInstance().MakeWindow(1);
        // Cleared after the chat window is made, so each test starts from empty logs whatever
        // opening that window sent.
        g_told.clear();
        g_lines.clear();
    }
    void TearDown() override {
        for (int id : kLogged) UIWindowMgr::RegisterWindowClass(id, nullptr);
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        // The game state is shared by all tests in the process, so each field these tests change
        // is put back here; a leftover sellLock or partnerPortalFlag would alter the next test's
        // lists.
        CGameState& state = GetGameState();
        state.ClearShopLists();
        state.m_itemLists.inventory.clear();
        state.m_identity.cashPoints = state.m_identity.freeCashPoints = state.m_identity.partnerPortalFlag = 0;
        state.m_inventoryFlags.sellLock = 0;
        UIWindowMgr::ResetInstance();
    }
    bool Dispatch(const Bytes& packet) { return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())); }
    static std::vector<M> Told(int id) {
        std::vector<M> out;
        for (const M& m : g_told)
            if (m[0] == id) out.push_back(m);
        return out;
    }
    // Puts an identified item straight into the bag. The index is what a sell packet's records
    // refer to, and a nonzero worn value marks the item as equipped.
    static void Hold(int index, int itemId, int type, int count, int worn = 0) {
        ItemInfo item;
        item.index = index;
        item.SetItemId(itemId);
        item.type = type;
        item.count = count;
        item.wearState = worn;
        item.identified = 1;
        GetGameState().m_itemLists.inventory.push_back(item);
    }
    tal::test::TempDir dir{true};
    // Must stay declared before mode, which is constructed from its connection; members are
    // destroyed in reverse order, so the connection also outlives the mode.
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
};

TEST_F(NpcDealPacketsTest, GoodsOpenTheListAndTheCartInTheirModes) {
    ASSERT_TRUE(Dispatch(Goods(0x00C6, {{1000, 950, 0, 11701}, {1200, 1200, 4, 1201}})));
    const CGameState& state = GetGameState();
    ASSERT_EQ(state.GetShopItemCount(), 2);
    ItemInfo first;
    state.GetShopItemAt(first, 0);
    EXPECT_EQ(first.GetItemId(), 11701);
    EXPECT_EQ(first.price, 1000);
    EXPECT_EQ(first.secondPrice, 950);
    EXPECT_NE(first.index, 0) << "listed entries need an index";
    // Message 36 sets the mode and comes before 23. The list window 22 takes the sell mode in the
    // first value and the cash mode in the second, while the cart 23 takes the cash mode in the
    // first.
    EXPECT_EQ(Told(22), (std::vector<M>{{22, 36, 0, 0}, {22, 23, 0, 0}}));
    EXPECT_EQ(Told(23), (std::vector<M>{{23, 36, 0, 0}, {23, 23, 0, 0}}));
    EXPECT_EQ(mode.interactionFlag, 1);

    g_told.clear();
    ASSERT_TRUE(Dispatch(Goods(0x0287, {{300, 300, 0, 11701}}, {500, 120})));
    EXPECT_EQ(state.m_identity.cashPoints, 500);
    EXPECT_EQ(state.m_identity.freeCashPoints, 120);
    EXPECT_EQ(Told(22), (std::vector<M>{{22, 36, 0, 1}, {22, 23, 0, 0}})) << "cash mode";
    EXPECT_EQ(Told(23), (std::vector<M>{{23, 36, 1, 0}, {23, 23, 0, 0}}));

    g_told.clear();
    // With the flag set the same kind of packet opens nothing and prints one line. As g_lines is
    // not cleared within this test, the count of 1 also shows that the two accepted lists printed
    // none.
    GetGameState().m_identity.partnerPortalFlag = 1;
    ASSERT_TRUE(Dispatch(Goods(0x0287, {{300, 300, 0, 11701}}, {9, 9})));
    EXPECT_TRUE(Told(22).empty()) << "partner-portal accounts are refused";
    EXPECT_EQ(g_lines.size(), 1u);
}

TEST_F(NpcDealPacketsTest, TheNpcBuysWhatTheBagHoldsAndLeavesWornItems) {
    Hold(2, 11701, 0, 12);
    Hold(3, 2205, 5, 1, 0x100);
    Hold(4, 1201, 4, 1);
    tal::ByteWriter w;
    w.U16(0x00C7);
    w.U16(0);
    // Index 2 is a stack of 12, 3 is worn, 4 is a single blade and 77 is not in the bag, so two of
    // the four records survive.
    for (uint16_t index : {2, 3, 4, 77}) {
        w.U16(index);
        w.U32(25);
        w.U32(20);
    }
    ASSERT_TRUE(Dispatch(Framed(w)));
    const CGameState& state = GetGameState();
    ASSERT_EQ(state.GetShopItemCount(), 2) << "the worn cap and an index the bag lacks are left out";
    ItemInfo first;
    state.GetShopItemAt(first, 0);
    // The packet's records carry only an index and two prices, so the count of 12 has to come from
    // the bag item.
    EXPECT_EQ(first.count, 12);
    EXPECT_EQ(first.secondPrice, 20);
    EXPECT_EQ(Told(22), (std::vector<M>{{22, 36, 1, 0}, {22, 23, 0, 0}}));
    EXPECT_EQ(Told(24), (std::vector<M>{{24, 23, 0, 0}}));

    g_told.clear();
    // The id 0x07E3 with its low byte first, then the kind as a 32-bit 4. It is matched against
    // the item's type: 11701 has type 0 and drops out, 1201 has type 4 and stays.
    ASSERT_TRUE(Dispatch(Bytes{0xE3, 0x07, 4, 0, 0, 0}));
    EXPECT_EQ(state.GetShopItemCount(), 1) << "kind 4: the blade only";
    EXPECT_EQ(Told(161), (std::vector<M>{{161, 23, 4, 0}}));
}

TEST_F(NpcDealPacketsTest, TheSaleLockKeepsPersonalItemsOutOfTheSellList) {
    Hold(2, 11701, 0, 12);
    Hold(3, 11702, 0, 4);
    // Marks the item just added, index 3, as the one the lock holds back.
    GetGameState().m_itemLists.inventory.back().thirdFlag = 1;
    tal::ByteWriter w;
    w.U16(0x00C7);
    w.U16(0);
    for (uint16_t index : {2, 3}) {
        w.U16(index);
        w.U32(25);
        w.U32(20);
    }
    const Bytes packet = Framed(w);
    CGameState& state = GetGameState();
    // The same packet goes in twice without clearing the list between. The second pass expects 1,
    // so the handler must rebuild the list; appending would give 3.
    for (const auto& [lock, listed] : {std::pair{0, 2}, std::pair{1, 1}}) {
        state.m_inventoryFlags.sellLock = static_cast<uint8_t>(lock);
        ASSERT_TRUE(Dispatch(packet));
        EXPECT_EQ(state.GetShopItemCount(), listed) << "lock " << lock;
    }
}

TEST_F(NpcDealPacketsTest, ResultsPrintALineAndCloseTheDeal) {
    struct Case {
        Bytes packet;
        int message, cart;
    };
    // Byte 2 is the result code. It picks the message, and the packet id picks which cart closes:
    // 23 for 0x00CA, 24 for 0x00CB. Codes 9 and 7 stand for results other than the plain ones.
    const Case cases[] = {{{0xCA, 0, 0}, 54, 23}, {{0xCA, 0, 1}, 55, 23}, {{0xCA, 0, 9}, 57, 23},
                          {{0xCB, 0, 0}, 52, 24}, {{0xCB, 0, 7}, 53, 24}};
    for (const Case& c : cases) {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        windows.MakeWindow(22);
        windows.MakeWindow(c.cart);
        g_lines.clear();
        ASSERT_TRUE(Dispatch(c.packet));
        EXPECT_EQ(g_lines, (std::vector<std::string>{MsgStr(c.message)})) << int{c.packet[2]};
        // Closed windows are flushed first, so that the lookups below see the final state.
        windows.DeleteRemovedWindows();
        EXPECT_EQ(windows.GetWindow(22), nullptr);
        EXPECT_EQ(windows.GetWindow(c.cart), nullptr);
    }
}

TEST_F(NpcDealPacketsTest, ListsThatDoNotFillTheirPacketAreIgnored) {
    const Bytes good = Goods(0x00C6, {{10, 10, 0, 501}, {20, 20, 0, 502}});
    Bytes cut(good.begin(), good.end() - 1), padded = good;
    padded.push_back(0);
    // The length field is rewritten to the real size, leaving the record fit as the only mismatch:
    // 29 - 4 = 25 and 31 - 4 = 27, neither a multiple of the 13-byte record.
    for (Bytes* bad : {&cut, &padded}) {
        (*bad)[2] = static_cast<uint8_t>(bad->size());
        // A marker entry: a handler that cleared the list before checking the packet would leave 0
        // instead of 1.
        GetGameState().AppendShopItem(ItemInfo());
        g_told.clear();
        EXPECT_TRUE(Dispatch(*bad));
        EXPECT_EQ(GetGameState().GetShopItemCount(), 1) << "the list is left as it was";
        EXPECT_TRUE(Told(22).empty());
        GetGameState().ClearShopLists();
    }
    struct Case {
        uint16_t id;
        int minimum;
    };
    const Case cases[] = {{0x00C6, 4}, {0x00C7, 4}, {0x0287, 12}, {0x07E3, 6},
                          {0x00CA, 3}, {0x00CB, 3}, {0x0AA9, 4},  {0x0AAB, 5}};
    for (const Case c : cases) {
        tal::test::ExpectShortPacketsDropped(mode, c.id, c.minimum, 11);
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
    }
}

TEST_F(NpcDealPacketsTest, AParaShopListsStockedEntriesMatchedByIndex) {
    tal::ByteWriter w;
    w.U16(0x0AA9);
    w.U16(0);
    // The index is 10 + stock, which gives 9, 10 and 15, so the index 15 at the back identifies
    // the entry with stock 5. A stock of -1 is kept as the count, while 0 drops the entry.
    for (int32_t stock : {-1, 0, 5}) {
        w.U32(701);
        w.U8(3);
        w.U32(120);
        w.U32(static_cast<uint32_t>(stock));
        w.U16(25);
        w.U8(2);
        for (int i = 0; i < 4; ++i) w.U32(0);
        w.U16(static_cast<uint16_t>(10 + stock));
    }
    ASSERT_TRUE(Dispatch(Framed(w)));
    const ItemList& shop = GetGameState().m_itemLists.npcShop;
    ASSERT_EQ(shop.size(), 2u) << "an entry out of stock is not listed";
    EXPECT_EQ(shop.front().count, -1) << "unlimited";
    EXPECT_EQ(shop.back().index, 15);
    EXPECT_EQ(shop.front().indexMatch, 1);
    EXPECT_EQ(shop.front().barterWord, 2) << "weight in tenths";
    EXPECT_EQ(Told(255), (std::vector<M>{{255, 36, 0, 0}, {255, 23, 0, 0}}));
}

}  // namespace npc_deal_packets_test
