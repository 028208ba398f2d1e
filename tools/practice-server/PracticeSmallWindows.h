#pragma once
// Chat words that show the small windows: "!illust" puts the lantern
// keeper's portrait up (framed, centred; "!illustoff" takes it down),
// "!warplist" sends the list of warp destinations and "!dressroom" opens
// the dress room. The picture goes in the older form on the older map.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kCutInPacket = 0x01B3;
inline constexpr uint16_t kCutInOlderPacket = 0x0145;
inline constexpr uint16_t kWarpListPacket = 0x0ABF;
inline constexpr uint16_t kDressRoomPacket = 0x0A02;
// The portrait's placement: a framed picture under a title bar, centred.
inline constexpr uint8_t kPortraitPlacement = 3;
inline constexpr uint8_t kNoPicture = 255;

bool IsSmallWindowWord(const std::string& line);
// The packets a word asks for; none for another line.
std::vector<std::vector<uint8_t>> SmallWindowWordReply(const std::string& line, bool olderForms = false);

// 0x01B3: a 64-byte picture name and its placement; the older 0x0145 has 16
// bytes, and a name that does not fit them is not sent (empty).
std::vector<uint8_t> BuildCutIn(const std::string& name, uint8_t placement, bool olderForm = false);
// 0x0ABF: the destinations in 16-byte fields.
std::vector<uint8_t> BuildWarpList(const std::vector<std::string>& names);

}  // namespace tal::practice
