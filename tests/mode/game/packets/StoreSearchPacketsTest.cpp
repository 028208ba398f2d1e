// The store search's received packets: the window's opening, the pages of
// 141-byte records (counted from the length, cut ones refused whole), the
// failure code and the found store's cell.
#include "ItemPacketFixture.h"
#include "ShortPacketCheck.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "script/CLuaMgr.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace store_packets_test {

using tal::test::Bytes;
using tal::test::PacketBuilder;
using tal::test::ProbeNotes;
using tal::test::WindowNote;

constexpr int kStoreWnd = 181;

struct Offer {
    int32_t storeId, vendorId;
    std::string name;  // up to 80 bytes; 80 leave no zero
    int32_t itemId;
    uint8_t kind;
    int32_t price;
    uint16_t quantity;
    uint8_t refine;
};

// Writes one record of exactly 141 bytes: 4 + 4 + 80 + 4 + 1 + 4 + 2 + 1 = 100 for the fields, 16
// for the four cards, and 5 options of 5 bytes each for the other 25. The order and widths must
// stay as they are, because the page tests below compute their lengths from 141.
void OfferRecord(tal::ByteWriter& w, const Offer& o) {
    w.I32(o.storeId);
    w.I32(o.vendorId);
    w.FixedString(o.name, 80);
    w.I32(o.itemId);
    w.U8(o.kind);
    w.I32(o.price);
    w.U16(o.quantity);
    w.U8(o.refine);
    for (int32_t card : {4201, 0, 4202, 0}) w.I32(card);
    // The used options sit in slots 0 and 2 with an empty one between them, so a reader that
    // closed the gap would be noticed.
    const int16_t options[5][2] = {{11, 5}, {0, 0}, {23, -4}, {0, 0}, {0, 0}};
    for (const auto& option : options) {
        w.I16(option[0]);
        w.I16(option[1]);
        w.U8(7);
    }
}

// The header is 7 bytes: the id, a 16-bit length, and the three single bytes for first page, more
// pages and the counter. An empty offer list gives a valid packet of just these 7.
Bytes ResultsPacket(bool first, bool more, uint8_t left, const std::vector<Offer>& offers) {
    PacketBuilder p(0x0836);
    p.w.U8(first ? 1 : 0);
    p.w.U8(more ? 1 : 0);
    p.w.U8(left);
    for (const Offer& o : offers) OfferRecord(p.w, o);
    return p.Done();
}

// The fields are derived from n, so a result tells which offer it came from: number 2 has store
// 7002, vendor 3900002, price 200 and quantity 2.
Offer OfferNumber(int n) {
    return {7000 + n, 3900000 + n, "Stall " + std::to_string(n), 1301, 5, 100 * n, static_cast<uint16_t>(n), 3};
}

class StoreSearchPacketsTest : public tal::test::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        Probe<kStoreWnd>();
        // The script has to be on disk before LoadFile below reads it. Its function gives the same
        // four numbers for any id.
        dir.Write("wnd.lua", "function GetWindowInfo(id) return 460, 390, 282, 190 end\n");
        CGameState& state = GetGameState();
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        ASSERT_TRUE(state.m_luaMgr->LoadFile("wnd", false, true));
        state.ResetStoreSearch();
        // Set explicitly besides the reset, so the opening test can see the packet turn it to 1.
        state.m_storeSearch.open = 0;
    }
    void TearDown() override {
        GetGameState().ResetStoreSearch();
        GetGameState().m_storeSearch.open = 0;
        // The Lua manager made in SetUp belongs to the global game state, so it is closed here,
        // before the base fixture is taken down.
        GetGameState().CloseLuaMgr();
        ItemPacketTest::TearDown();
    }
    static StoreSearch& Search() { return GetGameState().m_storeSearch; }
    static std::vector<WindowNote>& Notes() { return ProbeNotes()[kStoreWnd]; }
};

TEST_F(StoreSearchPacketsTest, OpeningStoresTheCountersAndMakesTheWindow) {
    // Little-endian again: id 0x083A, then 1 as a 16-bit value for confirmValue, then 4 as one
    // byte for counter1.
    Dispatch({0x3A, 0x08, 0x01, 0x00, 0x04});
    EXPECT_EQ(Search().confirmValue, 1);
    EXPECT_EQ(Search().counter1, 4);
    EXPECT_EQ(Search().open, 1);
    EXPECT_NE(UIWindowMgr::GetInstance().GetWindow(kStoreWnd), nullptr);
}

