// Vending and shop packets: the game state's shop lists, the window
// messages the shop windows get, the chat lines, and the merge call-off
// that goes to the server.
#include "ShortPacketCheck.h"
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "mode/game/packets/PacketTable.h"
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

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kShopOwner = 2100005;

class ShopRecordingMode : public CGameMode {
public:
    using CGameMode::CGameMode;
    using CGameMode::SendMsg;
    // Listing comes before forwarding, so nested messages appear in the order they start, and the
    // base class still acts on each of them.
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        told.push_back(msg);
        return CGameMode::SendMsg(msg, a, b, c, d);
    }
    std::vector<int> told;
};

// What the shop windows are sent: {window id, message, a, b}.
std::vector<std::array<intptr_t, 4>> g_shopWindowLog;
class ShopLogWindow : public UIWindow {
public:
    explicit ShopLogWindow(int windowId) : windowId_(windowId) {}
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        g_shopWindowLog.push_back({windowId_, msg, a, b});
        return 0;
    }

private:
    int windowId_;
};

// The chat window: the lines it is given.
std::vector<std::string> g_shopChatLines;
class ShopChatWindow : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        // For message 37 the first argument is a pointer to the text. It is copied into a string,
        // so the log doesn't depend on how long the sender keeps it.
        if (msg == 37) g_shopChatLines.emplace_back(reinterpret_cast<const char*>(a));
        return 0;
    }
};

constexpr int kShopLoggedWindows[] = {27, 28, 41, 43, 44, 45, 174, 175, 176, 177, 178, 179, 227, 254, 255, 256, 318};

struct ShopOption {
    int16_t id, value;
    uint8_t param;
};

// One shop record: 32 bytes up to the last card, then 25 bytes of options, which makes 57, and 6
// more with the look fields for 63. Type 4, identified 1, refine 7 and the cards are fixed, and
// tests check for them.
void ShopRecord(tal::ByteWriter& w, int32_t price, int16_t amount, int16_t index, int32_t itemId,
                const std::array<ShopOption, 5>& options, bool withLook) {
    w.U32(static_cast<uint32_t>(price));
    w.U16(static_cast<uint16_t>(amount));
    w.U16(static_cast<uint16_t>(index));
    w.U8(4);
    w.U32(static_cast<uint32_t>(itemId));
    w.U8(1);
    w.U8(0);
    w.U8(7);
    for (uint32_t card : {4001u, 0u, 0u, 4002u}) w.U32(card);
    // All five options are written, with zeros for the ones a test leaves out, since the record
    // has a fixed size.
    for (const ShopOption& o : options) {
        w.U16(static_cast<uint16_t>(o.id));
        w.U16(static_cast<uint16_t>(o.value));
        w.U8(o.param);
    }
    if (withLook) {
        w.U32(0x22);
        w.U16(9);
    }
}

// Fills in the total size at bytes 2 and 3. The caller must already have written the id and a
// two-byte placeholder there; otherwise this overwrites packet data.
Bytes ShopFramed(tal::ByteWriter& w) {
    Bytes bytes = w.Bytes();
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

Bytes ShopPacket(std::initializer_list<uint8_t> bytes) { return Bytes(bytes); }

class ShopPacketsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // "M<number>" for every number without a text of its own.
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText());
        LoadMsgStringTable(0);
        for (int id : kShopLoggedWindows)
            UIWindowMgr::RegisterWindowClass(id, [id] { return new ShopLogWindow(id); });
        UIWindowMgr::RegisterWindowClass(1, [] { return new ShopChatWindow; });
        // The chat window must be open to collect lines. It is made before the logs are cleared,
        // so nothing from its making counts.
        UIWindowMgr::GetInstance().MakeWindow(1);
        g_shopWindowLog.clear();
        g_shopChatLines.clear();
    }
    void TearDown() override {
        for (int id : kShopLoggedWindows) UIWindowMgr::RegisterWindowClass(id, nullptr);
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        // The lists live in the global game state, so each one these tests fill is emptied,
        // including cash tab 9.
        CGameState& state = GetGameState();
        state.ClearViewedVendingList();
        state.ClearMyVendingList();
        state.ClearShopMakeList();
        state.ClearShopLists();
        state.ClearCashTab(9);
        UIWindowMgr::ResetInstance();
    }
    bool Dispatch(const Bytes& packet) { return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())); }
    static bool IsOpen(int id) { return UIWindowMgr::GetInstance().GetWindow(id) != nullptr; }
    // The messages the window got, without the layout record its making sends.
    static std::vector<std::array<intptr_t, 4>> SentTo(int id) {
        // Message 34 is filtered out only when its last logged value is 0. The merge list arrives
        // as message 34 too, with its index count there, and must stay visible.
        std::vector<std::array<intptr_t, 4>> sent;
        for (const auto& m : g_shopWindowLog)
            if (m[0] == id && !(m[1] == 34 && m[3] == 0)) sent.push_back(m);
        return sent;
    }
    // `before` is a ChatCount taken earlier in the same test, so the result is what was printed
    // since then.
    static std::vector<std::string> NewChatLines(size_t before) {
        return std::vector<std::string>(g_shopChatLines.begin() + static_cast<std::ptrdiff_t>(before),
                                        g_shopChatLines.end());
    }
    static size_t ChatCount() { return g_shopChatLines.size(); }

    tal::test::TempDir dir{true};
    // Declared before the mode because the mode is built with its connection; members are
    // constructed in this order and destroyed in reverse.
    tal::test::QueuedConnection queued;
    ShopRecordingMode mode{queued.connection};
};

