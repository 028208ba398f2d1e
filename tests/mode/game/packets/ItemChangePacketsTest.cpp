// Item changes (a trade partner's offer, refined and enchanted items), the
// fifth and sixth equipment sets, and the announcements of the broadcast
// balloon.
#include "gamestate/ServerRates.h"
#include "mode/game/packets/ItemPacketFixture.h"
#include "ui/controls/UIBalloonText.h"

namespace {

using tal::test::Bytes;
using tal::test::ChatNotes;
using tal::test::PacketBuilder;
using tal::test::ProbeNotes;

// Feeds hand-built packets through the game mode's dispatch and checks what they leave in the game
// state, the chat, the probe windows and the broadcast balloon. Item() makes the records the state
// starts with, while Changed() and Options() lay out packet bytes that must alter them. The state
// is global, so steps within one test build on each other: a set slot filled by one packet is what
// the next must keep or empty.
class ItemChangePacketsTest : public tal::test::ItemPacketTest {
protected:
    static ItemInfo Item(int32_t index, int32_t itemId, int32_t wearState = 0) {
        ItemInfo item;
        item.index = index;
        item.SetItemId(itemId);
        item.count = 1;
        item.identified = 1;
        item.wearState = wearState;
        return item;
    }
    // Writes 5 bytes for each slot. A slot with id 0 still carries value 1 and a last byte of 2,
    // so a handler that judged a slot by anything but its id would count the empty ones too.
    static void Options(tal::ByteWriter& w, std::initializer_list<int16_t> ids) {
        for (int16_t id : ids) {
            w.I16(id);
            w.I16(static_cast<int16_t>(id + 1));
            w.U8(2);
        }
    }
    // The fixed form has no length field: 2 bytes of id, 2 of index, 1 of damaged, 2 of refine, 16
    // of cards and 25 of options, 48 in all.
    static Bytes Changed(uint16_t index, uint8_t damaged, uint16_t refine) {
        PacketBuilder p(0x0B13, false);
        p.w.U16(index);
        p.w.U8(damaged);
        p.w.U16(refine);
        for (uint32_t c : {4001u, 4002u, 0u, 0u}) p.w.U32(c);
        Options(p.w, {0, 9, 0, 11, 0});
        return p.Done();
    }
};

TEST_F(ItemChangePacketsTest, AChangedItemIsWrittenBackWhereItWasFound) {
    CGameState& s = GetGameState();
    s.AddInventoryItem(Item(3, 1201), false);
    s.EquipItem(Item(4, 2205, 0x0100));
    s.SetCostumeItem(Item(5, 19001, 0x0400));
    Probe<12>();
    UIWindowMgr::GetInstance().MakeWindow(12);
    // Index 3 lies in the inventory, 4 is worn, 5 is in the costume set and 99 is nowhere, so the
    // same form is tried against three places and a miss.
    for (uint16_t index : {3, 4, 5, 99}) Dispatch(Changed(index, 1, 7));
    const ItemInfo inInventory = Inventory(3);
    ItemInfo worn, costume;
    // Slot numbers come from location bits: 0x0100 is bit 8 and gives slot 8. The costume set
    // numbers its slots on its own, and 0x0400 is its slot 8.
    s.GetEquipItem(worn, 8);
    s.GetCostumeEquipItem(costume, 8);
    for (const ItemInfo* item : std::initializer_list<const ItemInfo*>{&inInventory, &worn, &costume}) {
        SCOPED_TRACE(item->index);
        EXPECT_EQ(item->refine, 7);
        EXPECT_EQ(item->damaged, 1);
        EXPECT_EQ(item->cards[1], 4002);
        // Options {0, 9, 0, 11, 0} close up to two entries, 9 first and 11 second.
        ASSERT_EQ(item->optionCount, 2);
        EXPECT_EQ(item->options[0].id, 9);
        EXPECT_EQ(item->options[1].id, 11);
    }
    EXPECT_EQ(ProbeNotes()[12].size(), 3u) << "the collection window hears of each change found";
    EXPECT_FALSE(s.HasInventoryIndex(0)) << "an index found nowhere adds no empty record";
    EXPECT_EQ(s.GetInventoryCount(), 1);

    // The inventory-only change.
    PacketBuilder p(0x0AB9, false);
    p.w.U16(3);
    p.w.U16(9);
    for (int c = 0; c < 4; ++c) p.w.U32(0);
    // Just the fifth slot is used, and the item had two options before, so a count of 1 with 21 in
    // front shows the old options replaced, not added to.
    Options(p.w, {0, 0, 0, 0, 21});
    Dispatch(p.Done());
    EXPECT_EQ(Inventory(3).refine, 9);
    EXPECT_EQ(Inventory(3).optionCount, 1);
    EXPECT_EQ(Inventory(3).options[0].id, 21);
    EXPECT_EQ(Inventory(3).damaged, 1) << "this form leaves the damaged flag";
}

TEST_F(ItemChangePacketsTest, ATradePartnersOfferOfAnItemOrOfMoney) {
    // An item id of 0 marks an offer of money, with the count field holding the amount; with id
    // 1201 the same layout describes an item.
    auto offer = [](uint32_t itemId, int32_t count) {
        PacketBuilder p(0x0A96, false);
        p.w.U32(itemId);
        p.w.U8(4);
        p.w.I32(count);
        p.w.U8(1);
        p.w.U8(0);
        p.w.U8(5);
        for (int c = 0; c < 4; ++c) p.w.U32(0);
        Options(p.w, {3, 0, 0, 0, 0});
        p.w.U32(2);
        p.w.U16(17);
        return p.Done();
    };
    Dispatch(offer(0, -500));
    // The amount is read as signed, so -500 arrives as it was sent.
    EXPECT_EQ(GetGameState().m_exchangeMoney.partner, -500);
    Dispatch(offer(1201, 1));
    ItemInfo offered;
    // The blade sits in slot 0 although money was offered first: money takes no item slot.
    GetGameState().GetPartnerExchangeItem(offered, 0);
    EXPECT_EQ(offered.itemId, "1201");
    // The packet carries no list index, and the offered record holds -1 in its place.
    EXPECT_EQ(offered.index, -1);
    EXPECT_EQ(offered.refine, 5);
    EXPECT_EQ(offered.location, 2);
    EXPECT_EQ(offered.lookId, 17);
    EXPECT_EQ(offered.optionCount, 1);
}

TEST_F(ItemChangePacketsTest, AnnouncementsFillTheBroadcastBalloonAndTheChat) {
    PacketBuilder refine(0x0ADA, false);
    const std::string name = "Mirelda";
    for (size_t i = 0; i < 24; ++i) refine.w.U8(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    refine.w.U32(1201);
    refine.w.U8(8);
    refine.w.U8(0);
    Dispatch(refine.Done());
    // The expected name comes from an identified item without refinement, since the message text
    // itself supplies the +8.
    ItemInfo blade;
    blade.SetItemId(1201);
    blade.identified = 1;
    const std::string line = "M3272 Mirelda +8 " + blade.GetDisplayName();
    EXPECT_EQ(ChatTexts(), (std::vector<std::string>{line}));
    EXPECT_EQ(ChatNotes().back().colour, 0x0062B0FFu);
    auto* balloon = dynamic_cast<UITransBalloonText*>(mode.OpenBroadcastBalloon());
    ASSERT_NE(balloon, nullptr);
    ASSERT_FALSE(balloon->lines.empty());
    // The balloon may break the text, so its first line is compared with just the beginning of the
    // message.
    EXPECT_EQ(balloon->lines[0], line.substr(0, balloon->lines[0].size()));
    EXPECT_EQ(balloon->y, 51);

    // Rates: two kind-0 records, the second counts; kind 1 is not shown.
    GetServerRates().current = 4;
    ChatNotes().clear();
    // Three totals come first, then records of 13 bytes: a kind and three numbers. Values are
    // thousandths, so 1500 prints as 1.5; the third total, 3500, heads the second rate line and
    // 2500 the third. Kind 1's 900 would print as 0.9, which no line holds.
    PacketBuilder rates(0x097B);
    for (int32_t r : {1500, 2500, 3500}) rates.w.I32(r);
    for (auto [kind, v] : {std::pair<uint8_t, int32_t>{0, 100}, {0, 200}, {1, 900}, {3, 300}, {2, 400}}) {
        rates.w.U8(kind);
        rates.w.I32(v);
        rates.w.I32(v + 1);
        rates.w.I32(v + 2);
    }
    Dispatch(rates.Done());
    EXPECT_EQ(GetServerRates().previous, 4);
    const std::string rule(66, '=');
    EXPECT_EQ(ChatTexts(), (std::vector<std::string>{rule, "M1933 1.5/0.2/0.3",
                                                     "M1934 3.5/0.3/0.3", "M1935 2.5/0.4/0.4", rule}));
    // The two rules go to the chat alone, and the refine line is gone from the same balloon, which
    // leaves three.
    ASSERT_EQ(balloon->lines.size(), 3u);
    EXPECT_EQ(balloon->lines[1], "M1934 3.5/0.3/0.3");

    // The shortest form holds only the first rate; nothing past its end is read.
    ChatNotes().clear();
    // The length is 10: four header bytes, the rate 0x07D0 (2000, printed as 2.0) and two bytes,
    // too few for a second rate, so the remaining rates stay 0.
    Dispatch(Bytes{0xCB, 0x08, 0x0A, 0x00, 0xD0, 0x07, 0x00, 0x00, 0xFF, 0xFF});
    EXPECT_EQ(ChatTexts()[1], "M1933 2.0/0.0/0.0");
    EXPECT_EQ(ChatTexts()[3], "M1935 0.0/0.0/0.0");
}

class EquipSetPacketsTest : public ItemChangePacketsTest {};

TEST_F(EquipSetPacketsTest, ItemsJoinAndLeaveTheFifthAndSixthSets) {
    CGameState& s = GetGameState();
    s.AddInventoryItem(Item(3, 1201), false);
    s.AddInventoryItem(Item(5, 19001), false);
    // Joining (0x0A98) and leaving (0x0A9A) share this layout, and code 0 is success in both.
    auto result = [](uint16_t id, uint16_t index, uint32_t location, uint16_t code) {
        PacketBuilder p(id, false);
        p.w.U16(index);
        p.w.U32(location);
        p.w.U16(code);
        return p.Done();
    };
    Dispatch(result(0x0A98, 3, 0x0002, 0));
    Dispatch(result(0x0A98, 5, 0x0400, 0));
    EXPECT_EQ(s.GetEquipSet5Item(1).index, 3);
    EXPECT_EQ(s.GetEquipSet6Item(8).index, 5) << "a costume location goes to the sixth set";
    // The placeholder of this message is "%s%s", and it must follow the name untouched: the text
    // is appended, not used as a format.
    EXPECT_EQ(LastChat(), Inventory(5).GetDisplayName() + "%s%s");
    EXPECT_EQ(ChatNotes().back().kind, 6);

    Dispatch(result(0x0A98, 3, 0x0010, 3));
    EXPECT_EQ(LastChat(), "M3009");
    Dispatch(result(0x0A98, 3, 0x0010, 5));
    EXPECT_EQ(LastChat(), "M3033");
    EXPECT_EQ(ChatNotes().back().colour, 255u);
    // Location 0x0010 is bit 4, so slot 4 is where a wrongly applied failure would have put the
    // blade. An empty slot reads as index 0.
    EXPECT_EQ(s.GetEquipSet5Item(4).index, 0) << "a failure changes no set";

    ChatNotes().clear();
    // Result 2 gives no message and no change, so the blade is still there for the next packet to
    // remove.
    Dispatch(result(0x0A9A, 3, 0x0002, 2));
    EXPECT_TRUE(ChatNotes().empty());
    EXPECT_EQ(s.GetEquipSet5Item(1).index, 3);
    Dispatch(result(0x0A9A, 3, 0x0002, 1));
    EXPECT_EQ(LastChat(), "M3009");
    EXPECT_EQ(s.GetEquipSet5Item(1).index, 0) << "result 1 still removes it";
    Dispatch(result(0x0A9A, 5, 0x0400, 0));
    EXPECT_EQ(s.GetEquipSet6Item(8).index, 0);

    // The list: emptied first; the first index without an item ends it.
    Dispatch(result(0x0A98, 5, 0x0400, 0));
    // The sixth set was filled just before, so the list has something to empty. The blade at index
    // 3 is taken, 77 matches no item and stops the reading, and index 5 is not put back: slot 8
    // ends at 0.
    PacketBuilder list(0x0A9B);
    for (auto [index, location] : {std::pair<uint16_t, uint32_t>{3, 0x0002}, {77, 0x0010}, {5, 0x0400}}) {
        list.w.U16(index);
        list.w.U32(location);
    }
    list.w.U8(9);  // a cut record
    Dispatch(list.Done());
    EXPECT_EQ(s.GetEquipSet5Item(1).index, 3);
    EXPECT_EQ(s.GetEquipSet6Item(8).index, 0);
    // A list of just the 4-byte header still empties the fifth set.
    Dispatch(Bytes{0x9B, 0x0A, 0x04, 0x00});
    EXPECT_EQ(s.GetEquipSet5Item(1).index, 0);

    Dispatch(result(0x0A98, 3, 0x0002, 0));
    // This packet is an id without a body, and it empties the fifth set filled by the step before.
    Dispatch(Bytes{0xC8, 0x0A});
    EXPECT_EQ(s.GetEquipSet5Item(1).index, 0);
}

}  // namespace
