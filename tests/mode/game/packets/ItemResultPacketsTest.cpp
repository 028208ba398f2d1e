// The answers to the player's item operations: item use, the result
// notices and their chat lines, and the item-choice lists.
#include "mode/game/packets/ItemPacketFixture.h"

namespace {

using tal::test::Bytes;
using tal::test::ChatNote;
using tal::test::ChatNotes;
using tal::test::PacketBuilder;
using tal::test::ProbeNotes;
using tal::test::WindowNote;

constexpr uint32_t kPlayer = 2000001;

// Every test starts with kPlayer as the account and 12 unidentified pieces of item 11701 at
// inventory index 2. The tests build an answer packet, dispatch it, and read the effect back from
// the inventory, the mode's fields, the chat notes or the window notes.
class ItemResultPacketsTest : public tal::test::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        GetGameState().m_identity.accountId = kPlayer;
        AddItem(2, 11701, 12);
    }
    // Items are added unidentified, so an identified value of 1 seen later can only come from an
    // identify result.
    static void AddItem(int32_t index, int32_t itemId, int32_t count) {
        ItemInfo item;
        item.index = index;
        item.SetItemId(itemId);
        item.count = count;
        item.identified = 0;
        GetGameState().AddInventoryItem(item, false);
    }
    // remaining is the count left after the use, not the amount used: with 12 held, a successful
    // packet carrying 9 leaves 9. The false given to the builder leaves out the length word,
    // because this packet has a fixed size.
    static Bytes ItemUsed(uint16_t index, uint32_t itemId, uint32_t actor, int16_t remaining, uint8_t success) {
        PacketBuilder p(0x01C8, false);
        p.w.U16(index);
        p.w.U32(itemId);
        p.w.U32(actor);
        p.w.I16(remaining);
        p.w.U8(success);
        return p.Done();
    }
    // A fixed packet of 16-bit fields after the id.
    static Bytes Words(uint16_t id, std::initializer_list<uint16_t> words) {
        PacketBuilder p(id, false);
        for (uint16_t v : words) p.w.U16(v);
        return p.Done();
    }
};