TEST_F(ShopPacketsTest, TheShopMakingWindowsTakeClampedSlotCounts) {
    struct Case {
        Bytes packet;
        int window;
        size_t valueSlot;
        int32_t stored;
    };
    // The first packet type clamps its count to 3 to 13 (1 becomes 3, 20 becomes 13, 9 stays) and
    // the second to 2 to 5. The third has a length field, takes its count from the fifth byte and
    // shares slot 0 and the limits of the first.
    const Case cases[] = {
        {ShopPacket({0x2D, 0x01, 1, 0}), 41, 0, 3},
        {ShopPacket({0x2D, 0x01, 20, 0}), 41, 0, 13},
        {ShopPacket({0x2D, 0x01, 9, 0}), 41, 0, 9},
        {ShopPacket({0x93, 0x0A, 9}), 174, 1, 5},
        {ShopPacket({0x93, 0x0A, 0}), 174, 1, 2},
        {ShopPacket({0x7E, 0x0A, 7, 0, 1, 5, 0, 6, 0}), 41, 0, 3},
        {ShopPacket({0x7E, 0x0A, 5, 0, 40}), 41, 0, 13},
    };
    CGameState& state = GetGameState();
    for (const Case& c : cases) {
        ItemInfo item;
        item.index = 3;
        item.count = 1;
        item.SetItemId(501);
        // An item left in the set-up list makes the later count of 0 meaningful: the packet itself
        // must have emptied the list.
        state.AddShopMakeItem(item, false, 0);
        ASSERT_TRUE(Dispatch(c.packet));
        EXPECT_EQ(state.m_shopFlags.setupValues[c.valueSlot], c.stored) << c.window;
        EXPECT_EQ(state.GetShopMakeCount(), 0) << "the set-up list starts empty";
        EXPECT_TRUE(IsOpen(c.window));
        UIWindowMgr::GetInstance().DeleteWindow(c.window);
        // The closed window is cleared away before the next case, since several cases open the
        // same id again.
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
    }
    EXPECT_TRUE(mode.told.empty());
}

TEST_F(ShopPacketsTest, AChatRoomOrATradeRefusesShopMaking) {
    // An open window 28 is enough to refuse all three packets.
    UIWindowMgr::GetInstance().MakeWindow(28);
    ASSERT_TRUE(Dispatch(ShopPacket({0x2D, 0x01, 5, 0})));
    ASSERT_TRUE(Dispatch(ShopPacket({0x93, 0x0A, 3})));
    ASSERT_TRUE(Dispatch(ShopPacket({0x7E, 0x0A, 5, 0, 4})));
    EXPECT_FALSE(IsOpen(41));
    EXPECT_FALSE(IsOpen(174));
    // The vector fixes both the number of messages and their order: three packets, three messages
    // to the mode.
    EXPECT_EQ(mode.told, (std::vector<int>{81, 299, 297}));

    UIWindowMgr::GetInstance().DeleteWindow(28);
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    mode.told.clear();
    mode.tradeBusy = 1;
    // The packet asks for 3, which is within the limits and would be stored if accepted. Finding 4
    // afterwards shows that the refusal came before the store.
    GetGameState().m_shopFlags.setupValues = {6, 4};
    ASSERT_TRUE(Dispatch(ShopPacket({0x93, 0x0A, 3})));
    EXPECT_EQ(mode.told, std::vector<int>{299}) << "a trade under way: only the refusal";
    EXPECT_EQ(GetGameState().m_shopFlags.setupValues[1], 4);
    EXPECT_FALSE(IsOpen(174));
}

