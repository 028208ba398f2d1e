// The inventory, cart and storage lists: the start / items / end sequence,
// worn and costume items, the used-option rule, the pet egg's feeding flag
// and the older storage lists.
#include "mode/game/packets/ItemPacketFixture.h"

#include <array>

namespace {

using tal::test::Bytes;
using tal::test::EquipRecord;
using tal::test::NormalRecord;
using tal::test::PacketBuilder;
using tal::test::ProbeNotes;
using tal::test::WindowNote;

// Plays the packets that fill the item lists and checks where their records end up. A sequence
// runs start, records, end: the type byte in each packet picks the inventory (0), the cart (1) or
// the storage (2 and 3), the records go into the global game state, and the end tells the item
// windows to rebuild. The older storage packets do this in one step, with record layouts that
// differ by id. A probe must be registered before its window is made, since its notes are what the
// refresh is judged by.
class ItemListPacketsTest : public tal::test::ItemPacketTest {
protected:
    // The name runs to the end of the packet without a terminator, so the patched length is what
    // bounds it. A storage start turns it into the window's title.
    static Bytes Start(uint8_t type, const std::string& name = {}) {
        PacketBuilder p(0x0B08);
        p.w.U8(type);
        for (char c : name) p.w.U8(static_cast<uint8_t>(c));
        return p.Done();
    }
    // Fixed form of four bytes. A nonzero last byte reports a failed list, after which no window
    // is refreshed.
    static Bytes End(uint8_t type, uint8_t failed = 0) {
        PacketBuilder p(0x0B0B, false);
        p.w.U8(type);
        p.w.U8(failed);
        return p.Done();
    }
};

TEST_F(ItemListPacketsTest, AnInventorySequenceFillsTheListsAndTheWornSets) {
    Probe<8>();
    UIWindowMgr::GetInstance().MakeWindow(8);
    CGameState& s = GetGameState();
    // Left over from an earlier list: if the start did not empty the inventory, index 90 would be
    // a fifth item beside the four counted below.
    ItemInfo stale;
    stale.index = 90;
    stale.count = 1;
    s.AddInventoryItem(stale, false);

    Dispatch(Start(0));
    EXPECT_EQ(s.GetInventoryCount(), 0) << "the start empties the inventory";

    PacketBuilder normal(0x0B09);
    normal.w.U8(0);
    NormalRecord(normal.w, 2, 11701, 12);
    // Flag bits differ by form. In a normal record 0x03 is identified and the third flag; in an
    // equipment record bit 1 is damaged and the third flag moves to bit 2, which is why index 7
    // below is sent with 0x07.
    NormalRecord(normal.w, 5, 11702, 3, 0, 0x03);
    normal.w.U8(0xEE);  // a record cut short is not read
    Dispatch(normal.Done());

    PacketBuilder equip(0x0B0A);
    equip.w.U8(0);
    // EquipRecord derives the rest of an option from its id: 5 gives value 50 and param 5, 7 gives
    // 70 and 7.
    EquipRecord(equip.w, 3, 1201, 0x0002, 0, {5, 0, 7, 0, 0}, 0x01, 4);
    // The worn field decides the place: 4 and 6 carry a nonzero one and go to the worn sets, while
    // 3 and 7 have a location but are worn nowhere and stay in the inventory.
    EquipRecord(equip.w, 4, 2205, 0x0100, 0x0100);
    EquipRecord(equip.w, 6, 19001, 0x0400, 0x0400);
    EquipRecord(equip.w, 7, 1202, 0x0002, 0, {}, 0x07);
    Dispatch(equip.Done());
    // Drops what the earlier packets sent, so the single message 23 checked below can come from
    // the end packet alone.
    ProbeNotes().clear();
    Dispatch(End(0));

    // Indices 2, 5, 3 and 7; the two worn items are not counted.
    EXPECT_EQ(s.GetInventoryCount(), 4);
    const ItemInfo tonic = Inventory(2);
    EXPECT_EQ(tonic.itemId, "11701");
    EXPECT_EQ(tonic.count, 12);
    EXPECT_EQ(tonic.identified, 1);
    EXPECT_EQ(Inventory(5).thirdFlag, 1);
    const ItemInfo blade = Inventory(3);
    // An equipment record has no count field, and the item gets 1.
    EXPECT_EQ(blade.count, 1);
    EXPECT_EQ(blade.location, 0x0002);
    EXPECT_EQ(blade.refine, 4);
    // {5, 0, 7, 0, 0}: the two used options, in their order.
    ASSERT_EQ(blade.optionCount, 2);
    EXPECT_EQ(blade.options[0].id, 5);
    EXPECT_EQ(blade.options[0].value, 50);
    EXPECT_EQ(blade.options[0].param, 5);
    EXPECT_EQ(blade.options[1].id, 7);
    EXPECT_EQ(blade.options[1].value, 70);
    EXPECT_EQ(blade.options[2].id, 0);
    const ItemInfo flagged = Inventory(7);
    EXPECT_EQ(flagged.damaged, 1);
    EXPECT_EQ(flagged.thirdFlag, 1);
    EXPECT_FALSE(s.HasInventoryIndex(4)) << "worn items are not in the inventory";
    ItemInfo worn;
    // Location 0x0100 is bit 8, hence slot 8. The costume set has its own numbering, where 0x0400
    // is slot 8.
    s.GetEquipItem(worn, 8);
    EXPECT_EQ(worn.itemId, "2205");
    s.GetCostumeEquipItem(worn, 8);
    EXPECT_EQ(worn.itemId, "19001") << "a costume location goes to the costume set";
    EXPECT_EQ(tal::test::ProbeNotes()[8], (std::vector<WindowNote>{{23, 0, 0}})) << "the end rebuilds the item windows";
}

TEST_F(ItemListPacketsTest, CartAndStorageListsByType) {
    Probe<33>();
    Probe<40>();
    CGameState& s = GetGameState();
    ItemInfo kept;
    kept.index = 1;
    kept.count = 1;
    s.AddInventoryItem(kept, false);

    // A start of type 2 opens window 33 itself and keeps the title.
    Dispatch(Start(2, "Vault of Ressa"));
    EXPECT_EQ(s.GetInventoryCount(), 1) << "a storage start empties no list";
    ASSERT_NE(UIWindowMgr::GetInstance().GetWindow(33), nullptr);
    EXPECT_EQ(mode.storageWindowTitle, "Vault of Ressa");

    // Cart records get indices 11 and 21, storage records 13 and 23, so an item in the wrong list
    // shows by its index as well as by the counts.
    for (uint8_t type : {1, 3}) {
        PacketBuilder normal(0x0B09);
        normal.w.U8(type);
        NormalRecord(normal.w, 10 + type, 11701, 4);
        Dispatch(normal.Done());
        PacketBuilder equip(0x0B0A);
        equip.w.U8(type);
        EquipRecord(equip.w, 20 + type, 1201, 2, 0);
        Dispatch(equip.Done());
    }
    EXPECT_EQ(s.GetCartCount(), 2);
    EXPECT_EQ(s.GetStorageCount(), 2) << "type 3 goes to the storage as type 2 does";
    EXPECT_EQ(s.GetCartCountByIndex(11), 4);
    EXPECT_EQ(s.GetStorageCountByIndex(23), 1);

    ProbeNotes().clear();
    // The storage start opened window 33, but no packet here opens the cart's window 40, so the
    // test makes it to have a receiver.
    UIWindowMgr::GetInstance().MakeWindow(40);
    // Failures go first: they must neither refresh a window nor mark the storage list complete,
    // and the successful ends after them must still work.
    Dispatch(End(1, 1));
    Dispatch(End(3, 1));
    EXPECT_TRUE(ProbeNotes().empty()) << "a failed list refreshes nothing";
    EXPECT_FALSE(mode.storageListComplete);
    Dispatch(End(1));
    Dispatch(End(3));
    EXPECT_EQ(ProbeNotes()[40], (std::vector<WindowNote>{{23, 0, 0}}));
    EXPECT_EQ(ProbeNotes()[33], (std::vector<WindowNote>{{23, 0, 0}}));
    EXPECT_TRUE(mode.storageListComplete);

    // Ignored starts: too long, or of an unknown type.
    Dispatch(Start(0, std::string(25, 'x')));
    Dispatch(Start(4));
    // An accepted start of type 0 would have emptied the inventory; the one item left shows that
    // the 25-character name made it ignored.
    EXPECT_EQ(s.GetInventoryCount(), 1);
    PacketBuilder unknown(0x0B09);
    unknown.w.U8(4);
    NormalRecord(unknown.w, 30, 11701, 1);
    Dispatch(unknown.Done());
    EXPECT_FALSE(s.HasInventoryIndex(30));
}

// A pet egg whose pet is out turns the automatic feeding off on the server,
// unless the option is off already.
TEST_F(ItemListPacketsTest, APetEggInUseSwitchesTheFeedingFlagOff) {
    CGameState& s = GetGameState();
    // Both settings meet the same packet. With 0 no request is sent; with 1 exactly one goes out,
    // although two eggs are listed.
    for (const uint8_t option : {0, 1}) {
        SCOPED_TRACE(option);
        host.sent.clear();
        s.m_autoFeed.pet = option;
        PacketBuilder equip(0x0B0A);
        equip.w.U8(0);
        EquipRecord(equip.w, 12, 9005, 0, 0, {}, 0x03);  // damaged: the egg in use
        // An egg without the damaged bit is not in use, and coming second it must not replace 12
        // as the pet's item index.
        EquipRecord(equip.w, 13, 9006, 0, 0, {}, 0x01);
        Dispatch(equip.Done());
        EXPECT_EQ(s.m_pet.itemIndex, 12);
        if (option == 0) {
            EXPECT_TRUE(host.sent.empty());
        } else {
            ASSERT_EQ(host.sent.size(), 1u);
            EXPECT_EQ(host.sent[0], (Bytes{0xD8, 0x02, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
        }
    }
}

// One record of each older storage form, read field by field.
TEST_F(ItemListPacketsTest, OlderStorageListsOfEveryForm) {
    Probe<33>();
    // header counts the bytes before the first record: 4 for id and length, or 28 when a 24-byte
    // storage title follows them. size is the length of one record.
    struct Form {
        uint16_t id;
        int header, size;
        bool equipment;
    };
    const Form forms[] = {{0x00A5, 4, 12, false}, {0x01F0, 4, 28, false}, {0x02EA, 4, 32, false},
                          {0x0904, 4, 32, false}, {0x0975, 28, 32, false}, {0x0995, 28, 34, false},
                          {0x00A6, 4, 30, true},  {0x0296, 4, 34, true},  {0x02D1, 4, 38, true},
                          {0x0905, 4, 37, true},  {0x0976, 28, 37, true}, {0x0996, 28, 41, true},
                          {0x0A10, 28, 67, true}};
    CGameState& s = GetGameState();
    for (const Form& f : forms) {
        SCOPED_TRACE(f.id);
        // All forms use index 9, so a record left from the form before could pass for this one's.
        s.ClearStorageList();
        ProbeNotes().clear();
        PacketBuilder p(f.id);
        if (f.header == 28) {
            const std::string name = "Keep of Tarn";
            for (size_t i = 0; i < 24; ++i) p.w.U8(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
        }
        // Every record: index 9, item id 1201 or 11701, then the form's fields,
        // the cards 4001..4004 where the form has them.
        const size_t start = p.w.Bytes().size();
        p.w.I16(9);
        p.w.U32(f.equipment ? 1201 : 11701);
        p.w.U8(f.equipment ? 4 : 0);
        const uint16_t id = f.id;
        // These put the identified byte before the count. Each adds to the one before: 12 bytes,
        // then 16 of cards make 28, then a 4-byte number makes 32.
        if (id == 0x00A5 || id == 0x01F0 || id == 0x02EA) {
            p.w.U8(1);
            p.w.I16(7);
            p.w.U16(0);
            if (id != 0x00A5)
                for (uint32_t c = 4001; c <= 4004; ++c) p.w.U32(c);
            if (id == 0x02EA) p.w.U32(86400);
        } else if (id == 0x0904 || id == 0x0975) {
            // Here the identified byte has moved to the end of the record, behind the cards and
            // the 4-byte number.
            p.w.I16(7);
            p.w.U16(0);
            for (uint32_t c = 4001; c <= 4004; ++c) p.w.U32(c);
            p.w.U32(86400);
            p.w.U8(1);
        } else if (id == 0x0995) {
            p.w.I16(7);
            // This field is 32 bits wide where the form above has 16, which makes the record 34
            // bytes instead of 32.
            p.w.U32(0);
            for (uint32_t c = 4001; c <= 4004; ++c) p.w.U32(c);
            p.w.U32(86400);
            p.w.U8(1);
        } else if (id == 0x00A6 || id == 0x0296 || id == 0x02D1) {
            // Identified stands early again. The base is 30 bytes, 34 with the 4-byte number and
            // 38 with two more 16-bit fields, the last of which is the look id.
            p.w.U8(1);
            p.w.U16(2);
            p.w.U16(0);
            p.w.U8(0);
            p.w.U8(6);
            for (uint32_t c = 4001; c <= 4004; ++c) p.w.U32(c);
            if (id != 0x00A6) p.w.U32(86400);
            if (id == 0x02D1) p.w.U16(1), p.w.U16(33);
        } else if (id == 0x0905 || id == 0x0976 || id == 0x0996) {
            // The location and the field after it are 32-bit in 0x0996 and 16-bit in the other
            // two, hence 41 bytes against 37. The commas keep both writes in one unbraced branch.
            if (id == 0x0996) p.w.U32(2), p.w.U32(0);
            else p.w.U16(2), p.w.U16(0);
            p.w.U8(6);
            for (uint32_t c = 4001; c <= 4004; ++c) p.w.U32(c);
            p.w.U32(86400);
            p.w.U16(1);
            p.w.U16(33);
            p.w.U8(1);
        } else {
            // EquipRecord writes a whole 67-byte record, index and item id included, so the 7
            // bytes written above are cut off first, while header and title stay.
            Bytes record;
            {
                tal::ByteWriter r;
                EquipRecord(r, 9, 1201, 2, 0, {}, 1, 6);
                record = r.Bytes();
            }
            p.w.Bytes().resize(start);
            for (uint8_t b : record) p.w.U8(b);
        }
        // Checks the test's own layout: a slip in the fields above stops here instead of looking
        // like a handler's error.
        ASSERT_EQ(static_cast<int>(p.w.Bytes().size() - start), f.size) << "the record as the form lays it out";
        Dispatch(p.Done());
        ASSERT_EQ(s.GetStorageCount(), 1);
        ItemInfo item;
        s.GetStorageItemByIndex(item, 9);
        EXPECT_EQ(item.itemId, f.equipment ? "1201" : "11701");
        EXPECT_EQ(item.identified, 1);
        EXPECT_EQ(item.count, f.equipment ? 1 : 7);
        if (f.equipment) {
            EXPECT_EQ(item.location, 2);
            EXPECT_EQ(item.refine, 6);
        }
        // 0x00A5 has no cards, and EquipRecord writes them as 0, so both forms are left out.
        if (id != 0x00A5 && id != 0x0A10) {
            EXPECT_EQ(item.cards[3], 4004);
        }
        if (id == 0x02D1 || id == 0x0905 || id == 0x0976 || id == 0x0996) {
            EXPECT_EQ(item.lookId, 33);
        }
        if (f.header == 28) {
            EXPECT_EQ(mode.storageWindowTitle, "Keep of Tarn");
        }
        // back() needs at least one note. The last one is compared because other messages may come
        // while the window opens.
        ASSERT_FALSE(ProbeNotes()[33].empty());
        EXPECT_EQ(ProbeNotes()[33].back(), (WindowNote{23, 0, 0}));
    }

    // Without records the window still opens and rebuilds.
    UIWindowMgr::GetInstance().DeleteWindow(33);
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    ProbeNotes().clear();
    s.ClearStorageList();
    // A length of 4 is the header alone. Window 33 was deleted above, so finding it afterwards
    // shows that this packet opened it.
    Dispatch(Bytes{0xA5, 0x00, 0x04, 0x00});
    EXPECT_NE(UIWindowMgr::GetInstance().GetWindow(33), nullptr);
    EXPECT_EQ(ProbeNotes()[33], (std::vector<WindowNote>{{23, 0, 0}}));
    EXPECT_EQ(s.GetStorageCount(), 0);
}

}  // namespace
