#pragma once
// Joining split stacks: "!herbs" hands the speaker herbs in two small stacks
// (while fewer than two are held), "!merge" offers every stack of an item the
// bag holds more than once. The merge request is checked against the offer
// and the bag: the stacks join on the first one chosen.
#include "PracticeItems.h"
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kMergeList = 0x096D;
inline constexpr uint16_t kMergeRequest = 0x096E;
inline constexpr uint16_t kMergeResult = 0x096F;
inline constexpr uint16_t kMergeCancel = 0x0974;
inline constexpr uint32_t kPracticeHerb = 7113;

struct ItemMergeSession {
    std::vector<uint16_t> offered;
};

ScenarioReply GiveHerbs(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply OfferMerge(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
// 0x096E: the result, then the bag's lists when stacks joined (changed set).
std::vector<std::vector<uint8_t>> AnswerMerge(PracticeItems& items, ItemMergeSession& session, const uint8_t* packet,
                                              int length, bool& changed);

}  // namespace tal::practice
