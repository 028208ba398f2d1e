#pragma once
// The skill window's plan: working copies of the job tabs, the skills that
// the hovered (or pinned) skill needs, the levels planned with the free
// points, and the raise requests that apply them, one per level.
#include "script/CSkillInfo.h"

#include <array>
#include <functional>
#include <list>
#include <string>
#include <vector>

class CPlayerSkillBundle;

namespace tal::skilltree {

struct SkillLevel {
    int32_t id = 0;
    int32_t level = 0;
    bool operator==(const SkillLevel&) const = default;
};

// The job tab a needed skill is listed on, whether or not that tab exists.
int NeededSkillTab(int skillId);

class SkillTreePlan {
public:
    static constexpr int kJobTabs = 3;

    enum class Raise {
        kRefused,
        kPlanned,
        kNoScriptValue,  // refused with a chat line naming the skill
    };

    // Working copies from the game state, the player's points, nothing planned.
    void Rebuild(const CPlayerSkillBundle& bundle, int points);

    // The skill first with level 0, then what it needs in its order; a skill
    // needed twice keeps the larger level. Answers the job tabs other than
    // currentTab that hold a needed skill.
    std::vector<int> BuildNeeds(const CSkillInfo* skill, int currentTab, int tabCount);
    void ClearNeeds() { needs.clear(); }
    bool Needs(int skillId) const;
    int NeededLevel(int skillId) const;

    // One level of the first listed skill and the missing levels of the
    // others, while points remain. refusedName: the skill without a script value.
    Raise RaiseInTree(CPlayerSkillBundle& bundle, std::string& refusedName);
    // One level of a working copy's skill of a job tab.
    bool RaiseInList(int tab, int skillId);

    // Calls send once per level to raise; the plan is spent afterwards.
    void ApplyTree(CPlayerSkillBundle& bundle, const std::function<void(int skillId)>& send);
    void ApplyList(int tab, const CPlayerSkillBundle& bundle, const std::function<void(int skillId)>& send);

    // -1 when the skill is not planned.
    int PlannedLevel(int skillId) const;
    const std::vector<CSkillInfo>& Copy(int tab) const;
    CSkillInfo* FindCopy(int tab, int skillId);

    std::array<std::vector<CSkillInfo>, kJobTabs> copies;
    std::vector<SkillLevel> needs;
    std::vector<SkillLevel> planned;
    int remainingPoints = 0;
    int playerPoints = 0;
    bool pinned = false;
};

}  // namespace tal::skilltree
