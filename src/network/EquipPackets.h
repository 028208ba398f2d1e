#pragma once
// Wearing and taking off items, the title choice and another character's
// equipment: the requests the client sends, the answers the practice server
// gives. Laid out in docs/protocol.md.
#include "network/ItemPackets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::net {

inline constexpr uint16_t kEquipRequest = 0x0998;      // 8
inline constexpr uint16_t kTakeOffRequest = 0x00AB;    // 4
inline constexpr uint16_t kTitleRequest = 0x0A2E;      // 6
inline constexpr uint16_t kEquipAnswer = 0x0999;       // 11
inline constexpr uint16_t kTakeOffAnswer = 0x099A;     // 9
inline constexpr uint16_t kTitleAnswer = 0x0A2F;       // 7
inline constexpr uint16_t kViewedEquipment = 0x02D7;   // var, 43 + 67n
inline constexpr int kViewedEquipmentHeader = 43;

// Result 0: done; any other value changes nothing.
std::vector<uint8_t> BuildEquipAnswer(uint16_t index, uint32_t worn, uint16_t look, uint8_t result);
std::vector<uint8_t> BuildTakeOffAnswer(uint16_t index, uint32_t location, uint8_t result);
std::vector<uint8_t> BuildTitleAnswer(uint8_t result, int32_t titleId);

struct ViewedEquipment {
    std::string name;  // at most 24 bytes
    uint16_t job = 0, hairStyle = 0;
    uint32_t bodyPalette = 0, hairPalette = 0;
    uint16_t bodyStyle = 0;
    uint8_t sex = 0;
    std::vector<ListItem> items;  // equipment records
};
std::vector<uint8_t> BuildViewedEquipment(const ViewedEquipment& viewed);

bool ReadEquipRequest(const uint8_t* packet, int length, uint16_t& index, uint32_t& location);
bool ReadTakeOffRequest(const uint8_t* packet, int length, uint16_t& index);
bool ReadTitleRequest(const uint8_t* packet, int length, int32_t& titleId);

}  // namespace tal::net
