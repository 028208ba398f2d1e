// A skill used from a window (the shortcut bar, the quick slots): a skill on
// oneself goes at once; the others arm the aim, and the next press on the
// world chooses the actor or the cell; a right press lets it go.
#include "actor/CPlayer.h"
#include "app/CMouse.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CReplayMgr.h"
#include "script/CSkillInfo.h"
#include "world/CActorPickNode.h"
#include "world/CWorld.h"

namespace {

// Target types of a skill record and the aim kind each arms.
constexpr int32_t kSkillAimSelf = 4;
constexpr int kSkillAimGround = 1;

int SkillAimKindOf(int32_t type) {
    switch (type) {
        case 1: return 2;
        case 2: return kSkillAimGround;
        case 8: return 3;
        case 16: return 4;
        case 32: return 5;
        default: return 0;
    }
}

// Pick records that are no actor.
constexpr int32_t kSkillAimItemPick = 1;
constexpr int32_t kSkillAimUnitPick = 2;

}  // namespace

int64_t CGameMode::UseSkillFromWindow(const CSkillInfo* skill, int level) {
    if (g_replayPlaying || !skill || skill->m_id == 0 || skill->m_type == 0) return 0;
    // A new use ends the aim of the one before.
    CancelSkillAim();
    if (skill->m_type == kSkillAimSelf) {
        SendMsg(69, skill->m_id, GetGameState().m_identity.accountId, level, 0);
        return 1;
    }
    const int kind = SkillAimKindOf(skill->m_type);
    if (kind == 0) return 0;
    skillTargeting = kind;
    aimedSkillId_ = skill->m_id;
    aimedSkillLevel_ = level;
    return 1;
}

void CGameMode::CancelSkillAim() {
    skillTargeting = 0;
    aimedSkillId_ = 0;
    aimedSkillLevel_ = 0;
}

bool CGameMode::AimSkillAt(CPlayer& player, int x, int y) {
    if (skillTargeting == 0) return false;
    const int kind = skillTargeting;
    const int skillId = aimedSkillId_;
    const int level = aimedSkillLevel_;
    CancelSkillAim();
    player.SendMsg(nullptr, 90, level);
    if (kind == kSkillAimGround) {
        int cellX = 0, cellY = 0;
        if (PickCell(x, y, cellX, cellY)) player.SendMsg(nullptr, 65, skillId, cellX, cellY);
        return true;
    }
    const PickEntry* picked = GetActorPickRoot().FindAt(static_cast<float>(x), static_cast<float>(y));
    if (picked && picked->flags[0] != kSkillAimItemPick && picked->flags[0] != kSkillAimUnitPick)
        player.SendMsg(nullptr, 41, picked->gid, skillId);
    // A press beside every actor only lets the aim go.
    return true;
}
