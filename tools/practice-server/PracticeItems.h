#pragma once
// The practice character's items: a few invented ones, one of them worn,
// sent as the inventory lists when the map is loaded; an item use lowers
// the count of a usable one and is answered to the user.
#include "network/ItemPackets.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tal::practice {

class PracticeItems {
public:
    // The item kinds of the lists: usable ones, equipment.
    static constexpr uint8_t kUsableType = 0;
    static constexpr uint8_t kArmourType = 5;
    static constexpr uint8_t kWeaponType = 4;
    // Cards and ammunition stack as usable items do, but are not used up by a use.
    static constexpr uint8_t kCardType = 6;
    static constexpr uint8_t kAmmoType = 10;
    // The most stacks a bag keeps; what would add one more is refused.
    static constexpr size_t kMostStacks = 100;

    PracticeItems();
    // Another holder of items (a cart) with its own goods.
    explicit PracticeItems(std::vector<tal::net::ListItem> items) : items_(std::move(items)) {}
    // The start, normal items, equipment and end of the inventory list.
    std::vector<std::vector<uint8_t>> InventoryLists() const { return Lists(0); }
    // The same four for a list type (1: the cart).
    std::vector<std::vector<uint8_t>> Lists(uint8_t type) const;
    // The answer to a use of the item at index by the account: its count one
    // lower (and the item gone at 0); a failed use for an item that is not
    // there or cannot be used.
    tal::net::ItemUsed Use(uint16_t index, uint32_t accountId);
    const std::vector<tal::net::ListItem>& Items() const { return items_; }
    // The item at index, null when the bag has none.
    tal::net::ListItem* Find(uint16_t index);
    // A trade hands items over: Take removes up to count of the item at index
    // (equipment whole, worn or not) into taken, false when nothing is there;
    // Put stacks a usable item on one of its kind, else gives it a new index.
    bool Take(uint16_t index, int32_t count, tal::net::ListItem& taken);
    void Put(tal::net::ListItem item);
    // A new stack even where one of its kind is held (a split stack).
    void PutApart(tal::net::ListItem item);
    bool Full() const { return items_.size() >= kMostStacks; }
    // The index Put gave the last stack of the item, 0 for none.
    int16_t IndexOf(uint32_t itemId) const;
    // The character's florin.
    int32_t money = 5000;

private:
    std::vector<tal::net::ListItem> items_;
};

}  // namespace tal::practice
