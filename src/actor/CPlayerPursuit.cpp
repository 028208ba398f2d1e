// The local player's pursuit of its target, one step per tick: walking

#include "actor/ActorHelpers.h"
// closer to an actor, an item, a ground cell or a ground skill unit, and the
// request once it is in reach; and the reach rules of large targets.
#include "actor/CItem.h"
#include "actor/CPlayer.h"
#include "actor/CSkill.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "world/CWorld.h"
#include "world/CellGeometry.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// A range of r cells reaches r x 5 + 5.5 units.
bool InReach(int range, float d) { return static_cast<float>(range) * 5.0f + 5.5f >= d; }

// The world point of a cell's centre at a height.
bool CellPoint(int x, int y, float height, float out[3]) {
    tal::WorldHost* mode = tal::GetWorldHost();
    // On failure the x and z of out may stay unset, so callers must check the result before using
    // the point.
    out[1] = height;
    return mode && mode->CellToWorld(x, y, out[0], out[2]);
}

}  // namespace

// Shortens the distance by the target's size, never below 0, so large targets are in reach from
// their edge. A radius of 2 takes off 12 units, so 30 becomes 18.
float CPlayer::RangeDistance(const CGameActor& target, float d) const {
    if (target.largeModelKind == 1) return std::max(0.0f, d - 20.0f);
    // The cast is needed because GetNpcLocationRadius is not a const method.
    const int radius = const_cast<CGameActor&>(target).GetNpcLocationRadius();
    if (radius > 0) return std::max(0.0f, d - 4.0f * static_cast<float>(radius + 1));
    return std::max(0.0f, d);
}

// Shifts the cell by c cells along one or both axes, depending on the bearing from the player to
// the point. With c = 5 and a bearing of 90, cellX grows by 5 and cellY stays. Targets without a
// size leave the cell alone.
void CPlayer::OffsetForLargeTarget(const CGameActor& target, const float point[3], int& cellX, int& cellY) const {
    const int c = target.largeModelKind == 1 ? 5 : const_cast<CGameActor&>(target).GetNpcLocationRadius();
    if (c == 0) return;
    const float b = AngleBetween(pos[0], pos[2], point[0], point[2]);
    int dx = 0, dy = 0;
    if (b < 25.0f || b >= 340.0f) dy = c;
    else if (b < 70.0f) dx = c, dy = c;
    else if (b < 115.0f) dx = c;
    else if (b < 160.0f) dx = c, dy = -c;
    else if (b < 205.0f) dy = -c;
    else if (b < 250.0f) dx = -c, dy = c;
    else if (b < 295.0f) dx = -c;
    else dx = -c, dy = -c;
    cellX += dx;
    cellY += dy;
}

// Requests one attack at a time: none while attackRequested is set, and none until more than 1200
// ticks after the last.
void CPlayer::AttackStep() {
    // With a hold of 2 this attack is the last. Stop ends the pursuit and clears attackRequested,
    // so only the time limit still counts; targetId survives for the request below.
    if (attackHold == 2) Stop();
    const uint32_t now = ActorNow();
    if (attackRequested != 0 || tal::TicksSince(now, lastAttackTime + 1200) <= 0) return;
    ++attackRequestCount;
    lastAttackTime = now;
    attackRequested = 1;
    // Message 40 sends the single attack and 29 the continued one.
    SendMsg(this, attackHold == 2 ? 40 : 29);
}

void CPlayer::PursueTarget() {
    switch (targetKind) {
        case kAttackByCell:
        case kAttackByPosition: return PursueAttack();
        case kPickUp: return PursuePickUp();
        case kSkillOnActor: return PursueSkillOnActor();
        case kSkillOnCell: return PursueSkillOnCell();
        case kSkillUnit: return PursueSkillUnit();
        default: return;
    }
}

