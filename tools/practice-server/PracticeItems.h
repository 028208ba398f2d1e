#pragma once
// The practice character's items: a few invented ones, one of them worn,
// sent as the inventory lists when the map is loaded; an item use lowers
// the count of a usable one and is answered to the user.
#include "network/ItemPackets.h"

#include <cstdint>
#include <vector>

namespace tal::practice {

class PracticeItems {
public:
    // The item kinds of the lists: usable ones, equipment.
    static constexpr uint8_t kUsableType = 0;
    static constexpr uint8_t kArmourType = 5;
    static constexpr uint8_t kWeaponType = 4;

    PracticeItems();
    // The start, normal items, equipment and end of the inventory list.
    std::vector<std::vector<uint8_t>> InventoryLists() const;
    // The answer to a use of the item at index by the account: its count one
    // lower (and the item gone at 0); a failed use for an item that is not
    // there or cannot be used.
    tal::net::ItemUsed Use(uint16_t index, uint32_t accountId);
    const std::vector<tal::net::ListItem>& Items() const { return items_; }

private:
    std::vector<tal::net::ListItem> items_;
};

}  // namespace tal::practice
