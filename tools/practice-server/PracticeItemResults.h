#pragma once
// Item results: "!quiver" puts a stack of arrows in the bag and readies it
// (as equipping arrows does), "!ammo N" and "!scroll N" say one of the
// ammunition and item-skill notices (0 to 3), "!card" hands the speaker a
// card, which the client's card use fits into a blade of the bag (the list
// it fits, then the insertion), and "!socket" ("!socket off") sets a card of
// the bag into the worn cap's next free slot (and breaks the last one off).
#include "PracticeItems.h"
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kAmmoNotice = 0x013B;
inline constexpr uint16_t kAmmoReadied = 0x013C;
inline constexpr uint16_t kCardUseRequest = 0x017A;
inline constexpr uint16_t kCardTargets = 0x017B;
inline constexpr uint16_t kCardInsertRequest = 0x017C;
inline constexpr uint16_t kCardInserted = 0x017D;
inline constexpr uint16_t kItemSkillNotice = 0x0189;
inline constexpr uint16_t kWornCardChanged = 0x0A3F;
inline constexpr uint32_t kPracticeArrow = 1772;
inline constexpr uint32_t kPracticeCard = 4133;
inline constexpr int16_t kQuiverCount = 50;
inline constexpr int16_t kMostCards = 20;

// The card a connection is using and the blades it was offered for.
struct CardSession {
    uint16_t card = 0;
    std::vector<uint16_t> targets;
};

// 0x013C: the stack at index readied as the ammunition.
std::vector<uint8_t> BuildAmmoReadied(uint16_t index);

ScenarioReply Quiver(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply AmmoNotice(ScenarioPlayer&, ScenarioMemory&, const std::string& argument);
ScenarioReply GiveCard(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply ItemSkillNotice(ScenarioPlayer&, ScenarioMemory&, const std::string& argument);
ScenarioReply Socket(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);

// 0x017A: the blades of the bag the card fits (none worn, each with a free
// slot); empty for a request that names no card of the bag.
std::vector<uint8_t> AnswerCardUse(PracticeItems& items, CardSession& session, const uint8_t* packet, int length);
// 0x017C: the card into the chosen blade when both are still as offered
// (changed set); anything else is refused, and a cancel answers nothing.
std::vector<uint8_t> AnswerCardInsert(PracticeItems& items, CardSession& session, const uint8_t* packet, int length,
                                      bool& changed);

}  // namespace tal::practice
