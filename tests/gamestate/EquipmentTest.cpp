/*
 * Exercises worn items from the server's notice down to the slots. A location is a bit mask that
 * is turned into at most three slot numbers; equipping copies the item into those slots of the
 * equipment or the costume set, and unequipping frees them and puts the item back in the
 * inventory. Ammunition takes another path: it stays in the inventory, and just its index is
 * registered and read back as slot 15. The tests compare the recorded notices as well, so the
 * order in which windows are told is part of what is fixed here.
 */
#include "gamestate/ItemTestSupport.h"
#include "script/MsgStr.h"

#include <gmock/gmock.h>

#include <climits>

namespace {

using tal::test::ItemStateTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A slot counts as occupied by its count, not its index, since a freed slot may keep the rest of
// its record.
std::vector<int> OccupiedSlots(const TenSlotSet& set) {
    std::vector<int> out;
    for (int s = 0; s < 10; ++s)
        if (set[s].count != 0) out.push_back(s);
    return out;
}

TEST_F(ItemStateTest, SlotsOfLocation) {
    struct Case {
        int32_t location;
        std::array<int, 3> slots;
    };
    // Slots come in ascending order and the rest is -1. For example 769 is 512 + 256 + 1 and gives
    // 9, 8 and 0, listed as 0, 8, 9. A mask with more bits, such as 0x3FF or -1, stops after the
    // first three slots.
    const Case cases[] = {
        {0x8000, {15, -1, -1}}, {769, {0, 8, 9}},      {3072, {8, 9, -1}},     {0x4000, {1, -1, -1}},
        {0, {-1, -1, -1}},      {0x3FF, {0, 1, 2}},    {0x200000, {7, -1, -1}}, {7168, {0, 8, 9}},
        {136, {3, 7, -1}},      {0x400, {8, -1, -1}},  {0x800, {9, -1, -1}},   {-1, {0, 1, 2}},
        {0x1000000, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        // Filled with 7 beforehand, so an entry that the call leaves unwritten shows up as a
        // difference from -1.
        std::array<int, 3> slots{7, 7, 7};
        CGameState::GetSlotsOfLocation(c.location, slots);
        EXPECT_EQ(slots, c.slots) << std::hex << c.location;
    }
    EXPECT_TRUE(CGameState::IsCostumeLocation(0x200000));
    EXPECT_FALSE(CGameState::IsCostumeLocation(0x8000));
    EXPECT_FALSE(CGameState::IsCostumeLocation(0x300));
}

TEST_F(ItemStateTest, EquipNoticeMovesTheItemIntoItsSlots) {
    struct Case {
        const char* name;
        int32_t wearState;
        std::vector<int> ownSlots;
        std::vector<int> costumeSlots;
        int32_t inventoryLeft;
    };
    // The stack starts with two pieces. Wearing takes one however many slots it fills, and even
    // when the location has no slot at all; ammunition takes none.
    const Case cases[] = {
        {"two-handed", 768, {8, 9}, {}, 1},
        {"three slots", 769, {0, 8, 9}, {}, 1},
        {"costume", 3072, {}, {8, 9}, 1},
        {"ammunition writes no slot", 0x8000, {}, {}, 2},
        {"unknown bits", 0x1000000, {}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetItems();
        ItemInfo stack = Worn(30, 0);
        stack.count = 2;
        gs().m_itemLists.inventory = {stack};
        ItemInfo item = Worn(30, c.wearState);
        // The notice raises a bind word of 1 to 2 in the caller's own item, and the copies in the
        // slots must carry the new value too.
        item.bindWord = 1;
        EXPECT_TRUE(gs().OnItemEquipped(item));
        EXPECT_EQ(item.bindWord, 2);
        EXPECT_EQ(OccupiedSlots(gs().m_tenSlotSets.equipment), c.ownSlots);
        EXPECT_EQ(OccupiedSlots(gs().m_tenSlotSets.costume), c.costumeSlots);
        for (int s : c.ownSlots) EXPECT_EQ(gs().m_tenSlotSets.equipment[s].bindWord, 2);
        // The count is asked first because front() on an empty list is undefined.
        EXPECT_EQ(gs().GetInventoryCount() ? gs().m_itemLists.inventory.front().count : 0, c.inventoryLeft);
        EXPECT_EQ(itemHost.chatLines.front(), item.GetDisplayName() + MsgStr(170));
        // The colour is recorded in decimal, so 0xC8FF00 appears as 13172480.
        EXPECT_EQ(notices.front(), "chat " + std::to_string(0xC8FF00) + " kind 6");
        EXPECT_EQ(notices.back(), "wnd 50 msg 60");
    }
}

TEST_F(ItemStateTest, UnequipNoticeGivesTheItemBackAndFreesEverySlot) {
    // Mask 769 puts item 41 into slots 0, 8 and 9, and mask 4 puts item 42 into slot 2, which must
    // survive the removal of the other.
    gs().EquipItem(Worn(41, 769));
    gs().EquipItem(Worn(42, 4));
    notices.clear();
    EXPECT_TRUE(gs().OnItemUnequipped(769, 41));
    EXPECT_EQ(OccupiedSlots(gs().m_tenSlotSets.equipment), (std::vector<int>{2}));
    // Three slots are freed but a single item comes back, so the return must not be done once per
    // slot.
    ASSERT_EQ(gs().GetInventoryCount(), 1);
    EXPECT_EQ(gs().m_itemLists.inventory.front().index, 41);
    EXPECT_EQ(gs().m_itemLists.inventory.front().wearState, 0);
    EXPECT_EQ(itemHost.chatLines.back(), Worn(41, 769).GetDisplayName() + MsgStr(171));
    EXPECT_THAT(notices, ElementsAre("chat 255 kind 6", "items", "state", "wnd 50 msg 60"));

    // Locations with no slot, or whose slot is empty, change nothing but
    // still refresh.
    for (int32_t location : {0, 0x1000000, 769, 1}) {
        notices.clear();
        EXPECT_TRUE(gs().OnItemUnequipped(location, 42));
        EXPECT_EQ(OccupiedSlots(gs().m_tenSlotSets.equipment), (std::vector<int>{2}));
        EXPECT_EQ(gs().GetInventoryCount(), 1);
        EXPECT_THAT(notices, ElementsAre("state", "wnd 50 msg 60"));
    }
}

TEST_F(ItemStateTest, AmmunitionMarksFollowTheRegistration) {
    struct Step {
        const char* name;
        bool gameMode;
        int32_t index;
        int statuses695;
        bool displayNotified;
    };
    // The steps build on each other. The first stores index 12 without a mark; the second passes
    // the same 12 with a game mode running and must still add the mark, so an unchanged index is
    // no reason to return early.
    const Step steps[] = {
        {"no game mode: no mark", false, 12, 0, false},
        {"registered", true, 12, 1, true},
        {"registered again: one mark", true, 13, 1, true},
        {"cleared", true, 0, 0, true},
        {"cleared again", true, 0, 0, true},
    };
    // An unrelated status shows that adding and clearing touch just 695, and it keeps front()
    // valid once the mark is gone.
    GetActiveStatuses().push_back({10});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        notices.clear();
        itemHost.gameModeRunning = step.gameMode;
        gs().SetAmmoIndex(step.index);
        EXPECT_EQ(gs().m_identity.ammunitionIndex, step.index);
        const auto& st = GetActiveStatuses();
        EXPECT_EQ(std::count_if(st.begin(), st.end(), [](const ActiveStatus& a) { return a.id == 695; }),
                  step.statuses695);
        EXPECT_EQ(st.front().id, 10);
        // Reading back() needs at least one notice, so the call has to report something in each
        // step, even without a game mode.
        EXPECT_EQ(notices.back() == "ammo display", step.displayNotified);
    }

    gs().m_itemLists.inventory = {Worn(12, 0x8000, "1750")};
    gs().SetAmmoIndex(12);
    notices.clear();
    ItemInfo ammo;
    // Slot 15 is no array entry: the registered index 12 is looked up in the inventory, and the
    // record found there is returned.
    gs().GetEquipItem(ammo, 15);
    EXPECT_EQ(ammo.itemId, "1750");
    EXPECT_TRUE(gs().IsItemEquipped(1750));
    EXPECT_TRUE(gs().IsIndexEquippedOrAmmo(12));
    EXPECT_TRUE(gs().OnItemUnequipped(0x8000, 12));
    EXPECT_EQ(gs().m_identity.ammunitionIndex, 0);
    EXPECT_EQ(itemHost.chatLines.back(), Worn(12, 0x8000, "1750").GetDisplayName() + MsgStr(171));
    EXPECT_EQ(GetActiveStatuses().size(), 1u);
    // The first "state" and "ammo display" come from clearing the registered index; the second
    // "state" and the window message close the unequip notice, as they do for ordinary items.
    EXPECT_THAT(notices, ElementsAre("chat 255 kind 6", "state", "ammo display", "state", "wnd 50 msg 60"));
    EXPECT_EQ(gs().GetInventoryCount(), 1);  // ammunition never leaves the inventory
    gs().GetEquipItem(ammo, 15);
    EXPECT_EQ(ammo.index, 0);
}

TEST_F(ItemStateTest, SlotNumbersOutsideTheSetsAreIgnored) {
    gs().EquipItem(Worn(5, 0x3FF));
    gs().m_tenSlotSets.costume.fill(Worn(6, 1));
    // The numbers 14 and 16 enclose 15, which is left out because the equipment getter accepts it
    // as ammunition.
    for (int slot : {-1, 10, 14, 16, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(slot);
        gs().SetEquipSlot(slot, Worn(99, 1));
        gs().SetCostumeSlot(slot, Worn(99, 1));
        // A record that is already filled proves that the getter empties its output for a bad slot
        // instead of leaving it as it was.
        ItemInfo out = Worn(77, 1);
        gs().GetEquipItem(out, slot);
        EXPECT_EQ(out.index, 0);
        out = Worn(77, 1);
        gs().GetCostumeEquipItem(out, slot);
        EXPECT_EQ(out.index, 0);
        out = Worn(77, 1);
        gs().GetViewedEquipItem(out, slot);
        EXPECT_EQ(out.index, 0);
        out = Worn(77, 1);
        gs().GetViewedCostumeItem(out, slot);
        EXPECT_EQ(out.index, 0);
    }
    ItemInfo out;
    // The costume set has no ammunition entry, so 15 is out of range here although the equipment
    // getter takes it.
    gs().GetCostumeEquipItem(out, 15);
    EXPECT_EQ(out.index, 0);
    for (const ItemInfo& slot : gs().m_tenSlotSets.equipment) EXPECT_NE(slot.index, 99);
    gs().GetEquipItem(out, 2);
    EXPECT_EQ(out.index, 5);

    // The value -7 tells "not written" from a real slot. A hit stores the first matching slot, 0
    // of the three that item 5 fills; a miss leaves the number alone but still empties the record.
    int found = -7;
    gs().FindEquipSlotByIndex(out, 5, found);
    EXPECT_EQ(found, 0);
    found = -7;
    gs().FindCostumeSlotByIndex(out, 5, found);
    EXPECT_EQ(found, -7);
    EXPECT_EQ(out.index, 0);
}

TEST_F(ItemStateTest, WornRecordForAnItemLookedAt) {
    // The index names its origin: 103 is equipment slot 3 and 203 is costume slot 3.
    for (int s = 0; s < 10; ++s) {
        gs().m_tenSlotSets.equipment[s] = Worn(100 + s, 1);
        gs().m_tenSlotSets.costume[s] = Worn(200 + s, 1);
    }
    struct Case {
        int32_t location;
        int32_t wornIndex;  // 0: null
    };
    // Masks with several bits show which slot wins: 769 gives slot 8 and 513 slot 9, both ahead of
    // slot 0, and 34 gives slot 1 ahead of 5. Slot 3 answers to the whole value 136 (128 + 8);
    // either bit alone finds nothing.
    const Case cases[] = {
        {1, 100},      {2, 101},      {34, 101},     {4, 102},       {136, 103},     {16, 104},
        {32, 105},     {64, 106},     {256, 108},    {769, 108},     {512, 109},     {513, 109},
        {4096, 200},   {0x20000, 201}, {8192, 202},  {0x100000, 203}, {0x10000, 204}, {0x40000, 205},
        {0x80000, 206}, {0x200000, 207}, {1024, 208}, {7168, 208},    {2048, 209},    {6144, 209},
        {128, 0},      {8, 0},        {0, 0},        {-1, 0},        {0x8000, 0},
    };
    for (const Case& c : cases) {
        ItemInfo look = Worn(1, 0);
        look.location = c.location;
        const ItemInfo* worn = gs().GetEquipItemByLocation(look);
        EXPECT_EQ(worn ? worn->index : 0, c.wornIndex) << c.location;
    }
    // Index 104 stays in the slot, so a count of 0 alone has to make it empty.
    gs().m_tenSlotSets.equipment[4].count = 0;
    ItemInfo look = Worn(1, 0);
    look.location = 16;
    EXPECT_EQ(gs().GetEquipItemByLocation(look), nullptr);

    // Ammunition: the registered stack, unless it is the item itself.
    gs().m_itemLists.inventory = {Worn(12, 0x8000)};
    gs().m_identity.ammunitionIndex = 12;
    // The addresses are compared: the result points into the inventory list itself, so changing
    // that list can invalidate it.
    EXPECT_EQ(gs().GetEquipItemByLocation(Worn(13, 0x8000)), &gs().m_itemLists.inventory.front());
    EXPECT_EQ(gs().GetEquipItemByLocation(Worn(12, 0x8000)), nullptr);
    EXPECT_EQ(gs().GetEquipItemByLocation(Worn(13, 1)), nullptr);
}

TEST_F(ItemStateTest, EquippedQueries) {
    ItemInfo sword = Worn(5, 2, "1101");
    sword.refine = 7;
    gs().EquipItem(sword);
    gs().SetCostumeItem(Worn(6, 4096, "19500"));
    // Just the index is set, so the search in sets 5 and 6 goes by index.
    gs().m_extraTenSlotSets.set6[9].index = 44;

    EXPECT_TRUE(gs().IsItemEquipped(1101));
    EXPECT_TRUE(gs().IsItemEquipped(19500));
    EXPECT_FALSE(gs().IsItemEquipped(1102));
    EXPECT_TRUE(gs().IsItemEquippedRefined(1101, 7));
    EXPECT_FALSE(gs().IsItemEquippedRefined(1101, 8));
    EXPECT_TRUE(gs().IsIndexEquippedOrAmmo(5));
    EXPECT_FALSE(gs().IsIndexEquippedOrAmmo(6));  // the costume set does not count
    EXPECT_FALSE(gs().IsIndexEquippedOrAmmo(0));
    EXPECT_TRUE(gs().IsEquippedInSet5Or6(44));
    EXPECT_FALSE(gs().IsEquippedInSet5Or6(0));
    EXPECT_FALSE(gs().IsEquippedInSet5Or6(45));

    notices.clear();
    gs().SetViewedEquipItem(Worn(7, 768));
    gs().SetViewedCostumeItem(Worn(8, 3072));
    // Filling the viewed sets must not cause a refresh of the player's own state.
    EXPECT_THAT(notices, IsEmpty());
    EXPECT_EQ(OccupiedSlots(gs().m_tenSlotSets.viewedEquipment), (std::vector<int>{8, 9}));
    EXPECT_EQ(OccupiedSlots(gs().m_tenSlotSets.viewedCostume), (std::vector<int>{8, 9}));
    gs().ClearViewedEquipItems();
    gs().ClearViewedCostumeItems();
    gs().ClearCostumeEquipItems();
    EXPECT_THAT(notices, IsEmpty());
    gs().ClearEquipItems();
    // Of the four clears, the one for the worn equipment is the one that reports a change.
    EXPECT_THAT(notices, ElementsAre("state"));
    EXPECT_FALSE(gs().IsItemEquipped(1101));
}

}  // namespace