TEST_F(ShopPacketsTest, AnotherPlayersShopFillsTheBrowsedListAndItsWindows) {
    tal::ByteWriter w;
    w.U16(0x0800);
    w.U16(0);
    w.U32(kShopOwner);
    w.U32(77);
    ShopRecord(w, 1500, 2, 5, 1201, {{{5, 10, 1}, {0, 0, 0}, {7, -3, 2}, {0, 0, 0}, {0, 0, 0}}}, true);
    ShopRecord(w, 90, 1, 6, 501, {}, true);
    Bytes packet = ShopFramed(w);
    // The stray byte is counted in the length field below: 12 header bytes and two records of 63
    // make 138, and this raises it to 139. So it is dropped for being less than a record, not for
    // lying outside the packet.
    packet.push_back(0xAB);  // a partial record is not read
    packet[2] = static_cast<uint8_t>(packet.size());
    ASSERT_TRUE(Dispatch(packet));

    CGameState& state = GetGameState();
    ASSERT_EQ(state.GetViewedVendingCount(), 2);
    ItemInfo item;
    state.GetViewedVendingItemAt(item, 0);
    EXPECT_EQ(item.price, 1500);
    // The record has one price, and both price fields are filled from it.
    EXPECT_EQ(item.secondPrice, 1500);
    EXPECT_EQ(item.count, 2);
    EXPECT_EQ(item.index, 5);
    EXPECT_EQ(item.type, 4);
    EXPECT_EQ(item.GetItemId(), 1201);
    EXPECT_EQ(item.identified, 1);
    EXPECT_EQ(item.refine, 7);
    EXPECT_EQ(item.cards[0], 4001);
    EXPECT_EQ(item.cards[3], 4002);
    EXPECT_EQ(item.location, 0x22);
    EXPECT_EQ(item.lookId, 9);
    ASSERT_EQ(item.optionCount, 2) << "the used options, the empty one between them skipped";
    EXPECT_EQ(item.options[0].id, 5);
    // Used options move together: the third one sent lands in slot 1.
    EXPECT_EQ(item.options[1].id, 7);
    // Sent as the 16-bit value 0xFFFD, so it has to be read back as signed.
    EXPECT_EQ(item.options[1].value, -3);
    EXPECT_EQ(item.options[1].param, 2);

    using M = std::array<intptr_t, 4>;
    // Both windows get the owner's id with message 28, but the shop id 77 goes to window 44 alone;
    // window 43 gets 0 in its place.
    EXPECT_EQ(SentTo(43), (std::vector<M>{{43, 23, 0, 0}, {43, 28, kShopOwner, 0}}));
    EXPECT_EQ(SentTo(44), (std::vector<M>{{44, 23, 0, 0}, {44, 28, kShopOwner, 77}}));
    EXPECT_EQ(mode.interactionFlag, 1);
}

TEST_F(ShopPacketsTest, TheOwnShopListAndItsClosing) {
    tal::ByteWriter w;
    w.U16(0x0136);
    w.U16(0);
    w.U32(0);
    // The own shop's record is the 57-byte form without look fields, behind an 8-byte header.
    // Reading it at the other size would misplace any record that follows.
    ShopRecord(w, 300, 4, 9, 601, {{{3, 1, 0}}}, false);
    ASSERT_TRUE(Dispatch(ShopFramed(w)));
    ASSERT_EQ(GetGameState().GetMyVendingCount(), 1);
    ItemInfo item;
    GetGameState().GetMyVendingItemAt(item, 0);
    EXPECT_EQ(item.index, 9);
    EXPECT_EQ(item.optionCount, 1);
    EXPECT_EQ(item.location, 0) << "the own record has no locations";

    // Both windows are opened first so that their closing can be observed.
    UIWindowMgr::GetInstance().MakeWindow(43);
    UIWindowMgr::GetInstance().MakeWindow(44);
    // The same packet with a length of 8 holds the header and no record, which means the shop is
    // over: the list is emptied and the windows close.
    ASSERT_TRUE(Dispatch(ShopPacket({0x36, 0x01, 8, 0, 0, 0, 0, 0})));
    EXPECT_EQ(GetGameState().GetMyVendingCount(), 0);
    EXPECT_FALSE(IsOpen(43));
    EXPECT_FALSE(IsOpen(44));
    // `told` isn't cleared in between, so this also shows that the filled list sent the mode
    // nothing.
    EXPECT_EQ(mode.told, std::vector<int>{40});
}

