/*
 * Reads and updates the skill records of the player, guild, homunculus and mercenary. Lookups by
 * id pick one list from the id's range and return copies, with an empty record for a miss.
 * Companion and guild updates change one list, but a player update touches two places in the
 * bundle: the tabbed or outside record, and the list of owned skills. Windows are redrawn only
 * after the records have changed, so they show the new values.
 */
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"

#include <algorithm>
#include <iterator>

namespace {

// If an id is listed twice, the earlier record wins.
CSkillInfo FirstWithId(const std::list<CSkillInfo>& list, int skillId) {
    for (const CSkillInfo& s : list)
        if (s.m_id == skillId) return s;
    return CSkillInfo();
}

CSkillInfo At(const std::list<CSkillInfo>& list, int position) {
    // The sign is tested before the cast, since a negative position would turn into a huge
    // unsigned number. A position equal to the size is already outside.
    if (position < 0 || static_cast<size_t>(position) >= list.size()) return CSkillInfo();
    return *std::next(list.begin(), position);
}

// Points into the list itself, so writes reach the stored record. Adding other records leaves the
// pointer valid; erasing this one does not.
CSkillInfo* FindIn(std::list<CSkillInfo>& list, int skillId) {
    auto it = std::find_if(list.begin(), list.end(), [skillId](const CSkillInfo& s) { return s.m_id == skillId; });
    return it == list.end() ? nullptr : &*it;
}

// The companion and guild updates: true when the record was appended.
bool UpdateListed(std::list<CSkillInfo>& list, const CSkillInfo& skill, bool takeType) {
    // A known record takes over only the changing fields and keeps the rest, such as its name. A
    // new one is stored whole, including its type even when takeType is false.
    if (CSkillInfo* held = FindIn(list, skill.m_id)) {
        held->m_level = skill.m_level;
        held->m_spCost = skill.m_spCost;
        held->m_attackRange = skill.m_attackRange;
        held->m_upgradable = skill.m_upgradable;
        if (takeType) held->m_type = skill.m_type;
        return false;
    }
    list.push_back(skill);
    return true;
}

}  // namespace

// The id's range alone decides the list: a homunculus id missing from its list gives the empty
// record and is not sought among the player's skills.
CSkillInfo CGameState::GetSkillInfo(int skillId) {
    if (IsHomunSkill(skillId)) return GetHomunSkillInfo(skillId);
    if (IsMercenarySkill(skillId)) return GetMercenarySkillInfo(skillId);
    if (IsGuildSkill(skillId)) return GetGuildSkillInfo(skillId);
    // The bundle answers a missing skill with id -1; the game state's own
    // answer is the empty record.
    const CSkillInfo* owned = m_skillLists.playerSkills.FindInSkillList(skillId);
    return owned ? *owned : CSkillInfo();
}

CSkillInfo CGameState::GetHomunSkillInfo(int skillId) const { return FirstWithId(m_skillLists.homunSkills, skillId); }
CSkillInfo CGameState::GetMercenarySkillInfo(int skillId) const { return FirstWithId(m_skillLists.mercSkills, skillId); }
CSkillInfo CGameState::GetGuildSkillInfo(int skillId) const { return FirstWithId(m_skillLists.guildSkills, skillId); }
CSkillInfo CGameState::GetHomunSkillAt(int position) const { return At(m_skillLists.homunSkills, position); }
CSkillInfo CGameState::GetMercenarySkillAt(int position) const { return At(m_skillLists.mercSkills, position); }
CSkillInfo CGameState::GetGuildSkillAt(int position) const { return At(m_skillLists.guildSkills, position); }

CSkillInfo* CGameState::FindSkill(int skillId) { return m_skillLists.playerSkills.FindSkill(skillId); }

