// The local player: construction from the game state, the per-tick step,

#include "actor/ActorHelpers.h"
// the input's orders turned into requests to the game mode, the 350 ms move
// gate, turning toward a cell and the ground skill request.
#include "actor/CPlayer.h"

#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CPathFinder.h"
#include "world/CWorld.h"
#include "world/CellGeometry.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <array>
#include <cstring>

// Runs the local player from orders to requests. SendMsg receives orders as numbered messages and
// mostly just records a target kind with its ids; once a tick OnProcess lets PursueTarget act on
// those fields, before the state step. Walking goes out through message 91, which limits the rate,
// and comes back as a walk record in message 0, or in one built here after message 9. SetState
// ties these together: it forgets the last requested cell when the player does not walk and
// releases a move that was held back. This flag keeps InitFromGameState from restoring the status
// visuals twice for one map.
int g_statusVisualsRestored = 0;

// Setting the times back by 1200 lets a first move through the 350 gate at once, and frees the
// first attack or chase as soon as the clock moves on.
CPlayer::CPlayer() {
    const uint32_t now = ActorNow();
    pathIndex = -1;
    pickable = 1;
    lastChaseTime = lastAttackTime = lastMoveRequestTime = now - 1200;
}

// Resets the pursuit and the position before the looks, so it can run again on a player that was
// already in use.
void CPlayer::InitFromGameState() {
    CGameState& game = GetGameState();
    const PlayerValues& values = GetPlayerValues();
    tal::WorldHost* mode = tal::GetWorldHost();
    if (mode && mode->CellToWorld(game.m_worldBlock.startX, game.m_worldBlock.startY, pos[0], pos[2]))
        pos[1] = GroundHeight(pos[0], pos[2]);
    if (!OwnCell(lastMoveCellX, lastMoveCellY)) lastMoveCellX = lastMoveCellY = -1;
    skillCellX = skillCellY = 0;
    // Directions are stored as angles offset by four steps of 45 degrees: direction 0 gives 180
    // and direction 2 gives 270.
    angle = static_cast<float>((game.m_worldBlock.startDir + 4) * 45);
    SetGid(game.m_identity.accountId);
    emblemId = values.emblemId;
    pathIndex = -1;
    localMoveArmTime = 0;
    localMoveArmed = targetKind = attackHold = attackRequestCount = attackRequested = 0;
    targetId = 0;
    skillId = skillLevel = 0;
    // Must come before SetState below, which would otherwise send a held move from the old
    // position if the player was attacking, picking up or sitting.
    pendingMove = 0;
    pendingMoveX = pendingMoveY = -1;
    pickable = 1;
    const uint32_t now = ActorNow();
    lastChaseTime = lastAttackTime = lastMoveRequestTime = now - 1200;
    SetState(kStand, 1);
    moveSpeed = values.moveSpeed;
    SetSex(game.GetSex());
    // The look setters see the game state's words; SetStateWords then sees
    // the change from the old ones and starts their effects.
    const int32_t savedBody = bodyState;
    const uint32_t savedOption = optionBits, savedHealth = healthState;
    bodyState = values.bodyState;
    optionBits = static_cast<uint32_t>(values.optionWord);
    healthState = static_cast<uint32_t>(values.healthState);
    SetMountVariant(values.mountVariant);
    SetCostumeId(values.costumeId, 0);
    const OwnLooks& own = game.m_looks.own;
    SetLooks2(game.GetDisplayJob(), game.GetSex(), own.hairStyle, own.weaponViewId, own.leftHandViewId,
              own.headgear[0], own.headgear[1], own.headgear[2], own.hairPalette, own.bodyPalette, values.optionWord);
    SetRobe(own.robe, 0);
    if (values.status856Value != 0) SendMsg(this, 110, 856, 1, values.status856Value);
    bodyState = savedBody;
    optionBits = savedOption;
    healthState = savedHealth;
    SetStateWords(values.bodyState, values.optionWord, values.healthState, 0);
    SendMsg(this, 109, 164);
    LaunchEffect164();
    if (!g_statusVisualsRestored) RestoreStatusVisuals();
    // Drops the old serial, so the next tick launches a fresh marker if the player is disguised.
    markerEffect = 0;
}

