#pragma once
// The move to a map on another map server. "!hop" takes the speaker to the
// other practice map as if it stood on a server of its own (this one, by
// its address and port, as a real map server names the next): from the
// meadow in the newest form, from the second map in the older; "!hop warp"
// in the form of a warp. The client leaves, logs in there with the ids it
// has, and is placed where the move said.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kServerMoveOld = 0x0092;
inline constexpr uint16_t kServerMoveWarp = 0x0A4C;
inline constexpr uint16_t kServerMove = 0x0AC7;

// "!hop" (flagged false) or "!hop warp" (true); false for another line.
bool IsHopWord(const std::string& line, bool& warp);

struct ServerMove {
    std::string mapName;  // with its ".gat"
    int x = 0, y = 0;
    uint32_t ip = 0;
    uint16_t port = 0;
};
// The move in the form of the id (one of the three above).
std::vector<uint8_t> BuildServerMove(uint16_t id, const ServerMove& move);

}  // namespace tal::practice
