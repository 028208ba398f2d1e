#pragma once
// The quest scripts of the practice world: the data script the client runs at
// start-up and the two quest lists, all invented.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// The ongoing quests the practice server hands every character.
constexpr uint32_t kSampleQuestMarsh = 70101;
constexpr uint32_t kSampleQuestLanterns = 70102;
// Given and taken back by the practice server's "!quest".
constexpr uint32_t kSampleQuestFerry = 70103;

void AddSampleQuestScripts(std::map<std::string, std::vector<uint8_t>>& archive,
                           std::map<std::string, std::vector<uint8_t>>& disk);

}  // namespace tal::tools