// Fails when the position lies on no cell; the pursuits then treat the player as not having
// arrived.
bool CPlayer::OwnCell(int& x, int& y) const { return tal::WorldToCell(pos[0], pos[2], x, y); }

// Replaces CPc::OnProcess instead of extending it. The pursuit comes before ProcessState, so a
// state it changes is stepped in the same tick.
bool CPlayer::OnProcess() {
    FreezeIfPetrified();
    UpdateStatusTick();
    ProcessDelayedMessages();
    UpdateOverheadWindows();
    const uint32_t now = ActorNow();
    if (useOverrideColor && tal::TicksSince(now, hitTime + 100) > 0) {
        overrideColor = kNoOverrideColor;
        useOverrideColor = 0;
    }
    if ((colorA & colorR & colorG & colorB) != 255) AddColor(8, 8, 8, 8);
    // A move armed by message 9 starts after half the latency: with a latency of 80, once more
    // than 40 ticks have passed.
    if (localMoveArmed && tal::TicksSince(now, localMoveArmTime + GetPlayerValues().latency / 2) > 0) {
        MoveRecord record;
        int x = 0, y = 0, sx = 8, sy = 8;
        if (tal::WorldHost* mode = tal::GetWorldHost()) mode->WorldToCellSub(pos[0], pos[2], x, y, sx, sy);
        // The order must match what OnServerMove reads: start tick, start cell, position within
        // the cell, destination.
        record.words = {static_cast<int32_t>(GetGameState().GetServerTick()), x, y, sx, sy, lastMoveCellX, lastMoveCellY};
        // The record lives on the stack, which works because message 0 is handled before SendMsg
        // returns. Handling it disarms the move, so this fires once.
        SendMsg(this, 0, reinterpret_cast<intptr_t>(&record));
    }
    PursueTarget();
    const bool alive = ProcessState();
    PlayFrameSounds();
    if (soundPending) {
        const std::string name(soundName.data(), strnlen(soundName.data(), soundName.size()));
        // The offset is zero because the player is the point from which CPc::OnProcess measures
        // other characters' sounds.
        if (tal::WorldHost* mode = tal::GetWorldHost(); mode && !name.empty())
            mode->PlayWave(name, 0.0f, 0.0f, 0.0f, 250.0f, 40.0f, 1.0f);
        soundPending = 0;
    }
    UpdateMarkerEffect(GetDisguiseJob() > 0);
    return alive;
}

// Starts a walk from a record, whether from message 0's sender or from OnProcess. The first search
// starts at the record's cell; if that finds nothing, a second one starts where the character
// stands now.
void CPlayer::OnServerMove(const MoveRecord& r) {
    const auto& w = r.words;
    // Disarming first means a record that arrives early cancels the local start still waiting.
    localMoveArmed = 0;
    pathStartTime = static_cast<uint32_t>(w[0]);
    const int speed = GetPlayerValues().moveSpeed;
    bool found = FindPath(w[1], w[2], w[3], w[4], w[5], w[6], speed);
    if (!found) {
        int x = 0, y = 0, sx = 8, sy = 8;
        tal::WorldHost* mode = tal::GetWorldHost();
        if (mode && mode->WorldToCellSub(pos[0], pos[2], x, y, sx, sy)) found = FindPath(x, y, sx, sy, w[5], w[6], speed);
    }
    if (found) {
        cellX = w[5];
        cellY = w[6];
        // kWalk is the one state that keeps lastMoveCell, which the pursuits need to notice
        // arrival.
        SetState(kWalk, 1);
    }
    // A walk without a path still tells the route where the player stands.
    if (tal::WorldHost* host = tal::GetWorldHost()) host->OnPlayerMoveStart(cellX, cellY);
}