TEST_F(ShopPacketsTest, ARefusedPurchaseNamesTheItemByResult) {
    tal::ByteWriter w;
    w.U16(0x0800);
    w.U16(0);
    w.U32(kShopOwner);
    w.U32(1);
    ShopRecord(w, 10, 3, 4, 501, {}, true);
    ASSERT_TRUE(Dispatch(ShopFramed(w)));
    ItemInfo listed;
    GetGameState().GetViewedVendingItemAt(listed, 0);
    // The expected lines contain the item's display name, so it is taken from the listed item
    // instead of being written out here.
    const std::string name = listed.GetDisplayName();

    struct Case {
        uint16_t index;
        uint8_t result;
        std::vector<std::string> lines;
    };
    // Results 6, 7 and 15 print a fixed line, and 7 does so even for index 99, which isn't in the
    // shop. Result 1 has to name the item, so the same unknown index prints nothing. Result 3
    // prints nothing either.
    const Case cases[] = {
        {4, 6, {MsgStr(1695)}},
        {99, 7, {MsgStr(1797)}},
        {4, 15, {MsgStr(3701)}},
        {4, 1, {tal::FormatMessageText(MsgStr(229), {name, MsgStr(55)})}},
        {4, 2, {tal::FormatMessageText(MsgStr(229), {name, MsgStr(56)})}},
        {4, 4, {tal::FormatMessageText(MsgStr(240), {name, 2})}},
        {4, 5, {tal::FormatMessageText(MsgStr(281), {name, 2})}},
        {4, 8, {tal::FormatMessageText(MsgStr(229), {name, MsgStr(1878)})}},
        {4, 3, {}},
        {99, 1, {}},
    };
    for (const Case& c : cases) {
        const size_t before = ChatCount();
        // The amount 2 comes from this packet, not from the 3 the shop lists, and it is the number
        // the lines for results 4 and 5 show. The index is written as one byte with a zero above
        // it, so cases must stay below 256.
        ASSERT_TRUE(Dispatch(ShopPacket({0x35, 0x01, static_cast<uint8_t>(c.index), 0, 2, 0, c.result})));
        EXPECT_EQ(NewChatLines(before), c.lines) << int(c.result);
    }
}

TEST_F(ShopPacketsTest, OpenResultsCloseWindowsAndPrintTheirLines) {
    struct Case {
        uint8_t kind, result;
        bool closes41, closes174, closes175;
        std::vector<std::string> lines;
    };
    // Kind 100 concerns window 41 and kind 101 windows 174 and 175. Results 0 and 4 close the
    // first, 0 and 7 the others, and the remaining results leave the windows open and print a
    // line. Kind 102 does nothing.
    const Case cases[] = {
        {100, 0, true, false, false, {}},
        {100, 4, true, false, false, {}},
        {100, 8, false, false, false, {MsgStr(56)}},
        {100, 2, false, false, false, {MsgStr(2983)}},
        {101, 0, false, true, true, {}},  // the manager closes 175 with 174
        {101, 7, false, true, true, {}},
        {101, 8, false, false, false, {MsgStr(56)}},
        {101, 3, false, false, false, {MsgStr(1954)}},
        {102, 5, false, false, false, {}},
    };
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (const Case& c : cases) {
        // All three windows are open at the start of every case, so a closing that hits the wrong
        // one shows up too.
        for (int id : {41, 174, 175}) windows.MakeWindow(id);
        const size_t before = ChatCount();
        ASSERT_TRUE(Dispatch(ShopPacket({0x81, 0x0A, c.kind, c.result})));
        EXPECT_EQ(!IsOpen(41), c.closes41) << int(c.kind) << " " << int(c.result);
        EXPECT_EQ(!IsOpen(174), c.closes174) << int(c.kind) << " " << int(c.result);
        EXPECT_EQ(!IsOpen(175), c.closes175) << int(c.kind) << " " << int(c.result);
        EXPECT_EQ(NewChatLines(before), c.lines) << int(c.kind) << " " << int(c.result);
        // Windows closed by this case are cleared away before the next one opens the same ids.
        windows.DeleteRemovedWindows();
    }
}

