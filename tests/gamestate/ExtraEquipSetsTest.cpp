/*
 * Tests the fifth and sixth equipment sets and a few helpers that read worn items or the
 * inventory. Both sets turn a location mask into slots as the normal set does, but they share a
 * single ammunition index that is kept with the fifth. That index refers to an inventory entry, so
 * the ammunition's count and name are read from there and the entry has to stay while it is
 * registered. Changes made through the setters and the unequip calls end with the same two
 * notices, even when no slot was affected.
 */
#include "gamestate/ItemTestSupport.h"
#include "script/MsgStr.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using tal::test::ItemStateTest;
using ::testing::ElementsAre;

constexpr int32_t kAmmo = 0x8000;

// Counting instead of searching makes a doubled icon visible, not just a missing one.
int AmmunitionIcons() {
    const ActiveStatusList& s = GetActiveStatuses();
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](const ActiveStatus& a) { return a.id == 695; }));
}

TEST_F(ItemStateTest, FifthAndSixthSetsTakeItemsByLocation) {
    CGameState& s = gs();
    s.SetEquipSet5Item(Worn(7, 0x0022, "1201", 3));  // two slots (1 and 5)
    EXPECT_EQ(s.GetEquipSet5Item(1).index, 7);
    EXPECT_EQ(s.GetEquipSet5Item(5).index, 7);
    EXPECT_EQ(s.GetEquipSet5Item(5).count, 1);  // a worn copy is marked
    EXPECT_THAT(notices, ElementsAre("equip subview", "items"));

    // Ammunition goes to the fifth set's own entry, never into a slot of the sixth.
    s.m_itemLists.inventory.push_back(Item(40, 250, "1750"));
    s.SetEquipSet6Item(Worn(40, kAmmo));
    EXPECT_EQ(s.m_extraTenSlotSets.set5AmmoIndex, 0);
    EXPECT_TRUE(std::all_of(s.m_extraTenSlotSets.set6.begin(), s.m_extraTenSlotSets.set6.end(),
                            [](const ItemInfo& i) { return i.index == 0; }));
    s.SetEquipSet5Item(Worn(40, kAmmo));
    EXPECT_EQ(s.m_extraTenSlotSets.set5AmmoIndex, 40);
    // The worn copy passed in has its own count; 250 shows that slot 15 is resolved through the
    // inventory by index.
    EXPECT_EQ(s.GetEquipSet5Item(15).count, 250);  // the inventory's entry
    EXPECT_EQ(s.GetEquipSet6Item(15).index, 0);
    for (int slot : {-1, 10, 14, 16}) EXPECT_EQ(s.GetEquipSet5Item(slot).index, 0) << slot;

    s.SetEquipSet6Item(Worn(8, 0x0001));
    EXPECT_TRUE(s.IsEquippedInSet5Or6(8));
    EXPECT_TRUE(s.IsEquippedInSet5Or6(7));
    EXPECT_FALSE(s.IsEquippedInSet5Or6(0));  // empty slots hold index 0
    // Item 40 is registered as ammunition at this point, but the query looks at the slots of the
    // two sets and not at that index.
    EXPECT_FALSE(s.IsEquippedInSet5Or6(40));

    s.UnequipSet6Location(40, kAmmo);  // clears the fifth set's ammunition
    EXPECT_EQ(s.m_extraTenSlotSets.set5AmmoIndex, 0);
    s.UnequipSet5Location(7, 0x0022);
    EXPECT_EQ(s.GetEquipSet5Item(1).index, 0);
    EXPECT_EQ(s.GetEquipSet5Item(5).index, 0);
    s.UnequipSet6Location(8, 0x0001);
    EXPECT_FALSE(s.IsEquippedInSet5Or6(8));
}

TEST_F(ItemStateTest, ALocationWithoutSlotsChangesNoSet) {
    CGameState& s = gs();
    s.SetEquipSet5Item(Worn(7, 0x0004));
    s.SetEquipSet6Item(Worn(8, 0x0004));
    notices.clear();
    // A location of 0 yields no slot, and the index is not used to search for the item, so items 7
    // and 8 stay in slot 2.
    s.UnequipSet5Location(7, 0);
    s.UnequipSet6Location(8, 0);
    EXPECT_EQ(s.GetEquipSet5Item(2).index, 7);
    EXPECT_EQ(s.GetEquipSet6Item(2).index, 8);
    EXPECT_THAT(notices, ElementsAre("equip subview", "items", "equip subview", "items"));
    s.ClearEquipSet5();
    s.ClearEquipSet6();
    EXPECT_EQ(s.GetEquipSet5Item(2).index, 0);
    EXPECT_EQ(s.GetEquipSet6Item(2).index, 0);
}