// Remembering the cell keeps the pursuits from asking for the same one each tick and tells them
// when it has been reached.
void CPlayer::RequestMove(int x, int y) {
    lastMoveCellX = x;
    lastMoveCellY = y;
    SendMsg(this, 91, x, y);
}

// Turns the head before the body. A target one step aside first moves only the head; asking again
// turns the body and straightens the head. A target further round turns the body at once.
void CPlayer::TurnToward(int x, int y) {
    tal::WorldHost* mode = tal::GetWorldHost();
    float wx = 0.0f, wz = 0.0f;
    if (!mode || !mode->CellToWorld(x, y, wx, wz)) return;
    // Half a step of 22.5 degrees is added so the bearing goes to the nearest of the eight
    // directions.
    const int t = tal::AngleToDirection(AngleBetween(pos[0], pos[2], wx, wz) + 22.5f);
    const float target = static_cast<float>((t + 4) * 45);
    int k = static_cast<int>(angle - target);
    if (k < 0) k += 360;
    // k counts 45 degree steps from the target's direction to the present facing. The double
    // modulo keeps it in 0 to 7 even when an angle lies beyond a full turn: angle 0 and target 495
    // give 5.
    k = ((k / 45) % 8 + 8) % 8;
    switch (k) {
        case 0:
        case 4:
            headDir = 0;
            angle = target;
            break;
        case 1:
            if (headDir == 1) {
                headDir = 0;
                angle = target;
            } else {
                headDir = 1;
            }
            break;
        case 2:
        case 3:
            // The body stops one step short and the head covers the rest: facing 270 with target
            // 180 gives k = 2, a body angle of 225 and headDir 1.
            headDir = 1;
            angle = target + 45.0f;
            if (angle >= 360.0f) angle -= 360.0f;
            break;
        case 7:
            if (headDir == 2) {
                headDir = 0;
                angle = target;
            } else {
                headDir = 2;
            }
            break;
        default:  // 5, 6
            headDir = 2;
            angle = target - 45.0f;
            if (angle < 0.0f) angle += 360.0f;
            break;
    }
    curMotion = headDir;
    // Brings the angle back to the (direction + 4) * 45 form that InitFromGameState uses, before
    // the turn is reported.
    const int direction = tal::AngleToDirection(angle);
    angle = static_cast<float>((direction + 4) * 45);
    tal::ToMode(139, tal::AngleToDirection(angle), headDir);
}

// Sends the ground skill stored by message 65, once PursueSkillOnCell finds the cell in reach.
void CPlayer::PerformGroundSkill() {
    CWorld* world = tal::CurrentWorld();
    // With actor marking on, a homun skill needs at least one marked actor; otherwise the player
    // gets a message and nothing is sent.
    if (GetGameState().m_worldWords.markActors && CGameState::IsHomunSkill(skillId) && world &&
        world->markedActorIds.empty()) {
        UIWindowMgr::GetInstance().SendMsg(1, MsgStr(3287), 0xFF, 0, 0);
        return;
    }
    int32_t record[4] = {skillId, skillCellX, skillCellY, skillLevel};
    tal::WorldHost* mode = tal::GetWorldHost();
    // These two skills open a window with the record and send no request from here.
    if (skillId == 125 || skillId == 220) {
        if (mode) mode->OpenSkillCellWindow(skillId == 125 ? 84 : 101, record);
        return;
    }
    int extra = 0;
    if (skillId == 264 || skillId == 2564) {
        // Searched as the player walks (move type 14), whatever its object type.
        int x = 0, y = 0, sx = 8, sy = 8;
        PathRecord found;
        if (mode && mode->WorldToCellSub(pos[0], pos[2], x, y, sx, sy) &&
            GetPathFinder().FindPath(ActorNow(), x, y, sx, sy, skillCellX, skillCellY, 150, found, 14))
            extra = std::max(found.GetLastDirection(), 0);
    }
    tal::ToMode(70, reinterpret_cast<intptr_t>(record), extra);
}

