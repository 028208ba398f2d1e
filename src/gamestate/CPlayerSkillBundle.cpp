#include "gamestate/CPlayerSkillBundle.h"

#include "gamestate/GameStateHost.h"

#include <algorithm>

namespace {

constexpr int kNewSkillWindow = 37;
constexpr int kNewSkillMessage = 161;

template <typename List>
CSkillInfo* FindIn(List& list, int skillId) {
    auto it = std::find_if(list.begin(), list.end(), [skillId](const CSkillInfo& s) { return s.m_id == skillId; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

void CPlayerSkillBundle::ResetSkillValues() { m_skillValues.assign(kSkillTableSize, 0); }

int CPlayerSkillBundle::GetSkillValue(int skillId) const {
    if (skillId < 1 || static_cast<size_t>(skillId) >= m_skillValues.size()) return 0;
    return m_skillValues[static_cast<size_t>(skillId)];
}

void CPlayerSkillBundle::SetSkillValue(int skillId, int value) {
    if (skillId < 1 || static_cast<size_t>(skillId) >= m_skillValues.size()) return;
    m_skillValues[static_cast<size_t>(skillId)] = value;
}

CSkillInfo CPlayerSkillBundle::GetSkillInfo(int skillId) const {
    for (const CSkillInfo& s : m_skills)
        if (s.m_id == skillId) return s;
    return CSkillInfo();
}

CSkillInfo* CPlayerSkillBundle::FindOwnedSkill(int skillId) { return FindIn(m_skills, skillId); }

void CPlayerSkillBundle::RemoveOwnedSkill(int skillId) {
    auto it = std::find_if(m_skills.begin(), m_skills.end(), [skillId](const CSkillInfo& s) { return s.m_id == skillId; });
    if (it != m_skills.end()) m_skills.erase(it);
}

void CPlayerSkillBundle::AddTabSkill(int tabKey, const CSkillInfo& skill) { m_tabs[tabKey].push_back(skill); }

CSkillInfo* CPlayerSkillBundle::FindSkill(int skillId) {
    for (auto& [key, tab] : m_tabs)
        if (CSkillInfo* s = FindIn(tab, skillId)) return s;
    return nullptr;
}

void CPlayerSkillBundle::AddNewSkill(const CSkillInfo& skill) {
    m_newSkillIds.push_back(skill.m_id);
    tal::GetGameStateHost().SendWindowMsg(kNewSkillWindow, kNewSkillMessage);
    m_newSkills.push_back(skill);
}

CSkillInfo* CPlayerSkillBundle::FindNewSkill(int skillId) { return FindIn(m_newSkills, skillId); }

bool CPlayerSkillBundle::RemoveNewSkill(int skillId) {
    auto it = std::find_if(m_newSkills.begin(), m_newSkills.end(),
                           [skillId](const CSkillInfo& s) { return s.m_id == skillId; });
    if (it == m_newSkills.end()) return false;
    m_newSkills.erase(it);
    auto id = std::find(m_newSkillIds.begin(), m_newSkillIds.end(), skillId);
    if (id != m_newSkillIds.end()) m_newSkillIds.erase(id);
    tal::GetGameStateHost().SendWindowMsg(kNewSkillWindow, kNewSkillMessage);
    return true;
}

void CPlayerSkillBundle::SetPendingLevel(int skillId, int level) { m_pendingLevels[skillId] = level; }

std::pair<bool, int> CPlayerSkillBundle::GetPendingLevel(int skillId) const {
    auto it = m_pendingLevels.find(skillId);
    if (it == m_pendingLevels.end()) return {false, 0};
    return {true, it->second};
}
