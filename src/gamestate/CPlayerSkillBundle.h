#pragma once
// The player's skill set: the owned skills as the server lists them, the
// skills grouped by skill-tree tab, the newly learnable skills, pending level
// changes and the level the player chose for each skill. Main thread only.
#include "script/CSkillInfo.h"

#include <list>
#include <map>
#include <utility>
#include <vector>

class CPlayerSkillBundle {
public:
    // Player skill ids are 1..5389; the chosen-level table has one entry
    // per id from 0.
    static constexpr int kSkillTableSize = 5390;

    // The chosen-level table, all 0 (sized when the client tables are built).
    void ResetSkillValues();
    // Ids outside 1..5389 (and an unsized table) read 0 and store nothing.
    int GetSkillValue(int skillId) const;
    void SetSkillValue(int skillId, int value);

    // A copy of the owned record, the empty record when absent.
    CSkillInfo GetSkillInfo(int skillId) const;
    CSkillInfo* FindOwnedSkill(int skillId);
    void RemoveOwnedSkill(int skillId);

    void AddTabSkill(int tabKey, const CSkillInfo& skill);
    // The record in any tab, null when absent.
    CSkillInfo* FindSkill(int skillId);

    // Appends to the newly learnable skills and tells window 37.
    void AddNewSkill(const CSkillInfo& skill);
    CSkillInfo* FindNewSkill(int skillId);
    // True when the id was listed; window 37 is told then.
    bool RemoveNewSkill(int skillId);

    // Level changes the player asked for, until the server confirms them.
    void SetPendingLevel(int skillId, int level);
    std::pair<bool, int> GetPendingLevel(int skillId) const;

    // The owned skills (the first list), in arrival order.
    std::list<CSkillInfo> m_skills;
    std::map<int, std::list<CSkillInfo>> m_tabs;
    std::vector<int> m_newSkillIds;
    std::list<CSkillInfo> m_newSkills;
    std::map<int, int> m_pendingLevels;
    std::vector<int> m_skillValues;
};