TEST_F(ItemStateTest, FifthSetAmmunitionShowsItsIconOnceAndLeavesWithAChatLine) {
    CGameState& s = gs();
    // The icon is added only while a game mode runs; without this the count below would be 0.
    itemHost.gameModeRunning = true;
    s.m_itemLists.inventory.push_back(Item(40, 250, "1750"));
    s.SetSet5AmmoIndex(40);
    s.SetSet5AmmoIndex(40);
    EXPECT_EQ(AmmunitionIcons(), 1);
    itemHost.chatLines.clear();
    notices.clear();
    s.UnequipSet5Location(40, kAmmo);
    EXPECT_EQ(AmmunitionIcons(), 0);
    ASSERT_EQ(itemHost.chatLines.size(), 1u);
    // The text is built from the inventory entry. Ammunition does not leave the inventory, so
    // front() is still valid after the unequip.
    EXPECT_EQ(itemHost.chatLines[0], s.m_itemLists.inventory.front().GetDisplayName() + MsgStr(171));
    EXPECT_THAT(notices, ElementsAre("chat 255 kind 6", "state", "ammo display", "equip subview", "items"));

    // Nothing registered: no line.
    itemHost.chatLines.clear();
    // The index was cleared above, so there is no item to name, and the passed 99 must not produce
    // a line either.
    s.UnequipSet5Location(99, kAmmo);
    EXPECT_TRUE(itemHost.chatLines.empty());
}

TEST_F(ItemStateTest, TheItemWornAtALocation) {
    CGameState& s = gs();
    s.m_itemLists.inventory.push_back(Item(40, 5, "501"));
    s.m_tenSlotSets.equipment[2] = Worn(11, 0x0004, "2301");
    s.m_tenSlotSets.costume[0] = Worn(12, 4096, "19001");
    EXPECT_EQ(s.BuildEquipItem(0, 0x0004).index, 0);
    EXPECT_EQ(s.BuildEquipItem(40, 0x0004).count, 5);       // the inventory first
    EXPECT_EQ(s.BuildEquipItem(11, 0x0004).itemId, "2301");  // then the worn set
    EXPECT_EQ(s.BuildEquipItem(12, 4096).itemId, "19001");   // a costume location: the costume set
    // The previous call ended on item 12, so the 11 comes from the slot looked up in this call and
    // not from a record kept between calls. Slot 0 is empty, hence the 0 on the next line.
    EXPECT_EQ(s.BuildEquipItem(77, 0x0004).index, 11);       // the last record looked at, another item
    EXPECT_EQ(s.BuildEquipItem(77, 0x0001).index, 0);
}

TEST_F(ItemStateTest, WornItemsAreCountedOncePerItem) {
    CGameState& s = gs();
    s.m_tenSlotSets.equipment[1] = Worn(7, 0x0022);
    s.m_tenSlotSets.equipment[5] = Worn(7, 0x0022);
    s.m_tenSlotSets.equipment[0] = Worn(8, 0x0001);
    s.m_tenSlotSets.costume[3] = Worn(9, 0x100000);
    // Item 7 fills slots 1 and 5 but counts once, and item 8 makes two. The costume set has its
    // own count.
    EXPECT_EQ(s.CountEquipItems(), 2);
    EXPECT_EQ(s.CountCostumeItems(), 1);
}

TEST_F(ItemStateTest, MirrorListIsFilledFromTheInventoryByIndex) {
    CGameState& s = gs();
    s.m_itemLists.inventory = {Item(3, 1), Item(5, 2), Item(9, 3)};
    s.m_itemLists.vendingMirror = {Item(99, 1)};
    const uint16_t indexes[] = {9, 4, 3};
    s.FillMirrorList(3, indexes);
    // The result follows the order of the index array, not that of the inventory. Index 4 is not
    // owned and is skipped, and the former entry 99 is gone because the list is rebuilt.
    EXPECT_THAT(Pairs(s.m_itemLists.vendingMirror), ElementsAre(std::pair(9, 3), std::pair(3, 1)));
    // A count of 0 ignores the array and just empties the list.
    s.FillMirrorList(0, indexes);
    EXPECT_TRUE(s.m_itemLists.vendingMirror.empty());
}

}  // namespace
