// The barter offers through the handler table: each refills its manager and
// makes its two windows, which are told to rebuild; a damaged list changes
// nothing and makes no window.
#include "ItemPacketFixture.h"
#include "contents/barter/CBarterMarketItemMgr.h"
#include "contents/barter/CExpandedBarterMarketItemMgr.h"

#include <gtest/gtest.h>

namespace tal::test {
namespace {

// The message number with which a window is told to rebuild.
constexpr int kRebuild = 23;

// Writes one 25-byte entry per pair. An entry asks for 25 of item 7001 for each piece and gives
// the weight as 80; a count of -1 stands for unlimited stock.
Bytes Offer(const std::vector<std::pair<int32_t, int32_t>>& slotsAndCounts) {
    PacketBuilder p(0x0B0E);
    for (const auto& [slot, count] : slotsAndCounts) {
        p.w.U32(5101);
        p.w.U8(3);
        p.w.I32(count);
        p.w.I32(7001);
        p.w.I32(25);
        p.w.I32(80);
        p.w.I32(slot);
    }
    return p.Done();
}

// After the four header bytes comes the entry count, then entries of 26 bytes, each followed by 12
// bytes per currency. The damaged packets below rely on these offsets.
Bytes ExpandedOffer(int32_t count, int32_t currencies) {
    PacketBuilder p(0x0B56);
    p.w.I32(count);
    for (int32_t i = 0; i < count; ++i) {
        p.w.U32(6201);
        p.w.U16(5);
        p.w.I32(4);
        p.w.I32(60);
        p.w.I32(i);
        p.w.I32(1000);
        p.w.I32(currencies);
        for (int32_t c = 0; c < currencies; ++c) {
            p.w.U32(7101);
            p.w.U16(0);
            p.w.I32(2);
            p.w.U16(0);
        }
    }
    return p.Done();
}

class BarterListPacketsTest : public ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        Probe<334>();
        Probe<335>();
        Probe<341>();
        Probe<342>();
        // The managers are shared by all tests, so each is made only if it is absent, and both are
        // emptied before and after every test.
        if (!CBarterMarketItemMgr::GetInstance()) CBarterMarketItemMgr::CreateInstance();
        if (!CExpandedBarterMarketItemMgr::GetInstance()) CExpandedBarterMarketItemMgr::CreateInstance();
        barter = CBarterMarketItemMgr::GetInstance();
        expanded = CExpandedBarterMarketItemMgr::GetInstance();
        barter->ClearAll();
        expanded->ClearAll();
    }
    void TearDown() override {
        barter->ClearAll();
        expanded->ClearAll();
        ItemPacketTest::TearDown();
    }
    // Exactly one rebuild message with zero values, so a second one would fail the comparison.
    static std::vector<WindowNote> Rebuilt() { return {{kRebuild, 0, 0}}; }

    CBarterMarketItemMgr* barter = nullptr;
    CExpandedBarterMarketItemMgr* expanded = nullptr;
};

TEST_F(BarterListPacketsTest, AnOfferRefillsTheMarketAndRebuildsBothWindows) {
    ASSERT_TRUE(Handle(Offer({{0, 3}, {1, -1}})));
    ASSERT_EQ(barter->GetItemList().size(), 2u);
    EXPECT_EQ(barter->GetItemCount(0), 3);
    // The weight is sent in tenths: 80 is read back as 8.
    EXPECT_EQ(barter->GetItemWeight(0), 8);
    EXPECT_TRUE(barter->GetItemList()[1].unlimited);
    EXPECT_EQ(ProbeNotes()[334], Rebuilt());
    EXPECT_EQ(ProbeNotes()[335], Rebuilt());

    // With the market window open, an offer taken whole rebuilds it.
    ItemCombineEntry all;
    ASSERT_TRUE(barter->FindItem(0, all));
    // Selecting all three pieces sends window 334 a second rebuild and sets the need to 3 times
    // 25, which is 75 of item 7001.
    barter->SelectItem(all);
    EXPECT_EQ(ProbeNotes()[334].size(), 2u);
    EXPECT_EQ(barter->GetNeedItemMap().at(7001), 75);

    // An empty offer empties the lists and the needs, and still makes both.
    ProbeNotes().clear();
    // With both windows deleted and the notes emptied, the rebuild messages below can only come
    // from windows made by the empty offer.
    UIWindowMgr::GetInstance().DeleteWindow(334);
    UIWindowMgr::GetInstance().DeleteWindow(335);
    ASSERT_TRUE(Handle(Offer({})));
    EXPECT_TRUE(barter->GetItemList().empty());
    EXPECT_EQ(barter->GetSelectedItemCount(), 0);
    EXPECT_TRUE(barter->GetNeedItemMap().empty());
    EXPECT_EQ(ProbeNotes()[334], Rebuilt());
    EXPECT_EQ(ProbeNotes()[335], Rebuilt());
    EXPECT_TRUE(ProbeNotes()[341].empty());
}