// Returns true only when the id was new to the owned list, whatever happened to the tabbed or
// outside record. takeType also concerns the owned record alone; the other two take the type
// regardless.
bool CGameState::UpdateSkill(const CSkillInfo& skill, bool refresh, bool takeType) {
    CPlayerSkillBundle& bundle = m_skillLists.playerSkills;
    // A copy, because the tree fields may be changed below for the outside record while the owned
    // list must get the values as they came.
    CSkillInfo copy = skill;
    const int id = copy.m_id;
    bool listed = true;
    if (CSkillInfo* tabbed = bundle.FindSkill(id)) {
        tabbed->m_type = copy.m_type;
        tabbed->m_level = copy.m_level;
        tabbed->m_spCost = copy.m_spCost;
        tabbed->m_upgradable = copy.m_upgradable;
        tabbed->m_attackRange = copy.m_attackRange;
        tabbed->m_learnedLevel = copy.m_learnedLevel;
    } else if (copy.m_listed) {
        if (CSkillInfo* fresh = bundle.FindOutsideSkill(id)) {
            fresh->m_type = copy.m_type;
            fresh->m_level = copy.m_level;
            fresh->m_spCost = copy.m_spCost;
            fresh->m_upgradable = copy.m_upgradable;
            fresh->m_attackRange = copy.m_attackRange;
        } else {
            copy.m_treePosition = -1;
            copy.m_treeValue2 = 0;
            bundle.AddOutsideSkill(copy);
        }
    } else {
        // Neither tabbed nor marked as listed: the chosen level is left alone, but the owned list
        // is still updated.
        listed = false;
    }

    // A new level below the chosen one brings the choice down with it.
    if (listed && copy.m_level != 0 && IsLevelUseSkill(id)) {
        // With a new level of 5, a choice of 10 drops to 5, a choice of 3 stays, and an unset
        // choice of 0 becomes 5.
        const int chosen = bundle.GetSkillValue(id);
        if (chosen <= 0 || chosen > copy.m_level) bundle.SetSkillValue(id, copy.m_level);
    }

    tal::GameStateHost& host = tal::GetGameStateHost();
    if (CSkillInfo* owned = bundle.FindInSkillList(id)) {
        owned->m_level = skill.m_level;
        owned->m_spCost = skill.m_spCost;
        owned->m_attackRange = skill.m_attackRange;
        owned->m_upgradable = skill.m_upgradable;
        if (takeType) owned->m_type = skill.m_type;
        owned->m_learnedLevel = skill.m_learnedLevel;
        if (refresh) host.RedrawSkillWindows();
        return false;
    }
    bundle.m_skills.push_back(skill);
    if (refresh) host.RedrawSkillWindows();
    return true;
}

bool CGameState::UpdateSkillRefresh(const CSkillInfo& skill, bool refresh) { return UpdateSkill(skill, refresh, true); }

// Guild updates leave the type of a known record as it is and ask for no redraw.
bool CGameState::UpdateGuildSkill(const CSkillInfo& skill) { return UpdateListed(m_skillLists.guildSkills, skill, false); }

bool CGameState::UpdateHomunSkill(const CSkillInfo& skill, bool refresh) {
    const bool added = UpdateListed(m_skillLists.homunSkills, skill, true);
    if (refresh) tal::GetGameStateHost().RedrawHomunSkillWindows();
    return added;
}

bool CGameState::UpdateMercenarySkill(const CSkillInfo& skill, bool refresh) {
    const bool added = UpdateListed(m_skillLists.mercSkills, skill, true);
    if (refresh) tal::GetGameStateHost().RedrawMercSkillWindows();
    return added;
}

// A tabbed skill stays and takes the level from FindLevelChange if there is one; the windows are
// redrawn either way. Any other skill is dropped from the owned and outside lists, with a redraw
// only if an outside record went.
void CGameState::RefreshSkillLevel(int skillId) {
    CPlayerSkillBundle& bundle = m_skillLists.playerSkills;
    tal::GameStateHost& host = tal::GetGameStateHost();
    if (CSkillInfo* tabbed = bundle.FindSkill(skillId)) {
        const auto [found, level] = bundle.FindLevelChange(skillId);
        if (found) tabbed->m_level = level;
        host.RedrawSkillWindows();
        return;
    }
    bundle.RemoveFromSkillList(skillId);
    if (bundle.RemoveOutsideSkill(skillId)) host.RedrawSkillWindows();
}
