#pragma once
// Items the players dropped on the ground: a drop (0x0363) takes the count
// out of the bag, which is listed again, and lays it on the player's cell
// for everyone on that map (0x0ADD); a pickup (0x0362) beside it puts it
// back in the picker's bag (0x00A0) and takes it off the ground for the map
// (0x0B30). They are kept for this run only, the oldest going when the
// ground is full.
#include "PracticeActorStatusWords.h"
#include "network/ItemPackets.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kGroundDropRequest = 0x0363;  // u16 index, u16 count
// Dropped items: above the ground words' one tonic per account.
inline constexpr uint32_t kDroppedItemBase = 0x50000000;

class PracticeGroundItems {
public:
    struct Lying {
        uint32_t objectId = 0;
        std::string mapName;
        int x = 0, y = 0;
        uint8_t subX = 8, subY = 8;
        tal::net::ListItem item;  // its index means nothing on the ground
    };
    static constexpr size_t kMostItems = 256;
    // How far from an item a player may stand to pick it up, in cells.
    static constexpr int kReach = 2;

    // Lays the item down; the one pushed off a full ground comes back in `pushedOff`.
    const Lying& Lay(const std::string& mapName, int x, int y, const tal::net::ListItem& item,
                     std::optional<Lying>& pushedOff);
    // Takes the item off the ground when it lies on the map within reach of (x, y).
    std::optional<Lying> PickUp(uint32_t objectId, const std::string& mapName, int x, int y);
    const std::vector<Lying>& Items() const { return items_; }

    static std::vector<uint8_t> Appearance(const Lying& lying);
    static std::vector<uint8_t> Removal(uint32_t objectId);

private:
    std::vector<Lying> items_;
    uint32_t next_ = 0;
};

}  // namespace tal::practice
