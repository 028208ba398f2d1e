#pragma once
// What the companion AI reaches above the scripting layer: the game state's
// companion values, the world's actors, the game mode's cell and skill
// requests and the connection. The game mode derives from it and installs it
// when it enters a map; this base reaches nothing (no actors, no companions,
// nothing sent). Main thread only.
#include <cstdint>
#include <vector>

class CConnection;

namespace tal {

// The two companion kinds.
constexpr int kHomunculusAI = 0;
constexpr int kMercenaryAI = 1;

// A companion command record as every actor keeps it per kind (current and
// reserved), written from the player's input and read by the script.
struct AICommand {
    int32_t command = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t skillLevel = 0;
    int32_t skillId = 0;
    int32_t targetId = 0;
};

// What the AI reads of one actor.
struct AIActor {
    uint32_t id = 0;
    int32_t state = 0;
    bool motionFinished = false;
    int32_t cellX = 0;  // CGameMode::WorldToCell of its position
    int32_t cellY = 0;
    uint32_t optionWord = 0;  // the state word with the hiding bits
    int32_t guildId = 0;
    uint8_t side = 0;
    uint8_t objectKind = 0;
    int32_t renderJob = 0;
    uint32_t targetId = 0;
    uint32_t linkedId = 0;  // the actor the companion keeps linked
    int32_t locationRadius = 0;
};

struct AIVitals {
    int32_t hp = 0;
    int32_t sp = 0;
    int32_t maxHp = 0;
    int32_t maxSp = 0;
};

struct AIAttackTiming {
    int32_t range = 0;
    uint32_t interval = 0;  // least milliseconds between attack requests
    uint32_t lastRequest = 0;
};

class CompanionAIHost {
public:
    virtual ~CompanionAIHost() = default;

    // Game state.
    virtual uint32_t GetPlayerId();
    // The player's homunculus or mercenary id; 0 or 0xFFFFFFFF when none.
    virtual uint32_t GetCompanionId(int kind);
    // Whether the id is the homunculus's or the mercenary's. Every actor asks
    // every tick: a host may answer both kinds in one look.
    virtual bool IsAICompanion(uint32_t id);
    // One of the player's four companion ids (CGameState::IsCompanionId).
    virtual bool IsCompanionId(uint32_t id);
    virtual AIVitals GetPlayerVitals();
    virtual AIVitals GetCompanionVitals(int kind);
    virtual AIAttackTiming GetAttackTiming(int kind);
    virtual void SetLastAttackRequest(int kind, uint32_t time);
    virtual int GetPendingState(int kind);
    virtual void SetPendingState(int kind, int value);
    virtual int GetHomunJob();
    virtual bool IsUserAI(int kind);
    virtual bool IsTraceAI();
    // A party member whose member state is 0.
    virtual bool IsActivePartyMember(uint32_t accountId);
    virtual bool IsPlayerId(uint32_t id);
    virtual bool IsAllyGuild(int32_t guildId);
    virtual bool IsPlayerJob(int job);
    // CGameState::GetSkillInfo answers a listed record.
    virtual bool IsListedSkill(int skillId);
    virtual bool IsHomunSkill(int skillId);
    virtual bool IsMercenarySkill(int skillId);
    // The attack range of a skill in the kind's own skill list; false when
    // the list does not know it.
    virtual bool GetCompanionSkillRange(int kind, int skillId, int& range);
    virtual bool IsSkillInSecondList(int skillId);

    // World.
    virtual std::vector<uint32_t> GetActorIds();
    // CWorld::GetActorByAID.
    virtual bool FindActor(uint32_t id, AIActor& out);
    virtual bool FindPlayerActor(AIActor& out);
    virtual bool IsMarkedActor(uint32_t id);
    // The world's map-kind flags 1 to 4.
    virtual bool GetMapKindFlag(int which);
    virtual bool HasHomunTargets();

    // Actors, by id.
    virtual void ResetActorState(uint32_t id);  // CGameActor::SetState(0, 1)
    virtual void PlayAction(uint32_t id, int action, int argument);
    virtual AICommand GetAIMsg(uint32_t id, int kind, bool reserved);
    virtual void SetAIMsg(uint32_t id, int kind, bool reserved, const AICommand& command);
    virtual void SendActorMsg(uint32_t id, int message);

    // Game mode.
    virtual bool IsReachableCell(int x, int y);
    virtual bool FindReachableCellToward(int& x, int& y);
    virtual int GetSkillAttackRange(int skillId, int level);
    // Messages 69 (skill on an actor) and 26 (skill-targeting state).
    virtual void SendModeMsg(int message, int arg1, int arg2, int arg3, int arg4);
    // Message 70 with its record {skill id, x, y, skill level}.
    virtual void UseSkillOnCell(int skillId, int x, int y, int level);

    // Where the companion requests go; null sends nothing.
    virtual CConnection* GetConnection();
};

// Null uninstalls.
void SetCompanionAIHost(CompanionAIHost* host);
CompanionAIHost& GetCompanionAIHost();

}  // namespace tal