// The steps build on each other. Index 2 goes from 12 to 9 and then disappears, and lastItemUse
// keeps the value of the last successful use.
TEST_F(ItemResultPacketsTest, AnItemUseLowersTheCountOfThePlayersItemOnly) {
    mode.itemUsePending = true;
    Dispatch(ItemUsed(2, 11701, kPlayer, 12, 0));
    EXPECT_FALSE(mode.itemUsePending);
    EXPECT_EQ(Inventory(2).count, 12) << "a failed use changes nothing";
    // A failed use is not recorded either, so the item id is still 0.
    EXPECT_EQ(mode.lastItemUse.first, 0);

    // Actor 777 is not kPlayer. The use is still recorded with its actor, but the remaining count
    // of 3 must not reach the player's own item.
    Dispatch(ItemUsed(2, 11701, 777, 3, 1));
    EXPECT_EQ(Inventory(2).count, 12) << "another actor's use is not the player's item";
    EXPECT_EQ(mode.lastItemUse, (std::pair<int32_t, uint32_t>{11701, 777}));

    mode.itemUsePending = true;
    Dispatch(ItemUsed(2, 11701, kPlayer, 9, 1));
    EXPECT_FALSE(mode.itemUsePending);
    EXPECT_EQ(Inventory(2).count, 9);
    EXPECT_EQ(mode.lastItemUse, (std::pair<int32_t, uint32_t>{11701, kPlayer}));
    // A remaining count of 0 removes the entry instead of keeping an item with count 0.
    Dispatch(ItemUsed(2, 11701, kPlayer, 0, 1));
    EXPECT_FALSE(GetGameState().HasInventoryIndex(2)) << "the last one used";

    // A successful use of item 607 also clears item607Flag, which is why the flag is raised by
    // hand first.
    AddItem(6, 607, 2);
    mode.item607Flag = true;
    Dispatch(ItemUsed(6, 607, kPlayer, 1, 1));
    EXPECT_FALSE(mode.item607Flag);

    // The older form: the player's own use.
    AddItem(7, 512, 5);
    mode.itemUsePending = true;
    // The bytes are the id 0x00A8, index 7, remaining count 2 and result 1. This form carries no
    // item id and no actor.
    Dispatch(Bytes{0xA8, 0x00, 0x07, 0x00, 0x02, 0x00, 0x01});
    EXPECT_EQ(Inventory(7).count, 2);
    EXPECT_FALSE(mode.itemUsePending);
    mode.itemUsePending = true;
    // Result 0 comes with a remaining count of 0. The count must stay 2, so a failed use neither
    // writes the count nor removes the item.
    Dispatch(Bytes{0xA8, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(Inventory(7).count, 2);
    EXPECT_FALSE(mode.itemUsePending) << "cleared whatever the result";

    // The request of message 27 marks the use pending.
    static_cast<CMode&>(mode).SendMsg(27, 2, 0, 0, 0);
    EXPECT_TRUE(mode.itemUsePending);
}

// Each result and its chat lines (text, colour), by the player's job where
// that matters.
TEST_F(ItemResultPacketsTest, ResultsPrintTheirMessages) {
    // An empty lines list means the packet must print nothing. Otherwise both the order and the
    // number of lines count.
    struct Case {
        Bytes packet;
        int job;
        std::vector<std::pair<std::string, uint32_t>> lines;
    };
    const uint32_t good = 0xFFFF00, bad = 0x0000FF, ammo = 0xFFFF64;
    // Only result 3 of 0x013B depends on the job here: 4013 and 24 have lines of their own, 25 and
    // 4222 print nothing, and 7 gets the general line. The words of 0x0188 are result, inventory
    // index and refine level. Results 0 and 2 of 0x0189 print their line twice.
    const Case cases[] = {
        {Bytes{0x7D, 0x01, 0, 0, 0, 0, 1}, 0, {{"M494", bad}}},
        {Bytes{0x7D, 0x01, 0, 0, 0, 0, 2}, 0, {}},
        {Bytes{0x79, 0x01, 0x09, 0x00, 1}, 0, {{"M492", bad}}},
        {Bytes{0x79, 0x01, 0x09, 0x00, 5}, 0, {}},
        {Bytes{0xFE, 0x01, 0x02, 0x00, 0}, 0, {{"M813", good}}},
        {Bytes{0xFE, 0x01, 0x02, 0x00, 1}, 0, {{"M814", bad}}},
        {Words(0x0188, {0, 2, 5}), 0, {{"M498", good}}},
        {Words(0x0188, {1, 2, 5}), 0, {{"M499", good}}},
        {Words(0x0188, {2, 2, 5}), 0, {{"M1537", good}}},
        {Words(0x0188, {3, 2, 5}), 0, {}},
        {Words(0x013B, {0}), 0, {{"M242", bad}}},
        {Words(0x013B, {1}), 0, {{"M243", ammo}}},
        {Words(0x013B, {2}), 0, {{"M244", ammo}}},
        {Words(0x013B, {3}), 4013, {{"M1040", ammo}}},
        {Words(0x013B, {3}), 24, {{"M1175", ammo}}},
        {Words(0x013B, {3}), 25, {}},
        {Words(0x013B, {3}), 4222, {}},
        {Words(0x013B, {3}), 7, {{"M245", ammo}}},
        {Words(0x0189, {0}), 0, {{"M500", bad}, {"M500", bad}}},
        {Words(0x0189, {2}), 0, {{"M1334", good}, {"M1334", good}}},
        {Words(0x0189, {4}), 0, {}},
        {Words(0x018F, {8, 0, 0}), 0, {}},
    };
    // The job is set before the dispatch because the handler chooses the line by it. The notes are
    // cleared so that only this packet's lines are compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.packet));
        GetGameState().m_identity.job = c.job;
        ChatNotes().clear();
        Dispatch(c.packet);
        std::vector<std::pair<std::string, uint32_t>> lines;
        for (const ChatNote& n : ChatNotes()) lines.emplace_back(n.text, n.colour);
        EXPECT_EQ(lines, c.lines);
    }
    EXPECT_EQ(Inventory(2).refine, 5) << "every refine result sets the level";

    // An upgrade result names the item.
    for (uint32_t result : {0u, 1u, 2u, 3u, 4u}) {
        // The message number is 911 plus the result, so result 0 gives M911 and result 3 gives
        // M914. Result 4 lies past the last message and prints nothing.
        ChatNotes().clear();
        PacketBuilder p(0x0223, false);
        p.w.U32(result);
        p.w.U32(1201);
        Dispatch(p.Done());
        // The packet carries only an item id, so the expected name is built from a fresh item,
        // marked identified because the line uses the identified name.
        ItemInfo blade;
        blade.SetItemId(1201);
        blade.identified = 1;
        const std::vector<std::string> expected =
            result > 3 ? std::vector<std::string>{}
                       : std::vector<std::string>{"M" + std::to_string(911 + result) + " " + blade.GetDisplayName()};
        EXPECT_EQ(ChatTexts(), expected) << result;
    }
}

// The result packet names the target first and the card second: here the target is index 3 and the
// card index 4. Two cards are held, so the first insertion leaves one and the second removes the
// entry.
TEST_F(ItemResultPacketsTest, ACardGoesIntoTheFirstFreeWordOfItsTarget) {
    AddItem(3, 1201, 1);
    AddItem(4, 4001, 2);
    Dispatch(Bytes{0x7D, 0x01, 0x03, 0x00, 0x04, 0x00, 0});
    EXPECT_EQ(LastChat(), "M493");
    EXPECT_EQ(Inventory(3).cards[0], 4001);
    EXPECT_EQ(Inventory(4).count, 1);
    // All four words in use: the cards stay, the card is still spent.
    ItemInfo full = Inventory(3);
    // Inventory(3) was copied into a local item, so the filled words take effect only once
    // UpdateInventoryItem stores them.
    for (int32_t& card : full.cards) card = 4100;
    GetGameState().UpdateInventoryItem(full, false);
    Dispatch(Bytes{0x7D, 0x01, 0x03, 0x00, 0x04, 0x00, 0});
    EXPECT_EQ(Inventory(3).cards[3], 4100);
    EXPECT_FALSE(GetGameState().HasInventoryIndex(4));

    // Result 0 is the success of an identify answer; it marks the item at index 2 and prints M491.
    Dispatch(Bytes{0x79, 0x01, 0x02, 0x00, 0});
    EXPECT_EQ(Inventory(2).identified, 1);
    EXPECT_EQ(LastChat(), "M491");
}

TEST_F(ItemResultPacketsTest, AmmunitionEquippedIsRegisteredWithItsNoticeTime) {
    Dispatch(Words(0x013C, {2}));
    EXPECT_EQ(GetGameState().m_identity.ammunitionIndex, 2);
    // The stored value is a time, so the test asks only that it was set.
    EXPECT_NE(mode.ammoNoticeTime, 0u);
}

// The probes must be registered before any packet is dispatched, since the handlers open the
// windows by id. What each window receives is then read from ProbeNotes under that id.
TEST_F(ItemResultPacketsTest, ChoiceListsOpenTheirWindows) {
    Probe<73>();
    Probe<74>();
    Probe<79>();
    Probe<107>();
    Probe<111>();
    AddItem(5, 1201, 1);
    // Identify: index 9 is not in the inventory and is left out.
    Dispatch(Words(0x0177, {0, 5, 9, 2}));
    const auto& identify = ProbeNotes()[73];
    // The window gets 75 first, one 31 for each item found with its inventory index in b, and 60
    // last. Three indexes were sent and one is unknown, so there are four notes, not five.
    ASSERT_EQ(identify.size(), 4u);
    EXPECT_EQ(identify[0].msg, 75);
    EXPECT_EQ(identify[1].msg, 31);
    EXPECT_EQ(identify[1].b, 5);
    EXPECT_EQ(identify[2].b, 2);
    EXPECT_EQ(identify[3].msg, 60);

    mode.cardIndex = 4;
    // Words writes no length, so the leading 0 fills the length word's place and index 5 is the
    // only entry.
    Dispatch(Words(0x017B, {0, 5}));
    const auto& cards = ProbeNotes()[74];
    ASSERT_EQ(cards.size(), 4u);
    // Message 77 hands the window mode.cardIndex before the list entries follow, so cardIndex has
    // to be set before the packet arrives.
    EXPECT_EQ(cards[1], (WindowNote{77, 4, 0}));

    // Production: records of 16 bytes; none shows the box and no window.
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    Dispatch(Words(0x018D, {0}));
    EXPECT_EQ(windows.GetWindow(79), nullptr);
    EXPECT_EQ(windows.ModelessBoxCount(), 1u);
    // Two records of 4 id bytes and 12 more make 32 bytes. The single byte after them is less than
    // a record and must not add a third entry.
    PacketBuilder make(0x018D);
    for (uint32_t id : {1201u, 2205u}) {
        make.w.U32(id);
        for (int i = 0; i < 12; ++i) make.w.U8(0);
    }
    make.w.U8(1);  // a cut record
    Dispatch(make.Done());
    EXPECT_EQ(ProbeNotes()[79], (std::vector<WindowNote>{{31, 1201, 0}, {31, 2205, 0}}));

    // One record is 2 bytes of index, 4 of item id and 17 more, 23 in all. The window receives the
    // id in a and the index in b.
    PacketBuilder refine(0x0221);
    refine.w.I16(5);
    refine.w.U32(1201);
    for (int i = 0; i < 17; ++i) refine.w.U8(0);
    Dispatch(refine.Done());
    EXPECT_EQ(ProbeNotes()[111], (std::vector<WindowNote>{{31, 1201, 5}}));

    PacketBuilder repair(0x01FC);
    for (int i = 0; i < 23; ++i) repair.w.U8(static_cast<uint8_t>(i));
    Dispatch(repair.Done());
    ASSERT_EQ(ProbeNotes()[107].size(), 1u);
    EXPECT_EQ(ProbeNotes()[107][0].msg, 31);
    // Each empty list shows its own box. With the one left by the empty production list, the count
    // reaches 3.
    Dispatch(Words(0x01FC, {0}));
    Dispatch(Words(0x0221, {0}));
    EXPECT_EQ(windows.ModelessBoxCount(), 3u);
}

}  // namespace
