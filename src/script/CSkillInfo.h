#pragma once
// One skill as the client knows it, filled from the server's skill lists and
// the skill-tree data file and copied freely between lists and windows. Its
// texts and SP costs are asked of the main Lua state (MainLuaMgr.h).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CSkillInfo {
public:
    // The empty record that a lookup finding nothing answers: listed flag 0,
    // id 0, name "Unknown-Skill". The argument is not used.
    explicit CSkillInfo(int unused = 0);
    virtual ~CSkillInfo() = default;
    CSkillInfo(const CSkillInfo&) = default;
    CSkillInfo& operator=(const CSkillInfo&) = default;

    // The record of a skill list about to be filled: listed flag 1, no name,
    // every number 0.
    void InitLevelOne();

    // The display name, the identifier name and the SP cost at a level of
    // the record's skill id.
    std::string GetName() const;
    std::string GetIdName() const;
    int GetLevelUseSpAmount(int level) const;

    int32_t m_listed = 0;
    int32_t m_id = 0;
    int32_t m_type = 0;
    int32_t m_level = 0;
    int32_t m_spCost = 0;
    int32_t m_upgradable = 0;
    int32_t m_attackRange = 0;
    // Packet records hold the identifier name, skill-tree records the display
    // name; the record keeps its own copy (the Lua text may be collected).
    std::string m_name;
    int32_t m_treePosition = 0;  // -1 when the skill has no cell in the tree
    int32_t m_treeValue1 = 0;
    int32_t m_treeValue2 = 0;
    int16_t m_learnedLevel = 0;  // below m_level: raised by an item
    // {needed skill id, needed level}
    std::vector<std::pair<int32_t, int32_t>> m_needSkills;
};

// "Unknown-Skill" when the data file has no name for the id. The name is
// kept: the reference holds until the scripts are loaded again.
const std::string& GetSkillName(int skillId);
// "Zero Skill" when the data file has no identifier name for the id.
std::string GetSkillIdName(int skillId);
bool IsLevelUseSkill(int skillId);

// Skills that need Shift (or "/noshift") to be aimed at another player.
bool IsSkillInFirstList(int skillId);
// Skills aimed at another player with a plain click.
bool IsSkillInSecondList(int skillId);
// False for the skills whose use launches no effect on the user.
bool HasSkillUseEffect(int skillId);
