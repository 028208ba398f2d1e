#pragma once
// What the companion AI scripts reach, answered from the game state, the
// current world's actors and the game mode's connection. The game mode owns
// one and installs it while it exists.
#include "script/CompanionAIHost.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class CGameActor;
class CGameMode;

class CGameModeCompanionHost final : public tal::CompanionAIHost {
public:
    explicit CGameModeCompanionHost(CGameMode& mode) : mode_(mode) {}

    uint32_t GetPlayerId() override;
    uint32_t GetCompanionId(int kind) override;
    bool IsAICompanion(uint32_t id) override;
    bool IsCompanionId(uint32_t id) override;
    tal::AIVitals GetPlayerVitals() override;
    tal::AIVitals GetCompanionVitals(int kind) override;
    tal::AIAttackTiming GetAttackTiming(int kind) override;
    void SetLastAttackRequest(int kind, uint32_t time) override;
    int GetPendingState(int kind) override;
    void SetPendingState(int kind, int value) override;
    int GetHomunJob() override;
    bool IsUserAI(int kind) override;
    bool IsTraceAI() override;
    bool IsActivePartyMember(uint32_t accountId) override;
    bool IsPlayerId(uint32_t id) override;
    bool IsAllyGuild(int32_t guildId) override;
    bool IsPlayerJob(int job) override;
    bool IsListedSkill(int skillId) override;
    bool IsHomunSkill(int skillId) override;
    bool IsMercenarySkill(int skillId) override;
    bool GetCompanionSkillRange(int kind, int skillId, int& range) override;
    bool IsSkillInSecondList(int skillId) override;

    std::vector<uint32_t> GetActorIds() override;
    bool FindActor(uint32_t id, tal::AIActor& out) override;
    bool FindPlayerActor(tal::AIActor& out) override;
    bool IsMarkedActor(uint32_t id) override;
    bool GetMapKindFlag(int which) override;
    bool HasHomunTargets() override;

    void ResetActorState(uint32_t id) override;
    void PlayAction(uint32_t id, int action, int argument) override;
    tal::AICommand GetAIMsg(uint32_t id, int kind, bool reserved) override;
    void SetAIMsg(uint32_t id, int kind, bool reserved, const tal::AICommand& command) override;
    void SendActorMsg(uint32_t id, int message) override;

    bool IsReachableCell(int x, int y) override;
    bool FindReachableCellToward(int& x, int& y) override;
    int GetSkillAttackRange(int skillId, int level) override;
    void SendModeMsg(int message, int arg1, int arg2, int arg3, int arg4) override;
    void UseSkillOnCell(int skillId, int x, int y, int level) override;

    CConnection* GetConnection() override;

private:
    CGameActor* Actor(uint32_t id);
    void Describe(CGameActor& actor, tal::AIActor& out);

    CGameMode& mode_;
    // The companion command records by actor id: current and reserved for
    // each kind, written by the player's input and read by the scripts.
    std::map<uint32_t, std::array<tal::AICommand, 4>> commands_;
};
