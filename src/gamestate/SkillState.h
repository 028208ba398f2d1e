#pragma once
// The skill member groups of the game state; the skill lists and values and
// the skill effect lookups give them their operations.
#include "gamestate/CPlayerSkillBundle.h"
#include "script/CSkillInfo.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <list>
#include <string>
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

// The companions' status values are kept in the order the status notices
// store them (the replay's companion chunk writes them in that order).
struct HomunculusBlock {
    static constexpr size_t kNameFlag = 0;     // bit 0: the player named it
    static constexpr size_t kFirstStatus = 1;  // seven status values in a row
    static constexpr size_t kAttackDelay = 8;
    static constexpr size_t kClassId = 9;  // -1: no homunculus
    static constexpr size_t kLevel = 10;
    static constexpr size_t kHp = 11;  // HP, maximum HP, SP, maximum SP in a row
    static constexpr size_t kMaxHp = 12;
    static constexpr size_t kSp = 13;
    static constexpr size_t kMaxSp = 14;
    static constexpr size_t kIntimacy = 15;
    static constexpr size_t kExp = 16;
    static constexpr size_t kExpNext = 17;
    static constexpr size_t kHunger = 18;
    static constexpr size_t kMaxHunger = 19;  // 100: the hunger gauge's maximum
    static constexpr size_t kClearedFirst = 21;  // six words that clearing the status zeroes
    static constexpr size_t kWarnedHunger = 30;  // the hunger value last warned about
    int32_t id = -1;  // -1: no homunculus
    std::array<char, 32> name{};
    std::array<int32_t, 32> values{};

    std::string NameText() const { return std::string(name.data(), strnlen(name.data(), name.size())); }
};

struct MercenaryBlock {
    static constexpr size_t kFirstStatus = 0;  // seven status values in a row
    static constexpr size_t kAttackDelay = 7;
    static constexpr size_t kHp = 8;
    static constexpr size_t kMaxHp = 9;
    static constexpr size_t kClassId = 10;  // -1: no mercenary
    static constexpr size_t kLevel = 11;
    static constexpr size_t kSp = 12;
    static constexpr size_t kMaxSp = 13;
    static constexpr size_t kLoyalty = 14;
    static constexpr size_t kSummonCount = 15;
    static constexpr size_t kKillCount = 16;
    static constexpr size_t kContractEnd = 17;  // 32-bit time value
    static constexpr size_t kClearedFirst = 19;
    int32_t id = 0;
    std::array<char, 32> name{};
    std::array<int32_t, 27> values{};

    std::string NameText() const { return std::string(name.data(), strnlen(name.data(), name.size())); }
};

struct ThirdCompanionBlock {
    int32_t id = 0;
    int32_t value = 0;
    std::array<char, 32> name{};
    std::array<int32_t, 7> values{};  // [1] is set from the companion's actor when its id arrives
};

struct FourthCompanionBlock {
    int32_t id = 0;
    std::array<int32_t, 4> values{};
};

// Where the player last sent a companion; the player's own walk that finds
// no path clears the targets that are set.
struct CompanionMoveTarget {
    int32_t x = 0;
    int32_t y = 0;
    int32_t set = 0;
};

// A companion's attack pacing for its AI: the range in cells and the least
// milliseconds between attack requests (the companion status notices fill
// them), and when the last attack request went out.
struct CompanionAttackTiming {
    int32_t range = 0;
    uint32_t interval = 0;
    uint32_t lastRequest = 0;
};

struct CompanionBlocks {
    HomunculusBlock homun;
    MercenaryBlock merc;
    // The companion id that a companion status notice stores; -1 for none.
    int32_t otherCompanionId = -1;
    ThirdCompanionBlock third;
    FourthCompanionBlock fourth;
    CompanionMoveTarget homunMoveTarget;
    CompanionMoveTarget mercMoveTarget;
    // By AI kind: homunculus, mercenary.
    std::array<CompanionAttackTiming, 2> attackTiming{};
    // Set when the player's own homunculus or mercenary came into sight.
    int32_t homunSeen = 0;
    int32_t mercSeen = 0;
};