// Attacks when in reach, otherwise walks closer. A vanished target ends the pursuit, while a dead
// one only pauses it.
void CPlayer::PursueAttack() {
    CWorld* world = tal::CurrentWorld();
    CGameActor* target = world ? world->GetActorByAID(targetId) : nullptr;
    if (!target) return Stop();
    if (target->state == kDead) return;
    const int j = GetRenderJob();
    const bool basic = state == kStand || state == kWalk || state == kHurt;
    bool allowed;
    // These jobs may also act out of further states, the next group even out of every state from
    // 16 up; other jobs only from standing, walking or hurt.
    if (tal::OneOf(j, {16, 4017, 4039}))
        allowed = basic || state == kAttack3 || state == kFaceTarget;
    else if ((j >= 4046 && j <= 4300) || j == 24 || j == 25)
        allowed = basic || state == kAttack3 || state == kFaceTarget || state >= 16;
    else
        allowed = basic;
    if (!allowed) return;
    const int range = GetPlayerValues().attackRange;
    const float d = RangeDistance(*target, target->Distance3D(pos[0], pos[1], pos[2]));
    int ox = 0, oy = 0;
    // Standing on the last requested cell counts as in reach even if the distance says otherwise,
    // since walking again would lead to the same cell.
    const bool arrived = OwnCell(ox, oy) && ox == lastMoveCellX && oy == lastMoveCellY;
    // A range of 1 reaches 10.5 units, measured after the target's size has been taken off.
    if (InReach(range, d) || arrived) return AttackStep();
    float goal[3] = {target->pos[0], target->pos[1], target->pos[2]};
    // Chasing by cell aims at the centre of the target's cell; chasing by position keeps the point
    // where it is now.
    if (targetKind == kAttackByCell && !CellPoint(target->cellX, target->cellY, target->pos[1], goal)) return;
    int cx = 0, cy = 0;
    if (!tal::ApproachCell(goal, pos, range, cx, cy)) return;
    const uint32_t now = ActorNow();
    // A chase by position asks for a new move at most every 1200 ticks, one by cell every 450.
    const uint32_t interval = targetKind == kAttackByPosition ? 1200 : 450;
    // Nothing is sent while the player is already heading for that cell, is attacking or has an
    // attack requested.
    if ((cx == lastMoveCellX && cy == lastMoveCellY) || state == kAttack || attackRequested ||
        tal::TicksSince(now, lastChaseTime + interval) <= 0)
        return;
    lastChaseTime = now;
    RequestMove(cx, cy);
}

// Walks to an item one StepToward result at a time and asks for it once it is at most one cell
// away.
void CPlayer::PursuePickUp() {
    CWorld* world = tal::CurrentWorld();
    CItem* item = world ? world->GetItemByAID(targetId) : nullptr;
    if (!item) return Stop();
    int ix = 0, iy = 0, ox = 0, oy = 0;
    if (!tal::WorldToCell(item->pos[0], item->pos[2], ix, iy) || !OwnCell(ox, oy)) return;
    int sx = 0, sy = 0;
    tal::StepToward(ix, iy, ox, oy, sx, sy);
    // Each step waits until the player stands again. Entering kStand clears lastMoveCell, so the
    // next request is not taken for a repeat.
    if (state != kStand && state < 16) return;
    if (tal::IsWithinCells(ox, oy, ix, iy, 1)) {
        SendMsg(this, 16, ix, iy);
        tal::WorldHost* mode = tal::GetWorldHost();
        // An item already asked for is not requested twice, but the pursuit still ends below.
        if (mode && !mode->IsPickupRequested(targetId)) {
            mode->AddPickupRequest(targetId);
            tal::ToMode(136, targetId);
        }
        return Stop();
    }
    if (sx != lastMoveCellX || sy != lastMoveCellY) RequestMove(sx, sy);
}

