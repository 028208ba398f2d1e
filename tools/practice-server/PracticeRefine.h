#pragma once
// The practice refiner and smith. Clicking Veska Quenchmoor opens the refine
// window; she refines worn-in gear with tonics: the first refine of a session
// takes, the next one fails (the item kept), and so on by turns, so a player
// sees both. Hobb Anvilwick's menu offers a repair, a weapon refine and a
// make. Every request is checked again here: the item, the florin and the
// materials; a refused one changes nothing.
#include "PracticeItems.h"
#include "network/GamePackets.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kRefinePlace = 0x0AA1;
inline constexpr uint16_t kRefineAsk = 0x0AA3;
inline constexpr uint16_t kRefineClose = 0x0AA4;
inline constexpr uint16_t kRepairAsk = 0x01FD;
inline constexpr uint16_t kWeaponRefineAsk = 0x0222;
inline constexpr uint16_t kMakeAsk = 0x018E;
inline constexpr uint32_t kRefinerGid = 30071;
inline constexpr uint32_t kSmithGid = 30072;
// What the refiner asks: one tonic and this much florin a try.
inline constexpr uint32_t kRefineMaterial = 11701;
inline constexpr int32_t kRefineCost = 400;
inline constexpr int32_t kRepairCost = 100;
inline constexpr int32_t kMakeCost = 300;
inline constexpr int32_t kMakeTonics = 2;

// One player's dealings with the two.
struct RefineBench {
    int refines = 0;
    bool smithMenu = false;
};

using PacketList = std::vector<std::vector<uint8_t>>;

std::vector<tal::net::ActorInfo> RefineNpcs();
// A talk or menu answer meant for the refiner or the smith: their answer;
// false (nothing) for anyone else's.
bool AnswerRefineTalk(RefineBench& bench, PracticeItems& items, const uint8_t* packet, size_t length, PacketList& out);
// The refine, repair, weapon-refine and make requests.
PacketList AnswerRefineRequest(RefineBench& bench, PracticeItems& items, const uint8_t* packet, size_t length);

}  // namespace tal::practice
