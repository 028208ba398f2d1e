#pragma once
// The practice map's stall keeper: talking to him lays out the character's
// cart and opens the vending set-up for its slots; the set-up request is
// checked against the cart (positions, counts, prices) before the stall
// opens, and then everyone on the map sees its sign.
#include "network/GamePackets.h"
#include "network/ItemPackets.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kStallOpenRequest = 0x01B2;
inline constexpr uint16_t kStallCloseRequest = 0x012E;
inline constexpr uint32_t kStallKeeperGid = 30055;
inline constexpr int kStallKeeperX = 39;
inline constexpr int kStallKeeperY = 46;
inline constexpr uint16_t kStallCartSlots = 3;

// One connection's cart and stall.
struct StallSession {
    std::vector<tal::net::ListItem> cart;
    bool open = false;
    std::string title;
};

// The keeper as the map shows him.
tal::net::ActorInfo StallKeeper(int16_t job);
// True for a talk request to the stall keeper.
bool IsStallKeeperTalk(const uint8_t* packet, size_t length);
// The cart lists and the set-up window for its slots.
std::vector<std::vector<uint8_t>> OpenStallSetup(StallSession& stall);

struct StallOpened {
    std::vector<uint8_t> sign;  // for everyone on the map
    std::vector<std::vector<uint8_t>> own;  // for the stall holder
};
// The set-up request checked against the cart: nothing when it does not
// fit (a position not in the cart, more than it holds, a price out of
// range, a title without its end); the stall's sign and lists when it does.
std::optional<StallOpened> TakeStallRequest(StallSession& stall, uint32_t holder, const uint8_t* packet, size_t length);
// The last set-up request that arrived, as it arrived (the tests check its bytes).
const std::vector<uint8_t>& LastStallRequest();
// A stall's sign as the map shows it.
std::vector<uint8_t> StallSign(uint32_t holder, const std::string& title);
// The answer to a set-up the stall keeper refuses.
std::vector<uint8_t> StallRefused();

}  // namespace tal::practice
