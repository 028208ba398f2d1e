#pragma once
// The skill member groups of the game state; the skill lists and values and
// the skill effect lookups give them their operations.
#include "gamestate/CPlayerSkillBundle.h"
#include "script/CSkillInfo.h"

#include <array>
#include <cstdint>
#include <list>
#include <vector>

struct SkillLists {
    std::list<CSkillInfo> guildSkills;
    CPlayerSkillBundle playerSkills;
    std::list<CSkillInfo> homunSkills;
    std::list<CSkillInfo> mercSkills;
};

struct SkillValueTables {
    std::vector<int> skillEffectTable1;
    std::vector<int> skillEffectTable2;
    std::vector<int> guildSkillLevels;  // 20 entries once filled
    std::vector<int> homunSkillValues;
    std::vector<int> mercSkillValues;
};

struct HomunculusBlock {
    int32_t id = -1;  // -1: no homunculus
    std::array<char, 32> name{};
    std::array<uint8_t, 32> bytes{};
    std::array<int32_t, 12> words{};
};

struct MercenaryBlock {
    int32_t id = 0;
    std::array<char, 32> name{};
    std::array<uint8_t, 32> bytes{};
    std::array<int32_t, 6> words{};
};

// A companion command of the AI host: command, x, y, skill level, skill id,
// target id.
using CompanionCommand = std::array<int32_t, 6>;

struct CompanionBlocks {
    HomunculusBlock homun;
    MercenaryBlock merc;
    // The companion id that a companion status notice stores; -1 for none.
    int32_t otherCompanionId = -1;
    CompanionCommand homunCommand{};
    CompanionCommand mercCommand{};
};