TEST_F(BarterListPacketsTest, AnExpandedOfferRefillsItsMarketAndRebuildsBothWindows) {
    // A selection left over from before the offer. The new list must clear it along with its
    // price, since it refers to an entry that is no longer offered.
    ItemListEntry stale;
    stale.entryIndex = 9;
    stale.count = 1;
    stale.price = 5;
    expanded->SelectItem(stale);
    ASSERT_TRUE(Handle(ExpandedOffer(2, 1)));
    EXPECT_EQ(expanded->GetItems().size(), 2u);
    EXPECT_EQ(expanded->GetSelectedItemCount(), 0);
    EXPECT_EQ(expanded->GetPriceTotal(), 0);
    EXPECT_FLOAT_EQ(expanded->GetItemWeight(1), 6.0f);
    EXPECT_EQ(ProbeNotes()[341], Rebuilt());
    EXPECT_EQ(ProbeNotes()[342], Rebuilt());
    EXPECT_TRUE(ProbeNotes()[334].empty());
}

// One good offer per market comes first, so that a damaged one has something to overwrite. Each
// list must still hold its single entry at the end.
TEST_F(BarterListPacketsTest, DamagedOffersChangeNothingAndMakeNoWindow) {
    ASSERT_TRUE(Handle(Offer({{0, 3}})));
    ASSERT_TRUE(Handle(ExpandedOffer(1, 1)));
    ProbeNotes().clear();
    for (int id : {334, 335, 341, 342}) UIWindowMgr::GetInstance().DeleteWindow(id);

    // The first entry is whole and the second lacks its last three bytes. The first must not be
    // taken on its own.
    Bytes cut = Offer({{0, 3}, {1, 4}});
    cut.resize(cut.size() - 3);
    Bytes overCounted = ExpandedOffer(2, 1);
    // Offset 4 is the low byte of the entry count, which now claims three entries where two
    // follow.
    overCounted[4] = 3;
    Bytes manyCurrencies = ExpandedOffer(1, 1);
    // The offset is 4 for the header, 4 for the entry count and 22 for the fields before it. The
    // entry now claims 255 currencies but has one.
    manyCurrencies[30] = 0xFF;  // the item's currency count
    Bytes trailing = ExpandedOffer(1, 0);
    // One byte too many after a complete entry is refused as well.
    trailing.push_back(0);
    for (const Bytes& packet : {cut, overCounted, manyCurrencies, trailing}) {
        // Each packet goes to the handler directly, to see it refused, and then through Dispatch.
        // Neither way may change a list or open a window.
        EXPECT_FALSE(Handle(packet.data(), static_cast<int>(packet.size())));
        Dispatch(packet);
    }
    EXPECT_EQ(barter->GetItemList().size(), 1u);
    EXPECT_EQ(expanded->GetItems().size(), 1u);
    for (int id : {334, 335, 341, 342}) {
        EXPECT_TRUE(ProbeNotes()[id].empty()) << id;
        EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(id), nullptr) << id;
    }
}

}  // namespace
}  // namespace tal::test
