/*
 * Holds the player's skill lists and, apart from them, a record of level rises still to be shown.
 * Lookups search a list by skill id and give either a copy or a pointer into the list.
 * RecordLevelChange compares a new level with the tree entry, so it has to run before that entry
 * is raised. ApplyLevelChange and ResolveLevelChange queue finished records in m_dropList, and
 * DropPendingChanges removes them together with their flags.
 */
#include "gamestate/CPlayerSkillBundle.h"

#include "gamestate/GameStateHost.h"

#include <algorithm>

namespace {

constexpr int kSkillListWindow = 37;
constexpr int kOutsideChangedMessage = 161;

// The return type follows the list's constness, so one search serves const and changing callers.
// The pointer survives changes to other entries, but not the erasing of its own.
template <typename List>
auto FindIn(List& list, int skillId) -> decltype(&*list.begin()) {
    auto it = std::find_if(list.begin(), list.end(), [skillId](const CSkillInfo& s) { return s.m_id == skillId; });
    return it == list.end() ? nullptr : &*it;
}

CSkillInfo Absent() {
    CSkillInfo none;
    none.m_id = -1;
    return none;
}

// The host skips a window that is not open.
void TellSkillListWindow() { tal::GetGameStateHost().SendWindowMsg(kSkillListWindow, kOutsideChangedMessage); }

}  // namespace

void CPlayerSkillBundle::ResetSkillValues() { m_skillValues.assign(kSkillTableSize, 0); }

int CPlayerSkillBundle::GetSkillValue(int skillId) const {
    // The size test covers a table that ResetSkillValues has not sized yet. Id 0 has a slot but is
    // refused.
    if (skillId < 1 || static_cast<size_t>(skillId) >= m_skillValues.size()) return 0;
    return m_skillValues[static_cast<size_t>(skillId)];
}

void CPlayerSkillBundle::SetSkillValue(int skillId, int value) {
    if (skillId < 1 || skillId >= kSkillTableSize || static_cast<size_t>(skillId) >= m_skillValues.size()) return;
    m_skillValues[static_cast<size_t>(skillId)] = value;
}

CSkillInfo CPlayerSkillBundle::GetSkillInfo(int skillId) const {
    const CSkillInfo* s = FindIn(m_skills, skillId);
    return s ? *s : Absent();
}

CSkillInfo CPlayerSkillBundle::GetSkillInfoAt(int position) const {
    if (position < 0 || static_cast<size_t>(position) >= m_skills.size()) return Absent();
    return *std::next(m_skills.begin(), position);
}

CSkillInfo* CPlayerSkillBundle::FindInSkillList(int skillId) { return FindIn(m_skills, skillId); }

// The tabs are searched in ascending id, so a skill held under tabs 2 and 5 gives the entry of tab
// 2.
CSkillInfo* CPlayerSkillBundle::FindSkill(int skillId) {
    for (auto& [tab, skills] : m_tabs)
        if (CSkillInfo* s = FindIn(skills, skillId)) return s;
    return nullptr;
}

CSkillInfo* CPlayerSkillBundle::FindOutsideSkill(int skillId) { return FindIn(m_outsideSkills, skillId); }

CSkillInfo CPlayerSkillBundle::GetGrantedSkillInfo(int skillId) const {
    const CSkillInfo* s = FindIn(m_grantedSkills, skillId);
    return s ? *s : Absent();
}

const std::list<CSkillInfo>& CPlayerSkillBundle::GetTabSkills(int tabId) const {
    // Static because the caller gets a reference that must outlive this call.
    static const std::list<CSkillInfo> none;
    auto it = m_tabs.find(tabId);
    return it == m_tabs.end() ? none : it->second;
}

int CPlayerSkillBundle::GetTabSkillCount(int tabId) const { return static_cast<int>(GetTabSkills(tabId).size()); }

int CPlayerSkillBundle::GetSkillLevel(int skillId) {
    const CSkillInfo* s = FindSkill(skillId);
    return s ? s->m_level : 0;
}

bool CPlayerSkillBundle::IsLevelRaisedByItem(int skillId) {
    const CSkillInfo* s = FindSkill(skillId);
    return s && s->m_learnedLevel < s->m_level;
}

void CPlayerSkillBundle::ForEachTreeSkill(const std::function<bool(const CSkillInfo&)>& visit) const {
    for (const auto& [tab, skills] : m_tabs)
        for (const CSkillInfo& s : skills)
            if (!visit(s)) return;
}

void CPlayerSkillBundle::AddTreeSkill(int tabId, const CSkillInfo& skill) { m_tabs[tabId].push_back(skill); }

void CPlayerSkillBundle::ClearTabs() { m_tabs.clear(); }

void CPlayerSkillBundle::AddOutsideSkill(const CSkillInfo& skill) {
    m_outsideOrder.push_back(skill.m_id);
    TellSkillListWindow();
    m_outsideSkills.push_back(skill);
}

void CPlayerSkillBundle::AddExtraSkill(const CSkillInfo& skill) {
    // An entry already held keeps its place and its other fields, and the window gets no message
    // because the order is unchanged.
    if (CSkillInfo* held = FindOutsideSkill(skill.m_id)) {
        held->m_level = skill.m_level;
        held->m_spCost = skill.m_spCost;
        held->m_upgradable = skill.m_upgradable;
        return;
    }
    AddOutsideSkill(skill);
}