TEST_F(ShopPacketsTest, TimedAndShortShopListsReachTheirFamilies) {
    using M = std::array<intptr_t, 4>;
    // Its header takes 17 bytes: id, length, owner, shop id, one flag byte and a 4-byte time.
    // Ordinary 63-byte records follow.
    tal::ByteWriter own;
    own.U16(0x0A8D);
    own.U16(0);
    own.U32(kShopOwner);
    own.U32(12);
    own.U8(1);
    own.U32(1700000000);
    ShopRecord(own, 55, 1, 2, 501, {}, true);
    ASSERT_TRUE(Dispatch(ShopFramed(own)));
    EXPECT_EQ(GetGameState().GetMyVendingCount(), 1);
    EXPECT_EQ(SentTo(45), (std::vector<M>{{45, 23, 0, 0}, {45, 28, 12, 0}})) << "the own shop keeps its shop id";

    tal::ByteWriter other;
    other.U16(0x0A91);
    other.U16(0);
    other.U32(kShopOwner);
    other.U32(13);
    other.U8(0);
    other.U32(1700000000);
    other.U32(5000);
    other.U32(0xFFFFFFFF);
    // Short entries of 11 bytes: price, amount, type and item id. They carry neither an index nor
    // an identified flag, so the reader numbers them itself and marks them as identified.
    for (uint32_t id : {601u, 602u}) {
        other.U32(250);
        other.U16(3);
        other.U8(2);
        other.U32(id);
    }
    ASSERT_TRUE(Dispatch(ShopFramed(other)));
    ASSERT_EQ(GetGameState().GetViewedVendingCount(), 2);
    ItemInfo second;
    GetGameState().GetViewedVendingItemAt(second, 1);
    EXPECT_EQ(second.index, 2) << "counted from 1";
    EXPECT_EQ(second.GetItemId(), 602);
    EXPECT_EQ(second.price, 250);
    EXPECT_EQ(second.identified, 1);
    // Window 177 also gets the 5000 from the packet's header, as message 119, after the list and
    // the owner.
    EXPECT_EQ(SentTo(177), (std::vector<M>{{177, 23, 0, 0}, {177, 28, kShopOwner, 0}, {177, 119, 5000, 0}}));
    EXPECT_EQ(SentTo(178), (std::vector<M>{{178, 23, 0, 0}, {178, 28, kShopOwner, 13}}));
    EXPECT_EQ(SentTo(179), (std::vector<M>{{179, 23, 0, 0}}));
    EXPECT_EQ(mode.interactionFlag, 1);
}

TEST_F(ShopPacketsTest, OtherCurrencyShopsTradeResultsAndTheNinthCashTab) {
    using M = std::array<intptr_t, 4>;
    tal::ByteWriter para;
    para.U16(0x0AA9);
    para.U16(0);
    // Two entries that differ in their count alone, 4 and 0, so the count decides that just one of
    // them is listed.
    for (uint32_t count : {4u, 0u}) {
        para.U32(701);
        para.U8(3);
        para.U32(120);
        para.U32(count);
        para.U16(95);
        para.U8(2);
        for (int i = 0; i < 4; ++i) para.U32(0);
        para.U16(8);
    }
    ASSERT_TRUE(Dispatch(ShopFramed(para)));
    EXPECT_EQ(GetGameState().m_itemLists.npcShop.size(), 1u) << "an entry without a count is not listed";
    EXPECT_EQ(GetGameState().m_itemLists.npcShop.front().barterWord, 9);
    EXPECT_EQ(SentTo(254), (std::vector<M>{{254, 36, 0, 0}, {254, 23, 0, 0}}));

    // The window's height follows the number of entries: two more of them raise it by 128, from
    // 120 to 248.
    for (const auto& [count, height] : {std::pair{2, 120}, std::pair{4, 248}}) {
        // Without this, the second pass would also see the messages of the first.
        g_shopWindowLog.clear();
        tal::ByteWriter trade;
        trade.U16(0x0AAB);
        trade.U16(0);
        trade.U8(1);
        for (int i = 0; i < count; ++i)
            for (int b = 0; b < 29; ++b) trade.U8(0);
        ASSERT_TRUE(Dispatch(ShopFramed(trade)));
        EXPECT_EQ(SentTo(256), (std::vector<M>{{256, 36, height, 0}, {256, 23, 0, 0}})) << count;
    }

    auto cashList = [](uint16_t status, uint32_t itemId) {
        tal::ByteWriter cash;
        cash.U16(0x0B4D);
        cash.U16(0);
        cash.U16(status);
        // One 24-byte entry. The checks below show where its values go: 400 is the price, and 10,
        // 20 and 30 become words 0, 1 and 2, although 30 is sent before the other two.
        for (uint32_t v : {itemId, 2u, 30u, 400u, 10u, 20u}) cash.U32(v);
        return ShopFramed(cash);
    };
    ASSERT_TRUE(Dispatch(cashList(0, 501)));
    ASSERT_EQ(GetGameState().GetCashTabCount(9), 1);
    ItemInfo cashItem;
    GetGameState().GetCashTabItemAt(cashItem, 9, 0);
    // Cash items have no inventory slot behind them, and the reader sets the index to -1.
    EXPECT_EQ(cashItem.index, -1);
    EXPECT_EQ(cashItem.price, 400);
    EXPECT_EQ(cashItem.bindWord, 8);
    EXPECT_EQ((std::array{cashItem.words[0], cashItem.words[1], cashItem.words[2]}), (std::array{10, 20, 30}));
    // Item 502 differs from the stored 501, so replacing the list would show.
    ASSERT_TRUE(Dispatch(cashList(1, 502)));
    GetGameState().GetCashTabItemAt(cashItem, 9, 0);
    EXPECT_EQ(cashItem.GetItemId(), 501) << "status 1 keeps the previous list";
}

