#pragma once
// The practice map's keeper talks: a greeting with "next", a menu, a number
// and a line of text asked for, then "close"; the menu's second row offers
// the warp list of the two practice maps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kNpcTalkRequest = 0x0090;
inline constexpr uint16_t kNpcMenuAnswer = 0x00B8;
inline constexpr uint16_t kNpcNextRequest = 0x00B9;
inline constexpr uint16_t kNpcNumberAnswer = 0x0143;
inline constexpr uint16_t kNpcTextAnswer = 0x01D5;
inline constexpr uint16_t kNpcCloseRequest = 0x0146;
inline constexpr uint16_t kNpcWarpAnswer = 0x011B;
// The skill the keeper's warp list answers.
inline constexpr uint16_t kNpcWarpSkill = 27;

bool IsNpcRequest(uint16_t id);

// One player's place in the keeper's conversation.
struct NpcTalk {
    int step = 0;
};

struct NpcReply {
    std::vector<std::vector<uint8_t>> packets;
    // Set when a warp answer names one of the maps: where the player goes.
    std::string warpTo;
};

// The keeper's answer to one request of the player; a request out of turn
// or for another NPC gets nothing.
NpcReply AnswerNpc(NpcTalk& talk, uint32_t keeperGid, const std::string& firstMap, const std::string& secondMap,
                   const uint8_t* packet, size_t length);

}  // namespace tal::practice
