/*
 * Checks the shortcut bars of the game state: how a visible position becomes a slot number, how
 * entries, names and keys are stored, moved and cleared, and how a server message fills a bar. The
 * tests mostly write the bar and page fields directly, call CGameState and read the fields back.
 * Side effects arrive as text in the fixture's event list, which is emptied before a call whose
 * events are compared. A bar has 36 slots in pages of nine, and bar 0 carries two extra slots
 * numbered 36 and 37.
 */
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/GameTopicTestSupport.h"

#include <gmock/gmock.h>

#include <climits>

namespace {

using tal::test::GameTopicTest;
using ::testing::ElementsAre;

bool Same(const ShortcutSlot& a, const ShortcutSlot& b) { return a.kind == b.kind && a.id == b.id && a.count == b.count; }

// The bytes 1 to 6 make the order visible: the kind takes one byte, then the id 0x04030201 goes
// out lowest byte first as 1, 2, 3, 4, and the count 0x0605 as 5, 6.
TEST_F(GameTopicTest, ShortcutSlotIsSevenBytesFieldByField) {
    tal::ByteWriter w;
    WriteShortcutSlot(w, {1, 0x04030201u, 0x0605});
    EXPECT_THAT(w.Bytes(), ElementsAre(1, 1, 2, 3, 4, 5, 6));
    tal::ByteReader r(w.Bytes().data(), w.Bytes().size());
    EXPECT_TRUE(Same(ReadShortcutSlot(r), {1, 0x04030201u, 0x0605}));
    EXPECT_TRUE(r.Ok());
}

TEST_F(GameTopicTest, VisiblePositionMapsThroughTheBarsPage) {
    struct {
        int bar0Page, bar1Page, visible, bar, expected;
    } cases[] = {
        {3, 0, 8, 0, 35}, {0, 1, 2, 1, 11}, {0, 3, 5, 0, 5}, {2, 0, 4, 0, 22},
        {3, 0, 0, 0, 27}, {4, 0, 1, 0, 1},  {1, 2, 7, 5, 7},
    };
    // The slot is the page times nine plus the visible position, so page 3 and position 8 give 35.
    // Page 4 lies past the last page and bar 5 does not exist; both answer with the bare position,
    // 1 and 7.
    for (const auto& c : cases) {
        State().m_skillShortcuts.bar0Page = c.bar0Page;
        State().m_skillShortcuts.bar1Page = c.bar1Page;
        EXPECT_EQ(State().GetShortcutSlotIndex(c.visible, c.bar), c.expected) << c.visible << " " << c.bar;
    }
}

TEST_F(GameTopicTest, ShortcutNameLeavesOnlyTheCurrentRowsHolder) {
    CGameState& s = State();
    s.m_shortcutNames.fill("nothing");
    s.m_shortcutMaps.nameRow = 0;
    s.m_shortcutNames[5] = "A";
    s.m_shortcutNames[12] = "A";
    // Row 0 covers slots 0 to 8, so the "A" at 5 gives way to the new holder while the one at 12,
    // in row 1, keeps its name.
    s.SetShortcutItemName("A", 2);
    EXPECT_EQ(s.GetShortcutItemName(2), "A");
    EXPECT_EQ(s.GetShortcutItemName(5), "nothing");
    EXPECT_EQ(s.GetShortcutItemName(12), "A");

    s.SetShortcutItemName("", 30);  // outside the current row
    EXPECT_EQ(s.GetShortcutItemName(30), "nothing");

    // Positions and rows outside the 36 names change nothing.
    for (int index : {-1, 36, INT_MAX, INT_MIN}) {
        s.SetShortcutItemName("B", index);
        EXPECT_EQ(s.GetShortcutItemName(index), "");
    }
    // Row 200 has no names to search, so the holder at 2 keeps "A", yet the write to slot 3 still
    // goes through.
    s.m_shortcutMaps.nameRow = 200;
    s.SetShortcutItemName("A", 3);
    EXPECT_EQ(s.GetShortcutItemName(2), "A");
    EXPECT_EQ(s.GetShortcutItemName(3), "A");
}

// Ids 10000 to 10019 leave when the kind is not 0; 9999 and 10020 mark the edges just outside, and
// the entry of kind 0 stays. Slots 20 and 35 lie beyond page 0, so the search has to cover the
// whole bar.
TEST_F(GameTopicTest, GuildSkillsLeaveBothBarsWhateverThePage) {
    struct {
        int bar, slot;
        uint8_t kind;
        uint32_t id;
        bool emptied;
    } cases[] = {
        {0, 20, 1, 10005, true},  {0, 4, 0, 10001, false}, {0, 35, 2, 10000, true},
        {1, 3, 1, 10020, false},  {1, 0, 1, 10019, true},  {1, 9, 1, 9999, false},
    };
    CGameState& s = State();
    s.m_skillShortcuts.bar0Page = 0;
    for (const auto& c : cases)
        (c.bar == 0 ? s.m_skillShortcuts.bar0 : s.m_skillShortcuts.bar1)[size_t(c.slot)] = {c.kind, c.id, 3};
    events.clear();
    s.RefreshSkillSlots();
    for (const auto& c : cases)
        EXPECT_EQ(s.GetShortcutSlot(c.bar, c.slot).id == 0, c.emptied) << c.bar << " " << c.slot;
    EXPECT_THAT(events, ElementsAre("RemoveCooldown 10005 20", "Announce 20 0", "RemoveCooldown 10000 35",
                                    "Announce 35 0", "RemoveCooldown 10019 0", "Announce 0 1"));
}

TEST_F(GameTopicTest, SettingASlotMovesTheSameEntryWithinTheShownPage) {
    RunLua("function IsLevelUseSkill(id) return id == 5 end");
    CGameState& s = State();
    s.m_shortcutMaps.nameRow = 1;  // slots 9..17 shown
    auto& bar = s.m_skillShortcuts.bar0;
    bar[10] = {1, 5, 3};  // a skill whose level matters, at another level: stays
    bar[12] = {1, 6, 1};  // the same skill: leaves
    bar[13] = {0, 6, 1};  // an item of the same id: stays
    bar[2] = {1, 6, 1};   // another page: stays
    events.clear();
    // The arguments are kind, id, count, slot and bank. The old holder at 12 leaves first, which
    // is why it is announced before slot 11.
    EXPECT_EQ(s.SetShortcutSlot(1, 6, 2, 11, 0), 1);
    s.SetShortcutSlot(1, 5, 4, 14, 0);
    EXPECT_TRUE(Same(bar[11], {1, 6, 2}));
    EXPECT_TRUE(Same(bar[14], {1, 5, 4}));
    EXPECT_TRUE(Same(bar[10], {1, 5, 3}));
    EXPECT_EQ(bar[12].id, 0u);
    EXPECT_TRUE(Same(bar[13], {0, 6, 1}));
    EXPECT_TRUE(Same(bar[2], {1, 6, 1}));
    // The cool-down entry of a cleared skill is numbered on the shown page.
    EXPECT_THAT(events, ElementsAre("RemoveCooldown 6 12 running", "Announce 12 0", "Announce 11 0", "Announce 14 0"));

    // Clearing: a skill's slot leaves the cool-down display, an item's not.
    events.clear();
    s.SetShortcutSlot(1, 0, 0, 11, 0);
    s.SetShortcutSlot(0, 0, 0, 13, 0);
    EXPECT_EQ(bar[11].id, 0u);
    EXPECT_EQ(bar[13].id, 0u);
    EXPECT_THAT(events, ElementsAre("RemoveCooldown 6 11", "Announce 11 0", "Announce 13 0"));

    // Positions, offsets and banks that name no slot change nothing.
    events.clear();
    // Each page of offset shifts the slot by nine: slot 8 with offset 9 gives 89, still outside
    // after taking off 36, and offset -3 gives -27.
    struct {
        int rowOffset, slot, bank;
    } outside[] = {{0, 36, 0}, {0, -1, 0}, {9, 8, 0}, {-3, 0, 0}, {0, 0, 2}, {0, 0, -1}};
    for (const auto& c : outside) {
        s.m_skillShortcuts.bar0Page = c.rowOffset;
        EXPECT_EQ(s.SetShortcutSlot(1, 77, 1, c.slot, c.bank), 0);
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(GameTopicTest, RowOffsetShiftsTheSecondRowByPages) {
    CGameState& s = State();
    s.m_shortcutMaps.nameRow = 3;
    s.m_skillShortcuts.bar1Page = 2;
    auto& bar = s.m_skillShortcuts.bar1;
    bar[9] = {1, 28, 5};   // page base 9 x 5 - 36 = 9: the shown page of the shifted row
    bar[27] = {1, 28, 5};  // unshifted page 3: not looked at
    events.clear();
    s.SetShortcutSlot(1, 28, 5, 28, 1);  // position 1 of page 3, two pages on: slot 10
    EXPECT_EQ(bar[9].id, 0u);
    EXPECT_TRUE(Same(bar[10], {1, 28, 5}));
    EXPECT_TRUE(Same(bar[27], {1, 28, 5}));
    // The cool-down line and the announcement number the same slot differently: the cleared slot 9
    // is the first position of name row 3, so its cool-down is 27, while the announcement gives
    // the real slot 9.
    EXPECT_THAT(events, ElementsAre("RemoveCooldown 28 27 running", "Announce 9 1", "Announce 10 1"));
}

TEST_F(GameTopicTest, ExtraSlotsHoldOneOfEachThing) {
    RunLua("function IsLevelUseSkill(id) return id == 5 end");
    CGameState& s = State();
    auto& extra = s.m_skillShortcuts.bar0Extra;
    events.clear();
    s.SetExtraShortcutSlot(1, 5, 3, 0);
    s.SetExtraShortcutSlot(1, 5, 4, 1);  // the level matters: both stay
    EXPECT_TRUE(Same(extra[0], {1, 5, 3}));
    EXPECT_TRUE(Same(extra[1], {1, 5, 4}));
    s.SetExtraShortcutSlot(1, 6, 1, 0);
    // Unlike in SetShortcutSlot, the kind does not keep the two apart: item 6 displaces skill 6.
    s.SetExtraShortcutSlot(0, 6, 9, 1);  // the same id, its level does not matter: the first leaves
    EXPECT_EQ(extra[0].id, 0u);
    EXPECT_TRUE(Same(extra[1], {0, 6, 9}));
    // Extra slot i is announced as 36 + i on bar 0. The third line is skill 6 overwriting slot 0,
    // the fourth is that slot being emptied for the item.
    EXPECT_THAT(events, ElementsAre("Announce 36 0", "Announce 37 0", "Announce 36 0", "Announce 36 0", "Announce 37 0"));
    events.clear();
    s.SetExtraShortcutSlot(1, 0, 7, 1);  // clearing stores all zero
    EXPECT_TRUE(Same(extra[1], {0, 0, 0}));
    EXPECT_EQ(s.SetExtraShortcutSlot(1, 5, 1, 2), 0);
}

TEST_F(GameTopicTest, SlotNamesAndKeysLeaveTheShownPageOnce) {
    CGameState& s = State();
    s.m_shortcutNames.fill("nothing");
    s.m_shortcutMaps.nameRow = 0;
    s.m_shortcutNames[4] = "Potion";
    s.m_shortcutKeys[4] = 7;
    s.m_shortcutNames[5] = "Potion";
    s.m_shortcutKeys[5] = 8;  // another key: stays
    s.m_shortcutNames[13] = "Potion";
    s.m_shortcutKeys[13] = 7;  // another page: stays
    s.SetShortcutSlotName("Potion", 7, 2);
    EXPECT_EQ(s.m_shortcutNames[4], "nothing");
    EXPECT_EQ(s.m_shortcutKeys[4], 0);
    EXPECT_EQ(s.m_shortcutNames[5], "Potion");
    EXPECT_EQ(s.m_shortcutNames[13], "Potion");
    EXPECT_EQ(s.m_shortcutNames[2], "Potion");
    EXPECT_EQ(s.m_shortcutKeys[2], 7);
    // An empty name clears name and key together: the 9 is ignored and 0 is stored.
    s.SetShortcutSlotName("", 9, 2);
    EXPECT_EQ(s.m_shortcutNames[2], "nothing");
    EXPECT_EQ(s.m_shortcutKeys[2], 0);
    s.SetShortcutSlotKey(3, 20);
    s.SetShortcutSlotKey(3, 36);
    EXPECT_EQ(s.m_shortcutKeys[20], 3);
    s.ClearShortcutKeys();
    EXPECT_EQ(s.m_shortcutKeys[20], 0);
}

TEST_F(GameTopicTest, ServerBarsAreReadWholeOrNotAtAll) {
    tal::ByteWriter full;
    // Ids start at 1000 so that an id of 0 can only mean an unfilled slot.
    for (int i = 0; i < 38; ++i) WriteShortcutSlot(full, {uint8_t(i % 2), uint32_t(1000 + i), uint16_t(i)});
    const std::vector<uint8_t>& bytes = full.Bytes();
    ASSERT_EQ(bytes.size(), 38u * 7);

    // Bar 0 needs 38 x 7 = 266 bytes, its 36 slots plus the two extra ones, and bar 1 needs 36 x 7
    // = 252. One byte less, or a bar other than 0 and 1, must store nothing.
    struct {
        int bar;
        size_t size;
        bool ok;
    } cases[] = {
        {0, 0, false},      {0, 1, false},      {0, 5, false},  {0, 36 * 7, false}, {0, 38 * 7 - 1, false},
        {1, 36 * 7 - 1, false}, {1, 36 * 7, true}, {0, 38 * 7, true}, {2, 38 * 7, false}, {-1, 38 * 7, false},
    };
    for (const auto& c : cases) {
        CGameState& s = State();
        // What an accepted case stored has to be cleared, or the next rejected one would seem to
        // have stored it.
        s.ClearSkillSlots2();
        s.ClearSkillSlots();
        s.ClearBar0ExtraSlots();
        tal::ByteReader r(bytes.data(), c.size);
        EXPECT_EQ(s.ReadShortcutBar(c.bar, r), c.ok) << c.bar << " " << c.size;
        const bool bar0 = c.ok && c.bar == 0, bar1 = c.ok && c.bar == 1;
        EXPECT_EQ(s.GetShortcutSlot(0, 35).id, bar0 ? 1035u : 0u);
        EXPECT_EQ(s.GetShortcutSlot(0, 37).id, bar0 ? 1037u : 0u);
        EXPECT_EQ(s.GetShortcutSlot(1, 0).id, bar1 ? 1000u : 0u);
    }
    EXPECT_TRUE(Same(State().GetShortcutSlot(0, 38), {}));
    EXPECT_TRUE(Same(State().GetShortcutSlot(1, 36), {}));
    EXPECT_TRUE(Same(State().GetShortcutSlot(0, -1), {}));
    EXPECT_TRUE(Same(State().GetShortcutSlot(7, 0), {}));
}

TEST_F(GameTopicTest, ChosenShortcutLevelsReadZeroOutsideTheBar) {
    CGameState& s = State();
    s.m_skillShortcuts.levels.fill(4);
    EXPECT_EQ(s.GetShortcutSkillLevel(35), 4);
    for (int slot : {-1, 36, INT_MAX}) EXPECT_EQ(s.GetShortcutSkillLevel(slot), 0);
    s.ClearShortcutSkillLevels();
    EXPECT_EQ(s.GetShortcutSkillLevel(0), 0);
}

}  // namespace
