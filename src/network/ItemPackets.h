#pragma once
// The item packets the practice server sends and the client's item use:
// the inventory lists at entry (start, normal items, equipment, end) and the
// answer to an item use. Shared by the client's tests and the practice
// server; laid out in docs/protocol.md.
#include <array>
#include <cstdint>
#include <vector>

namespace tal::net {

inline constexpr uint16_t kItemListStart = 0x0B08;    // var, 5+
inline constexpr uint16_t kItemListNormal = 0x0B09;   // var, 5 + 34n
inline constexpr uint16_t kItemListEquip = 0x0B0A;    // var, 5 + 67n
inline constexpr uint16_t kItemListEnd = 0x0B0B;      // 4
inline constexpr uint16_t kUseItemRequest = 0x0439;   // 8
inline constexpr uint16_t kItemUsed = 0x01C8;         // 15

// One option of an equipment record.
struct ListItemOption {
    int16_t id = 0;
    int16_t value = 0;
    uint8_t param = 0;
};

// An item of a list; the normal record carries count and worn, the
// equipment record locations, worn, refine, bind, look and the options.
struct ListItem {
    int16_t index = 0;
    uint32_t itemId = 0;
    uint8_t type = 0;
    int16_t count = 1;
    uint32_t locations = 0;
    uint32_t worn = 0;
    uint8_t refine = 0;
    std::array<uint32_t, 4> cards{};
    uint32_t expireTime = 0;
    uint16_t bindType = 0;
    uint16_t look = 0;
    std::array<ListItemOption, 5> options{};
    // Normal: bit 0 identified, bit 1 extra flag. Equipment: bit 0
    // identified, bit 1 damaged, bit 2 extra flag.
    uint8_t flags = 1;
};

// type: 0 inventory, 1 cart, 2 and 3 storage (name only for storage).
std::vector<uint8_t> BuildItemListStart(uint8_t type, const std::vector<uint8_t>& name = {});
std::vector<uint8_t> BuildItemListNormal(uint8_t type, const std::vector<ListItem>& items);
std::vector<uint8_t> BuildItemListEquip(uint8_t type, const std::vector<ListItem>& items);
std::vector<uint8_t> BuildItemListEnd(uint8_t type, uint8_t failed);

std::vector<uint8_t> BuildUseItemRequest(uint16_t index, uint32_t accountId);
bool ReadUseItemRequest(const uint8_t* packet, int length, uint16_t& index, uint32_t& accountId);

struct ItemUsed {
    uint16_t index = 0;
    uint32_t itemId = 0;
    uint32_t actorId = 0;
    int16_t remaining = 0;
    uint8_t success = 0;
};
std::vector<uint8_t> BuildItemUsed(const ItemUsed& used);
bool ReadItemUsed(const uint8_t* packet, int length, ItemUsed& used);

}  // namespace tal::net
