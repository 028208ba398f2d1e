#pragma once
// The local player: a player character that turns the input's orders (move,
// attack, pick up, skills, turn) into requests to the game mode, at most one
// move request per 350 ms, holds a move back while the character is busy,
// pursues its target one step per tick and answers the server's walk record
// for the player.
#include "actor/CPc.h"

#include <cstdint>

class CPlayer : public CPc {
public:
    // Move requests closer together than this are dropped.
    static constexpr uint32_t kMoveGateMs = 350;
    // Pursuit kinds of targetKind.
    enum TargetKind : int32_t {
        kNoTarget = 0,
        kAttackByCell = 1,
        kPickUp = 2,
        kSkillOnActor = 3,
        kSkillOnCell = 4,
        kAttackByPosition = 5,
        kSkillUnit = 6,
    };

    CPlayer();
    // Places the player from the game state's values and sets its looks.
    void InitFromGameState();

    CPlayer* AsPlayer() override { return this; }
    bool OnProcess() override;
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    void SetState(int newState, int flag) override;
    // The game mode's stand and walk notices are not sent for the player.
    void OnStand() override {}
    void OnWalkStart() override {}

    // After a map change: the visuals of the active statuses launched again,
    // once per map entry (sets g_statusVisualsRestored).
    void RestoreStatusVisuals();

    // One pursuit step (once per tick).
    void PursueTarget();
    // The distance of a target less its size.
    float RangeDistance(const CGameActor& target, float distance) const;
    // Moves the cell toward a large target's side.
    void OffsetForLargeTarget(const CGameActor& target, const float point[3], int& cellX, int& cellY) const;

    int32_t lastMoveCellX = -1, lastMoveCellY = -1;
    uint32_t lastAttackTime = 0;
    uint32_t localMoveArmTime = 0;
    int32_t targetKind = 0;
    int32_t localMoveArmed = 0;
    int32_t attackHold = 0;
    int32_t attackRequested = 0;
    int32_t pendingMove = 0;
    uint32_t targetId = 0;
    int32_t attackRequestCount = 0;
    uint32_t lastChaseTime = 0;
    uint32_t lastMoveRequestTime = 0;
    int32_t skillId = 0, skillLevel = 0;
    int32_t skillCellX = 0, skillCellY = 0;
    int32_t pendingMoveX = -1, pendingMoveY = -1;

private:
    void RestoreBlindSight();
    void OnServerMove(const MoveRecord& record);
    void TurnToward(int x, int y);
    void PerformGroundSkill();
    void RequestMove(int x, int y);
    void Stop() { SendMsg(this, 13); }
    bool IsRestricted() const { return (optionBits & 0x2u) != 0; }
    bool OwnCell(int& x, int& y) const;
    // The attack step of kinds 1, 5 and 6.
    void AttackStep();
    void PursueAttack();
    void PursuePickUp();
    void PursueSkillOnActor();
    void PursueSkillOnCell();
    void PursueSkillUnit();
};

// Cleared by every map set-up; set once the player's status visuals are back.
extern int g_statusVisualsRestored;