TEST_F(StoreSearchPacketsTest, RecordsAreReadFieldByField) {
    // The name fills its field, so reading has to stop after 80 bytes; running on to the next zero
    // would pull the item id into the name.
    Offer full = OfferNumber(1);
    full.name = std::string(80, 'n');  // no zero: the name is the whole field
    Offer cut = OfferNumber(2);
    // The carriage return is part of the name and must come through unchanged.
    cut.name = "Tamsin's Forge\rhammers mended";
    ASSERT_TRUE(Handle(ResultsPacket(true, true, 3, {full, cut})));
    const auto& results = Search().results;
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].storeName, std::string(80, 'n'));
    EXPECT_EQ(results[1].storeName, "Tamsin's Forge\rhammers mended");
    const StoreSearchResult& r = results[1];
    EXPECT_EQ(r.storeId, 7002);
    EXPECT_EQ(r.vendorId, 3900002);
    EXPECT_EQ(r.price, 200);
    EXPECT_EQ(r.quantity, 2);
    EXPECT_EQ(r.item.GetItemId(), 1301);
    EXPECT_EQ(r.item.type, 5);
    EXPECT_EQ(r.item.refine, 3);
    // The record has no such field; the reader sets it for every found item.
    EXPECT_EQ(r.item.identified, 1);
    EXPECT_EQ(r.item.cards[0], 4201);
    EXPECT_EQ(r.item.cards[2], 4202);
    // Counts the used options, not the highest slot. Unlike the stacks that arrive in storage,
    // these options keep their slots, so the second one is at index 2.
    EXPECT_EQ(r.item.optionCount, 2) << "options with a non-zero index";
    EXPECT_EQ(r.item.options[2].id, 23);
    EXPECT_EQ(r.item.options[2].value, -4);
    EXPECT_EQ(r.item.options[2].param, 7);
    // counter1 is the header's last byte, and counter2 is the flag for more pages.
    EXPECT_EQ(Search().counter1, 3);
    EXPECT_EQ(Search().counter2, 1);
}

TEST_F(StoreSearchPacketsTest, AFirstPageReplacesAndLaterPagesAppend) {
    UIWindowMgr::GetInstance().MakeWindow(kStoreWnd);
    // Forgets what the window was told while it was being made, so that only the pages' notes are
    // compared.
    Notes().clear();
    std::vector<Offer> ten;
    for (int i = 1; i <= 10; ++i) ten.push_back(OfferNumber(i));
    Dispatch(ResultsPacket(true, true, 4, ten));
    Dispatch(ResultsPacket(false, false, 4, {OfferNumber(11), OfferNumber(12)}));
    EXPECT_EQ(Search().results.size(), 12u);
    EXPECT_EQ(Search().results.back().storeId, 7012);
    EXPECT_EQ(Search().counter2, 0);
    // Two pages leave three notes: 372 comes once, ahead of the others, and 169 twice.
    EXPECT_EQ(Notes(), (std::vector<WindowNote>{{60, 1, 372}, {60, 1, 169}, {60, 1, 169}}));

    // The first-page flag drops all 12 earlier results before the new one is added.
    Dispatch(ResultsPacket(true, false, 3, {OfferNumber(20)}));
    ASSERT_EQ(Search().results.size(), 1u);
    EXPECT_EQ(Search().results[0].storeId, 7020);
}

TEST_F(StoreSearchPacketsTest, DamagedPagesAreRefusedWhole) {
    // This is the answer that has to survive: one result, store 7001, with counter1 at 4. The
    // damaged pages carry 2 there, so a header applied before the length check would show.
    Dispatch(ResultsPacket(true, true, 4, {OfferNumber(1)}));
    const Bytes good = ResultsPacket(true, false, 2, {OfferNumber(5), OfferNumber(6)});
    const struct {
        const char* name;
        int length;  // of good's bytes, its length field patched to match
    } cases[] = {
        {"header only is an empty page", 7}, {"cut second record", 7 + 141 + 140}, {"one byte over", 7 + 141 + 1},
        {"short header", 6}, {"no header", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes packet(good.begin(), good.begin() + std::min<size_t>(good.size(), static_cast<size_t>(c.length)));
        packet.resize(static_cast<size_t>(c.length), 0);
        // The length field is patched to the new size so that the two agree and the record count
        // is what gets tested: 288 is 0x0120, written as 20 01. The two-byte packet has no such
        // field.
        if (packet.size() >= 4) packet[2] = static_cast<uint8_t>(c.length), packet[3] = static_cast<uint8_t>(c.length >> 8);
        const bool accepted = Handle(packet);
        if (c.length == 7) {
            EXPECT_TRUE(accepted);
            EXPECT_TRUE(Search().results.empty());
            // The empty page was a valid first page and cleared the results, so the earlier answer
            // is put back for the rows that follow.
            Dispatch(ResultsPacket(true, true, 4, {OfferNumber(1)}));
            continue;
        }
        EXPECT_FALSE(accepted);
        ASSERT_EQ(Search().results.size(), 1u) << "the earlier answer stands";
        EXPECT_EQ(Search().results[0].storeId, 7001);
        EXPECT_EQ(Search().counter1, 4);
    }
}

TEST_F(StoreSearchPacketsTest, FailureCodesAndTheFoundStoresCell) {
    UIWindowMgr::GetInstance().MakeWindow(kStoreWnd);
    Notes().clear();
    Dispatch({0x37, 0x08, 0x02});
    EXPECT_EQ(Notes(), (std::vector<WindowNote>{{60, 1, 2}}));
    // 0x0028 is 40, and FE FF read as a signed 16-bit number is -2.
    Dispatch({0x3D, 0x08, 0x28, 0x00, 0xFE, 0xFF});
    EXPECT_EQ(Search().ids[0], 40);
    EXPECT_EQ(Search().ids[1], -2) << "signed: a negative cell draws no mark";
}

TEST_F(StoreSearchPacketsTest, ShortPacketsAreDropped) {
    // The minimum lengths 5, 3 and 6 are the sizes of the complete packets sent in the tests
    // above.
    tal::test::ExpectShortPacketsDropped(mode, 0x083A, 5, 3);
    tal::test::ExpectShortPacketsDropped(mode, 0x0837, 3, 5);
    tal::test::ExpectShortPacketsDropped(mode, 0x083D, 6, 7);
}

}  // namespace store_packets_test
