#pragma once
// Recovery, cast and small notices: "!rest" fills the speaker's HP and SP and
// shows the amounts, "!cast" makes the field's wanderer cast at the speaker,
// "!warpchoice" offers the warp chooser, "!partynews" tells the speaker's own
// party record (the compact older form on the second map) and state,
// "!actioncheck" answers an action check; each item use ends the item's
// pending state (on the second map its answer is the older one). The second map lists the party at entry in the older form.
#include "PracticeScenarioWords.h"
#include "network/ItemPackets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kRecoveryOld = 0x013D;
inline constexpr uint16_t kRecovery = 0x0A27;
inline constexpr uint16_t kCastNoticeOld = 0x013E;
inline constexpr uint16_t kCastNotice = 0x07FB;
inline constexpr uint16_t kPartyMemberCompact = 0x0A43;
inline constexpr uint16_t kPartyMember = 0x0AE4;
inline constexpr uint16_t kPartyListOld = 0x0A44;
inline constexpr uint16_t kWarpChoice = 0x0ABE;
inline constexpr uint16_t kActionResult = 0x0A9D;
inline constexpr uint16_t kItemPendingCleared = 0x0AA7;
inline constexpr uint16_t kOwnItemUsedOld = 0x00A8;
inline constexpr uint16_t kPartyMemberState = 0x0AB2;
inline constexpr uint16_t kRecoveryHp = 5;
inline constexpr uint16_t kRecoverySp = 7;
// The wanderer's cast: the skill and how long it takes.
inline constexpr uint16_t kNeighbourCastSkill = 28;
inline constexpr uint32_t kNeighbourCastMs = 1500;

ScenarioReply Rest(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply NeighbourCast(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply WarpChoice(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply PartyNews(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply ActionCheck(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);

std::vector<uint8_t> BuildRecovery(bool older, uint16_t kind, int32_t amount);
std::vector<uint8_t> BuildItemPendingCleared(uint16_t index);
// The answer to the player's own item use as older servers gave it.
std::vector<uint8_t> BuildOwnItemUsedOld(const tal::net::ItemUsed& used);
// The party list without character ids, as older servers sent it.
std::vector<uint8_t> BuildOlderPartyList(const std::string& partyName, const std::vector<tal::net::PartyListMember>& members);

}  // namespace tal::practice
