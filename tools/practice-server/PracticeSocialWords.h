#pragma once
// Clan, name card and question words: "!clan off" leaves the practice clan
// and "!clan" joins it again (only members hear the clan's chat); "!namecard"
// restates the speaker's whole name card with the title he wears, "!namecard
// TEXT" changes its tag; "!propose" and "!adopt" have the meadow's wanderer
// ask the speaker to wed or to be adopted, and the answer is taken only for
// the question that was asked.
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kClanLeft = 0x0989;
inline constexpr uint16_t kClanChatLine = 0x098E;
inline constexpr uint16_t kWholeNameCard = 0x0A30;
inline constexpr uint16_t kNameCardTag = 0x0AFD;
inline constexpr uint16_t kProposalAsked = 0x01E2;
inline constexpr uint16_t kProposalAnswer = 0x01E3;
inline constexpr uint16_t kAdoptionAsked = 0x01F6;
inline constexpr uint16_t kAdoptionAnswer = 0x01F7;
// What a tag or a clan line may hold here.
inline constexpr size_t kCardTagBytes = 23;
inline constexpr size_t kClanChatBytes = 219;

ScenarioReply ClanMembership(ScenarioPlayer&, ScenarioMemory&, const std::string& argument);
ScenarioReply NameCard(ScenarioPlayer&, ScenarioMemory&, const std::string& argument);
ScenarioReply Propose(ScenarioPlayer&, ScenarioMemory&, const std::string& argument);
ScenarioReply Adopt(ScenarioPlayer&, ScenarioMemory&, const std::string& argument);
// 0x01E3 or 0x01F7: true when it answers the question the wanderer asked
// (the same kind, his ids); the question is settled either way it went.
bool TakeQuestionAnswer(ScenarioMemory& memory, const uint8_t* packet, size_t length, uint32_t asker);
// 0x098E: a clan member's line, the speaker's name in the unread field.
std::vector<uint8_t> BuildClanChatLine(const std::string& name, const std::string& line);

}  // namespace tal::practice