bool CPlayerSkillBundle::RemoveOutsideSkill(int skillId) {
    auto it = std::find_if(m_outsideSkills.begin(), m_outsideSkills.end(),
                           [skillId](const CSkillInfo& s) { return s.m_id == skillId; });
    if (it == m_outsideSkills.end()) return false;
    m_outsideSkills.erase(it);
    auto id = std::find(m_outsideOrder.begin(), m_outsideOrder.end(), skillId);
    if (id != m_outsideOrder.end()) {
        m_outsideOrder.erase(id);
        TellSkillListWindow();
    }
    return true;
}

void CPlayerSkillBundle::ClearOutsideSkills() {
    m_outsideSkills.clear();
    m_outsideOrder.clear();
}

// Adding and removing do not renumber: when the middle of 0, 1, 2 is removed, the others hold 0
// and 2 until this runs and makes them 0 and 1.
void CPlayerSkillBundle::NumberOutsideSkills() {
    int position = 0;
    for (CSkillInfo& s : m_outsideSkills) s.m_treePosition = position++;
}

void CPlayerSkillBundle::RemoveFromSkillList(int skillId) {
    auto it = std::find_if(m_skills.begin(), m_skills.end(), [skillId](const CSkillInfo& s) { return s.m_id == skillId; });
    if (it != m_skills.end()) m_skills.erase(it);
}

bool CPlayerSkillBundle::UpsertGrantedSkill(const CSkillInfo& skill) {
    if (CSkillInfo* held = FindIn(m_grantedSkills, skill.m_id)) {
        held->m_level = skill.m_level;
        held->m_id = skill.m_id;
        held->m_spCost = skill.m_spCost;
        held->m_upgradable = skill.m_upgradable;
        return false;
    }
    m_grantedSkills.push_back(skill);
    return true;
}

// Only a rise of a skill in the tree is recorded: an entry at 3 and a new level of 5 store 3 and 5
// with flag 1, while a new level of 3 or less stores nothing. A later rise overwrites the record.
void CPlayerSkillBundle::RecordLevelChange(int skillId, int newLevel) {
    const CSkillInfo* tree = FindSkill(skillId);
    if (newLevel == 0 || !tree || tree->m_level >= newLevel) return;
    lcEXCInfo& change = m_levelChanges[skillId];
    change.oldLevel = tree->m_level;
    change.newLevel = newLevel;
    m_changeFlags[skillId] = 1;
}

std::pair<bool, int> CPlayerSkillBundle::FindLevelChange(int skillId) const {
    auto it = m_levelChanges.find(skillId);
    if (it == m_levelChanges.end()) return {false, 0};
    return {true, it->second.oldLevel};
}

// With equal ids the old level is handed out once for each time the flag is raised; with different
// ids the flag is neither tested nor cleared. Without a record, out keeps the caller's value.
void CPlayerSkillBundle::TakeShownOldLevel(int& out, int skillIdA, int skillIdB) {
    auto it = m_levelChanges.find(skillIdB);
    if (it == m_levelChanges.end()) return;
    if (skillIdA != skillIdB) {
        out = it->second.oldLevel;
        return;
    }
    auto flag = m_changeFlags.find(skillIdB);
    if (flag != m_changeFlags.end() && flag->second != 0) {
        out = it->second.oldLevel;
        flag->second = 0;
    }
}

void CPlayerSkillBundle::ApplyLevelChange(const CSkillInfo& newSkill, CSkillInfo& shownSkill) {
    auto it = m_levelChanges.find(shownSkill.m_id);
    if (it == m_levelChanges.end()) return;
    shownSkill.m_level = it->second.oldLevel;
    // Only queued here, so the record still answers lookups until DropPendingChanges runs.
    if (newSkill.m_level == it->second.newLevel) m_dropList.push_back(newSkill.m_id);
}

// With 3 and 5 recorded, a skill at 3 or 6 queues the record for removal. At 4 the record becomes
// 4 and 5 and the skill is raised to 5. At 5, or below 3, both stay as they are.
void CPlayerSkillBundle::ResolveLevelChange(CSkillInfo& skill) {
    auto it = m_levelChanges.find(skill.m_id);
    if (it != m_levelChanges.end()) {
        lcEXCInfo& r = it->second;
        const int m = skill.m_level;
        if (m == r.oldLevel || r.newLevel < m) {
            m_dropList.push_back(skill.m_id);
        } else if (r.oldLevel < m && m < r.newLevel) {
            r.oldLevel = m;
            skill.m_level = r.newLevel;
        }
    }
    // Runs even when this skill has no record, and also removes what ApplyLevelChange queued
    // earlier.
    DropPendingChanges();
}

void CPlayerSkillBundle::RemoveLevelChange(int skillId) {
    m_levelChanges.erase(skillId);
    m_changeFlags.erase(skillId);
}

void CPlayerSkillBundle::RemoveChangeFlag(int skillId) { m_changeFlags.erase(skillId); }

// Raises only flags that still exist; one erased by RemoveChangeFlag does not come back.
void CPlayerSkillBundle::MarkAllChanged() {
    for (auto& [id, flag] : m_changeFlags) flag = 1;
}

void CPlayerSkillBundle::ZeroFirstOldLevel() {
    if (!m_levelChanges.empty()) m_levelChanges.begin()->second.oldLevel = 0;
}

void CPlayerSkillBundle::DropPendingChanges() {
    // An id queued twice does no harm, since erasing an absent key does nothing.
    for (int id : m_dropList) RemoveLevelChange(id);
    m_dropList.clear();
}

void CPlayerSkillBundle::ResetLevelChanges() {
    m_levelChanges.clear();
    m_changeFlags.clear();
    m_dropList.clear();
}
