#pragma once
// The practice map's stall keeper: talking to him lays out the character's
// cart and opens the vending set-up for its slots. The stall itself, its
// checks and its sign are the cart's (PracticeVending.h).
#include "PracticeVending.h"
#include "network/GamePackets.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tal::practice {

inline constexpr uint32_t kStallKeeperGid = 30055;
inline constexpr int kStallKeeperX = 39;
inline constexpr int kStallKeeperY = 46;
inline constexpr uint16_t kStallCartSlots = 3;

// The keeper as the map shows him.
tal::net::ActorInfo StallKeeper(int16_t job);
// True for a talk request to the stall keeper.
bool IsStallKeeperTalk(const uint8_t* packet, size_t length);
// The cart lists and, unless the stall is open, the set-up window for its slots.
std::vector<std::vector<uint8_t>> OpenStallSetup(const PracticeStall& stall);
// The last set-up request that arrived, as it arrived (the tests check its bytes).
void NoteStallRequest(const uint8_t* packet, size_t length);
const std::vector<uint8_t>& LastStallRequest();
// The answer to a set-up the server refuses.
std::vector<uint8_t> StallRefused();

}  // namespace tal::practice
