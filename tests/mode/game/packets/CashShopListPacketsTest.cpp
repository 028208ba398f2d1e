// The older cash shop's goods lists (0x08CA): one tab of the game state's
// cash lists refilled, with its records counted from the packet's length.
#include "ShortPacketCheck.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "ui/controls/ItemInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace cash_list_packets_test {

using Bytes = std::vector<uint8_t>;

// {id, length, count, tab, records...}; length: the packet's own unless given.
Bytes CashList(int16_t count, uint16_t tab, const std::vector<std::pair<uint32_t, uint32_t>>& records,
               size_t cut = 0) {
    tal::ByteWriter w;
    w.U16(0x08CA);
    w.U16(0);
    w.I16(count);
    w.U16(tab);
    for (const auto& [id, price] : records) {
        w.U32(id);
        w.U32(price);
    }
    Bytes bytes = w.Bytes();
    bytes.resize(bytes.size() - cut);
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

class CashShopListPacketsTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (int tab = 0; tab <= 10; ++tab) GetGameState().ClearCashTab(tab);
    }
    bool Dispatch(const Bytes& packet) { return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())); }
    static std::vector<int> IdsOf(int tab) {
        std::vector<int> ids;
        for (int i = 0; i < GetGameState().GetCashTabCount(tab); ++i) {
            ItemInfo item;
            GetGameState().GetCashTabItemAt(item, tab, i);
            ids.push_back(item.GetItemId());
        }
        return ids;
    }

    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
};

TEST_F(CashShopListPacketsTest, AListFillsItsTabWithShopRecords) {
    ASSERT_TRUE(Dispatch(CashList(2, 3, {{12010, 500}, {12011, 70}})));
    ASSERT_EQ(IdsOf(3), (std::vector<int>{12010, 12011}));
    ItemInfo item;
    GetGameState().GetCashTabItemAt(item, 3, 1);
    EXPECT_EQ(item.index, -1);
    EXPECT_EQ(item.type, 4);
    EXPECT_EQ(item.identified, 1);
    EXPECT_EQ(item.price, 70);
    EXPECT_EQ(item.secondPrice, 70) << "the unit price the totals use";
    EXPECT_EQ(item.bindWord, 3) << "the category word is the tab";

    ASSERT_TRUE(Dispatch(CashList(1, 8, {{12020, 900}})));
    GetGameState().GetCashTabItemAt(item, 8, 0);
    EXPECT_EQ(item.bindWord, 0xFFFF) << "the limited tab's own word";

    ASSERT_TRUE(Dispatch(CashList(1, 3, {{12030, 1}})));
    EXPECT_EQ(IdsOf(3), (std::vector<int>{12030})) << "a new list replaces the tab's";
}

TEST_F(CashShopListPacketsTest, RecordsAreCountedFromTheLengthAndBadTabsIgnored) {
    struct Case {
        Bytes packet;
        int tab;
        std::vector<int> ids;
    };
    const std::vector<std::pair<uint32_t, uint32_t>> three = {{13001, 10}, {13002, 20}, {13003, 30}};
    const Case cases[] = {
        {CashList(3, 5, three), 5, {13001, 13002, 13003}},
        {CashList(900, 5, three), 5, {13001, 13002, 13003}},     // a count past the packet
        {CashList(-4, 5, three), 5, {13001, 13002, 13003}},      // a negative count
        {CashList(1, 5, three), 5, {13001, 13002, 13003}},       // a count short of the records
        {CashList(3, 5, three, 3), 5, {13001, 13002}},           // the last record cut short
        {CashList(3, 5, {}), 5, {}},
        {CashList(3, 11, three), 11, {}},                        // no such tab: nothing kept
        {CashList(3, 0xFFFF, three), 10, {}},
    };
    for (const Case& c : cases) {
        for (int tab = 0; tab <= 10; ++tab) GetGameState().ClearCashTab(tab);
        EXPECT_TRUE(Dispatch(c.packet));
        EXPECT_EQ(IdsOf(c.tab), c.ids) << c.packet.size();
    }
    tal::test::ExpectShortPacketsDropped(mode, 0x08CA, 8, 11);
}

}  // namespace cash_list_packets_test