TEST_F(ShopPacketsTest, AnEmptyMergeListCallsTheMergeOffByteExact) {
    using M = std::array<intptr_t, 4>;
    // A length of 4 is the bare header, a list without indexes. The answer is two bytes and no
    // window opens.
    ASSERT_TRUE(Dispatch(ShopPacket({0x6D, 0x09, 4, 0})));
    EXPECT_EQ(queued.Sent(), (Bytes{0x74, 0x09}));
    EXPECT_FALSE(IsOpen(227));

    // Nine bytes: the 4-byte header, the indexes 3 and 7, and half an index that must not be
    // counted.
    ASSERT_TRUE(Dispatch(ShopPacket({0x6D, 0x09, 9, 0, 3, 0, 7, 0, 0xEE})));
    // The two bytes are still the call-off from the empty list.
    EXPECT_EQ(queued.Sent().size(), 2u) << "a list with indexes sends nothing";
    const auto sent = SentTo(227);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][1], 34);
    EXPECT_EQ(sent[0][3], 2) << "whole indexes only";

    const size_t before = ChatCount();
    ASSERT_TRUE(Dispatch(ShopPacket({0x6F, 0x09, 5, 0, 6, 0, 0})));
    EXPECT_EQ(SentTo(227).back(), (M{227, 60, 5, 6}));
    EXPECT_FALSE(IsOpen(227)) << "closed after every result";
    // Window 227 is already closed when this second result arrives, and its line is printed all
    // the same.
    ASSERT_TRUE(Dispatch(ShopPacket({0x6F, 0x09, 5, 0, 6, 0, 2})));
    EXPECT_EQ(NewChatLines(before), (std::vector<std::string>{MsgStr(2171), MsgStr(2173)}));

    ASSERT_TRUE(Dispatch(ShopPacket({0xBD, 0x0A, 1, 2, 0, 0, 3, 0, 4, 0})));
    // The four bytes 1, 2, 0, 0 are read least significant first and give 0x0201; the words 3 and
    // 4 follow, and the second of them is checked.
    EXPECT_EQ(GetGameState().m_cartLimits.value, 0x0201u);
    EXPECT_EQ(GetGameState().m_cartLimits.words[1], 4);
}

TEST_F(ShopPacketsTest, ShortAndGarbagePacketsAreDropped) {
    struct Case {
        uint16_t id;
        int minimum;
    };
    // The minimum is the part a packet can't do without. For lists it is the header before the
    // first record, such as 17 for 0x0A8D and 25 for 0x0A91, because an empty list is still valid.
    const Case cases[] = {{0x012D, 4},  {0x0800, 12}, {0x0133, 8},  {0x0136, 8},  {0x0135, 7},  {0x0A81, 4},
                          {0x0A8D, 17}, {0x0A91, 25}, {0x0A93, 3},  {0x0A7E, 5},  {0x0AA9, 4},  {0x0AAB, 5},
                          {0x0B4D, 6},  {0x0ABD, 10}, {0x096D, 4},  {0x096F, 7}};
    for (const Case c : cases) {
        tal::test::ExpectShortPacketsDropped(mode, c.id, c.minimum, 7);
        // Packets that are long enough may open or close windows, so removed ones are cleared away
        // before the next id.
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
    }
}

}  // namespace