// Walks until the target is in the skill's range, then sends the skill once and ends the pursuit.
void CPlayer::PursueSkillOnActor() {
    CWorld* world = tal::CurrentWorld();
    CGameActor* target = nullptr;
    // The player's own id is checked first, so a skill on oneself needs no lookup in the world.
    if (targetId == GetGameState().m_identity.accountId)
        target = this;
    else if (world)
        target = world->GetActorByAID(targetId);
    if (!target) return Stop();
    tal::WorldHost* mode = tal::GetWorldHost();
    const int range = mode ? mode->GetSkillAttackRange(skillId, skillLevel) : 0;
    int cx = 0, cy = 0;
    const bool approach = tal::ApproachCell(target->pos, pos, range, cx, cy);
    if (state != kStand && state != kWalk && state != kHurt && state < 16) return;
    // On oneself the distance is 0, which is within every range from 0 up, so the skill goes out
    // without a step.
    const float d = target == this ? 0.0f : RangeDistance(*target, target->Distance3D(pos[0], pos[1], pos[2]));
    int ox = 0, oy = 0;
    const bool arrived = OwnCell(ox, oy) && ox == lastMoveCellX && oy == lastMoveCellY;
    if (InReach(range, d) || arrived) {
        SendMsg(this, 42);
        return Stop();
    }
    if (!approach || (cx == lastMoveCellX && cy == lastMoveCellY) || state == kAttack) return;
    // The cell is noted before the shift for large targets, because the next tick compares it with
    // an unshifted cell. RequestMove would note the shifted one, and the repeat test would fail.
    lastMoveCellX = cx;
    lastMoveCellY = cy;
    OffsetForLargeTarget(*target, target->pos, cx, cy);
    SendMsg(this, 91, cx, cy);
}

// Works like the skill on an actor, but toward a fixed cell: no size is taken off and no target
// can vanish.
void CPlayer::PursueSkillOnCell() {
    tal::WorldHost* mode = tal::GetWorldHost();
    const int range = mode ? mode->GetSkillAttackRange(skillId, skillLevel) : 0;
    float goal[3];
    // The goal takes the player's own height, as the cell has no actor to supply one.
    if (!CellPoint(skillCellX, skillCellY, pos[1], goal)) return;
    int cx = 0, cy = 0;
    const bool approach = tal::ApproachCell(goal, pos, range, cx, cy);
    if (state != kStand && state != kWalk && state != kHurt && state < 16) return;
    int ox = 0, oy = 0;
    const bool arrived = OwnCell(ox, oy) && ox == lastMoveCellX && oy == lastMoveCellY;
    if (InReach(range, tal::GroundDistance(pos, goal)) || arrived) {
        // Leads to PerformGroundSkill, which needs the skill fields; Stop follows only after it
        // has read them.
        SendMsg(this, 66);
        return Stop();
    }
    if (approach && !(cx == lastMoveCellX && cy == lastMoveCellY) && state != kAttack) RequestMove(cx, cy);
}

// Goes to a ground skill unit and either attacks it or uses a skill on it. A unit that is gone
// ends the pursuit.
void CPlayer::PursueSkillUnit() {
    CWorld* world = tal::CurrentWorld();
    CSkill* unit = world ? world->GetSkillByAID(targetId) : nullptr;
    if (!unit) return Stop();
    tal::WorldHost* mode = tal::GetWorldHost();
    int range = mode ? mode->GetSkillAttackRange(skillId, skillLevel) : 0;
    // When the mode answers 0 to message 95, short ranges are raised to at least 5: a skill range
    // of 1 with an attack range of 9 becomes 9. Skill 124 keeps its own range.
    if (tal::ToMode(95) == 0 && range < 5 && skillId != 124) range = std::max(5, GetPlayerValues().attackRange);
    float goal[3];
    if (!CellPoint(unit->cellX, unit->cellY, pos[1], goal)) return;
    int cx = 0, cy = 0;
    const bool approach = tal::ApproachCell(goal, pos, range, cx, cy);
    if (state != kStand && state != kWalk && state != kHurt && state < 16) return;
    int ox = 0, oy = 0;
    const bool arrived = OwnCell(ox, oy) && ox == lastMoveCellX && oy == lastMoveCellY;
    const int kind = unit->GetRenderJob();
    if (InReach(range, tal::GroundDistance(pos, goal)) || arrived) {
        // Without a skill, units of these kinds are attacked, and the pursuit goes on so that
        // AttackStep can repeat. In other cases the skill is sent once.
        if (tal::OneOf(kind, {141, 143, 152, 218, 222, 230}) && skillId == 0) return AttackStep();
        SendMsg(this, 42);
        return Stop();
    }
    if (!approach || (cx == lastMoveCellX && cy == lastMoveCellY)) return;
    if (state == kAttack && !tal::OneOf(kind, {141, 143, 152})) return;
    RequestMove(cx, cy);
}