// Handles the player's own messages and passes the rest to CPc, both those outside 0 to 149 and
// those without a case here.
int64_t CPlayer::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    if (msg < 0 || msg > 149) return CPc::SendMsg(sender, msg, p1, p2, p3, p4);
    const int32_t a = static_cast<int32_t>(p1), b = static_cast<int32_t>(p2);
    CWorld* world = tal::CurrentWorld();
    switch (msg) {
        case 0: {
            const auto* record = reinterpret_cast<const MoveRecord*>(static_cast<intptr_t>(p1));
            if (record) OnServerMove(*record);
            return 0;
        }
        case 8:
            SetState(kStand, 1);
            return 0;
        case 9:
            // Only arms the move; OnProcess starts it later. A second message before then replaces
            // the cell and restarts the wait.
            localMoveArmed = 1;
            localMoveArmTime = ActorNow();
            lastMoveCellX = a;
            lastMoveCellY = b;
            return 0;
        case 10: {
            if (state == kSit || IsRestricted()) return 0;
            CGameActor* target = world ? world->GetActorByAID(static_cast<uint32_t>(a)) : nullptr;
            if (!target) return 0;
            targetId = static_cast<uint32_t>(a);
            attackRequested = 0;
            attackHold = b;
            attackRequestCount = 0;
            // A target whose moveSpeed value exceeds 4/3 of the player's is chased by position,
            // others by cell. With 150 for the player the limit is 200, so 201 is chased by
            // position.
            const uint32_t limit = static_cast<uint32_t>(GetPlayerValues().moveSpeed * 4 / 3);
            targetKind = static_cast<uint32_t>(target->moveSpeed) > limit ? kAttackByPosition : kAttackByCell;
            return 0;
        }
        case 13:
            attackRequested = 0;
            // Ends the pursuit but leaves targetId and attackHold, which AttackStep relies on when
            // it stops just before its last request.
            targetKind = kNoTarget;
            tal::ToMode(26, 0);
            return 0;
        case 15:
            if (targetKind == kAttackByCell || targetKind == kAttackByPosition || targetKind == kSkillUnit) {
                if (attackHold != 0) {
                    // The value 2 marks the next attack as the last. If one was already requested,
                    // the pursuit ends here at once; otherwise it goes on until AttackStep has
                    // sent one.
                    attackHold = 2;
                    if (attackRequestCount != 0) {
                        SendMsg(this, 13);
                        tal::ToMode(73);
                    }
                }
            } else if (targetKind == kSkillOnActor) {
                tal::ToMode(26, 0);
            }
            return 0;
        case 16:
            if (state == kStand || state == kHurt || state == kSit) TurnToward(a, b);
            return 0;
        case 17:
            // A move order always gives up the target first, or the pursuit would pull the player
            // back.
            SendMsg(this, 13);
            if (state == kAttack || state == kPickup || state == kSit) {
                // The player is busy, so the move waits for SetState. There is one slot: a later
                // order replaces the earlier cell.
                pendingMove = 1;
                pendingMoveX = a;
                pendingMoveY = b;
            } else {
                pendingMove = 0;
                pendingMoveX = pendingMoveY = -1;
                SendMsg(this, 91, a, b);
            }
            return 0;
        case 18:
            if (state == kSit || IsRestricted()) return 0;
            targetKind = kPickUp;
            targetId = static_cast<uint32_t>(a);
            return 0;
        case 29:
            tal::ToMode(137, 0, targetId);
            return 0;
        case 30:
        case 31:
            if (IsRestricted()) return 0;
            // One message toggles both ways: standing sends 2, sitting sends 3, and other states
            // send nothing.
            if (state == kStand)
                tal::ToMode(137, 2, targetId);
            else if (state == kSit)
                tal::ToMode(137, 3, targetId);
            return 0;
        case 40: {
            CGameActor* target = world ? world->GetActorByAID(targetId) : nullptr;
            if (target && target->objectType == 7) return 0;
            tal::ToMode(137, 7, targetId);
            return 0;
        }
        case 41: {
            if (state == kSit) return 0;
            // Only the listed skills may still be used while restricted. The skill id is in p2
            // here, but in p1 for message 65.
            if (IsRestricted() && p2 != 137 && p2 != 212 && p2 != 529 && p2 != 530 && p2 != 592) return 0;
            targetKind = kSkillOnActor;
            targetId = static_cast<uint32_t>(a);
            // The level is not part of this message; it comes by message 90 and is read when the
            // skill is finally sent.
            skillId = b;
            return 0;
        }
        case 42:
            tal::ToMode(69, skillId, targetId, skillLevel, 0);
            return 0;
        case 60:
            if (state == kSit || IsRestricted()) return 0;
            // Sent again, this switches between the two ways of chasing; from another kind it
            // starts with the cell.
            targetKind = targetKind == kAttackByCell ? kAttackByPosition : kAttackByCell;
            targetId = static_cast<uint32_t>(a);
            // Clearing the wait and the remembered cell lets the new chase ask for a move even to
            // the cell it asked for last.
            lastChaseTime = ActorNow() - 1200;
            attackRequested = 0;
            attackRequestCount = 0;
            lastMoveCellX = lastMoveCellY = -1;
            return 0;
        case 65:
            if (state == kSit) return 0;
            if (IsRestricted() && p1 != 137 && p1 != 212 && p1 != 529 && p1 != 530) return 0;
            targetKind = kSkillOnCell;
            skillId = a;
            skillCellX = b;
            skillCellY = static_cast<int32_t>(p3);
            targetId = 0;
            return 0;
        case 66:
            PerformGroundSkill();
            return 0;
        case 90:
            skillLevel = a;
            return 0;
        case 91: {
            const uint32_t now = ActorNow();
            // A request accepted at 1000 blocks others up to 1350; 1351 passes. Blocked requests
            // are dropped, not queued.
            if (tal::TicksSince(now, lastMoveRequestTime + kMoveGateMs) > 0) {
                lastMoveRequestTime = now;
                tal::ToMode(138, a, b);
            }
            return 0;
        }
        case 103: {
            if (state == kSit || IsRestricted()) return 0;
            const auto* record = reinterpret_cast<const int32_t*>(static_cast<intptr_t>(p2));
            targetKind = kSkillUnit;
            // Without a record the skill is 0, which PursueSkillUnit takes as a plain attack on
            // certain units.
            skillId = record ? record[1] : 0;
            skillLevel = record ? record[3] : 0;
            targetId = static_cast<uint32_t>(a);
            attackHold = static_cast<int32_t>(p3);
            attackRequested = 0;
            attackRequestCount = 0;
            return 0;
        }
        case 149:
            path.Clear();
            return 0;
        default:
            return CPc::SendMsg(sender, msg, p1, p2, p3, p4);
    }
}

void CPlayer::SetState(int s, int flag) {
    if (state == kDead) return;
    // Leaving the walk clears the remembered cell, so a pursuit may request the same cell again.
    if (s != kWalk) lastMoveCellX = lastMoveCellY = -1;
    // state is still the old one here, so this catches the moment a busy state ends and sends the
    // held move.
    if (pendingMove && (state == kAttack || state == kPickup || state == kSit)) {
        // The flag and cell are cleared before sending, so a nested state change cannot send the
        // move twice.
        pendingMove = 0;
        const int x = pendingMoveX, y = pendingMoveY;
        pendingMoveX = pendingMoveY = -1;
        SendMsg(this, 91, x, y);
    }
    if (s == kDead) {
        tal::ToMode(5, 0);
        if (tal::WorldHost* mode = tal::GetWorldHost()) mode->LaunchDummyEffect(pos, 372, 300, 0);
    }
    CPc::SetState(s, flag);
}
