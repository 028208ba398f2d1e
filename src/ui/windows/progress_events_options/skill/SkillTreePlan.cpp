/*
 * Plans skill raises locally and sends them only when they are applied. Rebuild takes copies of
 * the job tabs and the free points; after that there are two separate ways to plan. The tree way
 * runs from BuildNeeds through RaiseInTree to ApplyTree and keeps its levels in planned, while the
 * list way raises m_level in the copies and ApplyList compares them with the live lists. Both
 * spend from the same remainingPoints.
 */
#include "ui/windows/progress_events_options/skill/SkillTreePlan.h"

#include "gamestate/CPlayerSkillBundle.h"

#include <algorithm>

namespace tal::skilltree {

namespace {

bool Between(int id, int low, int high) { return id >= low && id <= high; }

// Gives Copy something lasting to refer to when the tab number is out of range.
const std::vector<CSkillInfo>& NoSkills() {
    static const std::vector<CSkillInfo> none;
    return none;
}

}  // namespace

// The tab follows from the id range alone: 157 gives 0, 158 gives 1 and 2036 gives 2.
int NeededSkillTab(int skillId) {
    if (Between(skillId, 1, 54) || Between(skillId, 142, 157) || Between(skillId, 411, 444) ||
        Between(skillId, 500, 544))
        return 0;
    if (Between(skillId, 2000, 2532)) return 2;
    return 1;
}

// Drops whatever was planned but leaves needs and pinned as they are. A negative point count is
// taken as 0.
void SkillTreePlan::Rebuild(const CPlayerSkillBundle& bundle, int points) {
    for (int tab = 0; tab < kJobTabs; ++tab) {
        const std::list<CSkillInfo>& live = bundle.GetTabSkills(tab);
        copies[static_cast<size_t>(tab)].assign(live.begin(), live.end());
    }
    planned.clear();
    remainingPoints = std::max(points, 0);
    playerPoints = remainingPoints;
}

// The skill itself must stay at the front, because RaiseInTree treats entry 0 as the one to raise
// by a level. A null skill just empties the list.
std::vector<int> SkillTreePlan::BuildNeeds(const CSkillInfo* skill, int currentTab, int tabCount) {
    needs.clear();
    std::vector<int> marked;
    if (!skill) return marked;
    needs.push_back({skill->m_id, 0});
    for (const auto& [id, level] : skill->m_needSkills) {
        const int tab = NeededSkillTab(id);
        if (tab < tabCount && tab != currentTab && std::find(marked.begin(), marked.end(), tab) == marked.end())
            marked.push_back(tab);
        int wanted = level;
        // Never the first entry: that is the skill itself.
        auto held = std::find_if(needs.begin() + 1, needs.end(), [id = id](const SkillLevel& n) { return n.id == id; });
        // A repeated need moves to the end with the larger level: 3 and then 5 for one id leave a
        // single entry of 5.
        if (held != needs.end()) {
            wanted = std::max(wanted, held->level);
            needs.erase(held);
        }
        needs.push_back({id, wanted});
    }
    return marked;
}

bool SkillTreePlan::Needs(int skillId) const {
    return std::any_of(needs.begin(), needs.end(), [skillId](const SkillLevel& n) { return n.id == skillId; });
}

int SkillTreePlan::NeededLevel(int skillId) const {
    for (const SkillLevel& n : needs)
        if (n.id == skillId) return n.level;
    return 0;
}

// The -1 lies below any learned level, so callers can take the larger of the two without a special
// case.
int SkillTreePlan::PlannedLevel(int skillId) const {
    for (const SkillLevel& p : planned)
        if (p.id == skillId) return p.level;
    return -1;
}

// Relies on the needs BuildNeeds left behind. The skill takes its own point first, then its needs
// use what remains: with 3 points, a skill at 0 that needs another at level 5, now at 3, uses 1
// for itself and 2 for the other.
SkillTreePlan::Raise SkillTreePlan::RaiseInTree(CPlayerSkillBundle& bundle, std::string& refusedName) {
    if (remainingPoints <= 0 || pinned) return Raise::kRefused;
    for (size_t i = 0; i < needs.size() && remainingPoints > 0; ++i) {
        const CSkillInfo* skill = bundle.FindSkill(needs[i].id);
        if (!skill || !skill->m_listed) continue;
        const int learned = skill->m_learnedLevel;
        const int most = skill->m_treeValue1;
        const int plannedLevel = PlannedLevel(skill->m_id);
        int target = needs[i].level;
        if (i == 0) {
            if (learned >= most) return Raise::kRefused;
            // Repeated clicks build on the plan: learned 2 and unplanned gives 3, and the next
            // click gives 4.
            target = plannedLevel >= learned ? plannedLevel + 1 : learned + 1;
        }
        if (target > most) continue;
        const int current = std::max(plannedLevel, learned);
        if (current >= target) continue;
        if (skill->m_treeValue2 < 1) {
            refusedName = skill->m_name.empty() ? skill->GetName() : skill->m_name;
            return Raise::kNoScriptValue;
        }
        // Points may run out partway, in which case the skill is planned as far as they reach.
        const int spend = std::min(remainingPoints, target - current);
        remainingPoints -= spend;
        auto held = std::find_if(planned.begin(), planned.end(), [&](const SkillLevel& p) { return p.id == skill->m_id; });
        if (held != planned.end())
            held->level = current + spend;
        else
            planned.push_back({skill->m_id, current + spend});
    }
    return Raise::kPlanned;
}

const std::vector<CSkillInfo>& SkillTreePlan::Copy(int tab) const {
    return tab >= 0 && tab < kJobTabs ? copies[static_cast<size_t>(tab)] : NoSkills();
}

// The pointer leads into a copy's vector and is lost at the next Rebuild.
CSkillInfo* SkillTreePlan::FindCopy(int tab, int skillId) {
    if (tab < 0 || tab >= kJobTabs) return nullptr;
    auto& list = copies[static_cast<size_t>(tab)];
    auto it = std::find_if(list.begin(), list.end(), [skillId](const CSkillInfo& s) { return s.m_id == skillId; });
    return it == list.end() ? nullptr : &*it;
}

bool SkillTreePlan::RaiseInList(int tab, int skillId) {
    CSkillInfo* skill = FindCopy(tab, skillId);
    if (!skill || remainingPoints <= 0 || skill->m_level >= skill->m_treeValue1) return false;
    ++skill->m_level;
    --remainingPoints;
    return true;
}

void SkillTreePlan::ApplyTree(CPlayerSkillBundle& bundle, const std::function<void(int)>& send) {
    // A click plans its skill before what it needs, but the server grants a
    // level only once the needed levels are there: raise the needs first.
    std::vector<SkillLevel> waiting = planned;
    // True while something p needs is itself still waiting. If A needs B and both are planned, A
    // is held back until B's levels have been sent.
    auto neededByWaiting = [&](const SkillLevel& p) {
        const CSkillInfo* skill = bundle.FindSkill(p.id);
        if (!skill) return false;
        return std::any_of(skill->m_needSkills.begin(), skill->m_needSkills.end(), [&](const auto& need) {
            return std::any_of(waiting.begin(), waiting.end(),
                               [&](const SkillLevel& w) { return w.id == need.first && w.id != p.id; });
        });
    };
    while (!waiting.empty()) {
        auto next = std::find_if(waiting.begin(), waiting.end(), [&](const SkillLevel& p) { return !neededByWaiting(p); });
        if (next == waiting.end()) next = waiting.begin();  // needs in a circle: plan order
        // Copied out before the erase, which ends the iterator. One entry leaves on each pass, so
        // the loop ends.
        const SkillLevel p = *next;
        waiting.erase(next);
        const CSkillInfo* skill = bundle.FindSkill(p.id);
        if (!skill || !skill->m_listed) continue;
        for (int level = skill->m_learnedLevel; level < p.level; ++level) send(p.id);
    }
    planned.clear();
}

// Pairs live and copied skills by position, so the live list must keep the order it had at
// Rebuild. Live level 3 against copy level 5 sends two requests.
void SkillTreePlan::ApplyList(int tab, const CPlayerSkillBundle& bundle, const std::function<void(int)>& send) {
    const std::list<CSkillInfo>& live = bundle.GetTabSkills(tab);
    auto held = live.begin();
    for (const CSkillInfo& copy : Copy(tab)) {
        if (held == live.end()) break;
        for (int level = held->m_level; level < copy.m_level; ++level) send(copy.m_id);
        ++held;
    }
}

}  // namespace tal::skilltree
