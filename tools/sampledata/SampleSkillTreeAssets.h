#pragma once
// The practice character's skill tree (two job tabs whose later skills need
// earlier ones), its tab names and skill names, and the skill window's
// pictures: title and bottom bars, the empty cell, the apply and reset
// buttons, the use-level arrows and the skill icons.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tal::tools {

struct SampleTreeSkill {
    int tab;
    int id;
    const char* idName;
    const char* name;
    int position;
    int maxLevel;
    std::vector<std::pair<int, int>> needs;  // {skill id, level}
};

// The tree in script order.
const std::vector<SampleTreeSkill>& SampleSkillTree();

void AddSampleSkillTreeAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
