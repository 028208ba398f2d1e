#pragma once
// The skill impacts of the game state shown on the actors of the current
// world, through the effect subsystems and the running game mode. Holds
// nothing; one serves every skill message. Main thread only.
#include "gamestate/SkillEffectStage.h"

class ActorSkillEffectStage : public tal::SkillEffectStage {
public:
    uint32_t GetId(CGameActor* actor) override;
    void GetPosition(CGameActor* actor, float out[3]) override;
    float GetHeading(CGameActor* actor) override;
    float GetScale(CGameActor* actor) override;
    bool HasEffect(CGameActor* actor, int effectId) override;
    CGameActor* GetPlayer() override;
    CGameObject* LaunchOn(CGameActor* actor, int effectId) override;
    void SendPoint(CGameObject* effect, const float point[3]) override;
    void SendLevel(CGameObject* effect, int level) override;
    bool IsRegistered(int effectId) override;
    CEffect* LaunchManagerEffect(uint32_t ownerId, int effectId, const float position[3], uint32_t second) override;
    bool HasOwnerEffect(uint32_t ownerId, int effectId) override;
    void SetStartDelay(CEffect* effect, int milliseconds) override;
    int GetLifeTime(int effectId) override;
    // The game mode's rule: nothing unless both actors exist; a registered
    // id is the source's manager effect at its position with the target; any
    // other id an effect on the source sent to the target's position.
    void LaunchActorEffect(int effectId, CGameActor* source, CGameActor* target) override;
    // The same with a variant: written into a manager effect, or sent to the
    // source's own effect as its level, unless it is -1.
    static void LaunchAimedEffect(int effectId, CGameActor* source, CGameActor* target, int variant);
    void LaunchDummyEffect(const float position[3], int effectId, int duration) override;
    void LaunchArrow(const float from[3], const float to[3], float delay) override;
    bool GetCell(const float position[3], int& cellX, int& cellY) override;
    bool GetCellPoint(int cellX, int cellY, float out[3]) override;
    float GetViewLongitude() override;
    void ShakeCamera() override;
    void PlayWave(const std::string& name, float x, float y, float z, int maxDistance, int minDistance,
                  float factor) override;
};
