#pragma once
// The player's skill set: the owned skills as the server lists them, the
// skill tree that the data scripts define (by tab), the owned skills the tree
// does not show, skills granted from elsewhere, the level the player uses
// each skill at, and the level rises the skill windows still have to show.
// Main thread only.
#include "script/CSkillInfo.h"

#include <functional>
#include <list>
#include <map>
#include <utility>
#include <vector>

class CPlayerSkillBundle {
public:
    // Player skill ids are 1..5389; the use-level table has one entry per
    // id from 0.
    static constexpr int kSkillTableSize = 5390;

    // A level rise not yet shown: the level before it and the new one.
    struct lcEXCInfo {
        virtual ~lcEXCInfo() = default;
        int32_t oldLevel = 0;
        int32_t newLevel = 0;
    };

    virtual ~CPlayerSkillBundle() = default;

    // The use-level table, all 0 (sized when the client tables are built).
    void ResetSkillValues();
    // Ids outside 1..5389 (and an unsized table) read 0 and store nothing.
    int GetSkillValue(int skillId) const;
    void SetSkillValue(int skillId, int value);

    // Lookups. A record by value has skill id -1 when absent.
    CSkillInfo GetSkillInfo(int skillId) const;
    CSkillInfo GetSkillInfoAt(int position) const;
    CSkillInfo* FindInSkillList(int skillId);
    // The entry of the lowest tab id that holds the skill; null when none.
    CSkillInfo* FindSkill(int skillId);
    CSkillInfo* FindOutsideSkill(int skillId);
    CSkillInfo GetGrantedSkillInfo(int skillId) const;
    // An unknown tab gives one shared empty list.
    const std::list<CSkillInfo>& GetTabSkills(int tabId) const;
    int GetTabSkillCount(int tabId) const;
    // The tree entry's level, 0 when absent.
    int GetSkillLevel(int skillId);
    // True when an item raised the tree entry above its learned level.
    bool IsLevelRaisedByItem(int skillId);
    // Tab by tab in ascending id, in list order; stops at the first false.
    void ForEachTreeSkill(const std::function<bool(const CSkillInfo&)>& visit) const;

    // Changes.
    void AddTreeSkill(int tabId, const CSkillInfo& skill);
    void ClearTabs();
    // Window 37 is told of each change of the outside order.
    void AddOutsideSkill(const CSkillInfo& skill);
    // A skill offered for a while: a new outside entry, or the entry of the
    // same id takes its level, SP cost and upgradable flag.
    void AddExtraSkill(const CSkillInfo& skill);
    bool RemoveOutsideSkill(int skillId);
    void ClearOutsideSkills();
    void NumberOutsideSkills();
    void RemoveFromSkillList(int skillId);
    // True when the skill was new to the granted list.
    bool UpsertGrantedSkill(const CSkillInfo& skill);

    // Level changes.
    void RecordLevelChange(int skillId, int newLevel);
    std::pair<bool, int> FindLevelChange(int skillId) const;
    void TakeShownOldLevel(int& out, int skillIdA, int skillIdB);
    void ApplyLevelChange(const CSkillInfo& newSkill, CSkillInfo& shownSkill);
    void ResolveLevelChange(CSkillInfo& skill);
    void RemoveLevelChange(int skillId);
    void RemoveChangeFlag(int skillId);
    void MarkAllChanged();
    void ZeroFirstOldLevel();
    void DropPendingChanges();
    void ResetLevelChanges();

    std::list<CSkillInfo> m_skills;  // in arrival order, one per id
    std::map<int, std::list<CSkillInfo>> m_tabs;
    std::list<CSkillInfo> m_outsideSkills;
    std::vector<int> m_outsideOrder;  // the ids of the outside list, in its order
    std::map<int, lcEXCInfo> m_levelChanges;
    std::map<int, uint8_t> m_changeFlags;  // 1 while a level change is unshown
    std::vector<int> m_dropList;
    std::vector<int> m_skillValues;
    std::list<CSkillInfo> m_grantedSkills;
};
