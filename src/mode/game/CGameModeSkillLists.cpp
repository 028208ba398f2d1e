// The skill lists the server sends whole or one skill at a time.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "mode/game/CGameMode.h"
#include "script/CSkillInfo.h"

namespace {

constexpr uint16_t kPlayerSkillListId = 0x010F;
constexpr uint16_t kHomunSkillListId = 0x0235;
constexpr uint16_t kMercSkillListId = 0x029D;

}  // namespace

// Each known packet id replaces its whole list, so a skill absent from the packet disappears and
// an empty packet empties the list. Other ids change nothing.
void CGameMode::UpdateSkillList(uint16_t packetId, const std::vector<CSkillInfo>& skills) {
    CGameState& state = GetGameState();
    switch (packetId) {
        case kPlayerSkillListId:
            state.m_skillLists.playerSkills.m_skills.clear();
            for (const CSkillInfo& skill : skills) {
                CSkillInfo listed = skill;
                // The packet's skills are const, so the mark goes on a copy; the homunculus and
                // mercenary branches set no such mark here.
                listed.m_listed = 1;
                state.m_skillLists.playerSkills.m_skills.push_back(listed);
                state.UpdateSkill(listed, false, true);
            }
            // Redrawn once, after the whole list is in place.
            tal::GetGameStateHost().RedrawSkillWindows();
            return;
        case kHomunSkillListId:
            state.m_skillLists.homunSkills.clear();
            for (const CSkillInfo& skill : skills) state.UpdateHomunSkill(skill, false);
            tal::GetGameStateHost().RedrawHomunSkillWindows();
            return;
        case kMercSkillListId:
            state.m_skillLists.mercSkills.clear();
            for (const CSkillInfo& skill : skills) state.UpdateMercenarySkill(skill, false);
            tal::GetGameStateHost().RedrawMercSkillWindows();
            return;
        default:
            return;
    }
}

// Merges one skill into the flat list, then passes it to UpdateSkill. With 5, 8 and 9 held, a new
// 8 takes the old one's place and a 10 goes to the end.
void CGameMode::UpdateOneSkill(const CSkillInfo& skill) {
    CGameState& state = GetGameState();
    CSkillInfo listed = skill;
    listed.m_listed = 1;
    std::list<CSkillInfo>& flat = state.m_skillLists.playerSkills.m_skills;
    bool replaced = false;
    // The loop does not stop at a match, so every entry with that id is overwritten.
    for (CSkillInfo& held : flat)
        if (held.m_id == listed.m_id) held = listed, replaced = true;
    if (!replaced) flat.push_back(listed);
    state.UpdateSkill(listed, true, true);
}
