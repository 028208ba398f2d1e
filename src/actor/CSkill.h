#pragma once
// A ground skill unit: an actor standing on one cell that shows a skill
// placed on the ground (a fire wall, a portal, a trap, a spell circle). The
// server announces it (message 45), may change its kind (47), reveal it
// (119), relay the hits it dealt (37) and give it a balloon text (7); every
// tick it keeps its look alive by its kind: a looping effect, an effect
// re-launched at its period, a shower of small effects over its area, a
// sound or a 3D trap model. It never ends by itself: the world removes it
// when the server does, once its delayed messages are out.
#include "actor/CGameActor.h"

#include <cstdint>
#include <memory>

class C3dActor;
class C3dModelRes;
class CEffect;
class CWorld;

// The announcement of message 45: eight 32-bit words.
struct SkillUnitEntry {
    uint32_t unitId = 0;
    uint32_t creatorId = 0;
    int32_t kind = 0;
    int32_t cellX = 0, cellY = 0;
    uint32_t visibility = 0;  // only the low byte counts
    int32_t range = 0;
    int32_t level = 0;
};

class CSkill : public CGameActor {
public:
    // The counter's value at construction and after a kind change: the
    // first tick launches at once.
    static constexpr uint32_t kRearmedCounter = 36000;
    // How far under its period an area shower starts again (ticks).
    static constexpr uint32_t kShowerLead = 20;

    explicit CSkill(uint32_t id = 0);
    ~CSkill() override;

    CSkill* AsSkill() override { return this; }
    bool OnProcess() override;
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    // Draws nothing itself (its look is its effects and its model); places
    // the pick box of a shown unit.
    void Render(const Matrix& view) override;
    void AddToPickTree(const ScreenBox& box, float x, float y) override;

    // The trap model of the unit's kind, or null.
    static const char* GetSkillUnitModelName(CSkill& unit);
    // Replaces the model by the named one (nothing for null or while hidden).
    void PlaceModel(const char* name);
    void ReleaseModelAndEffects();
    // One shower of small effects of id over the unit's area, each period
    // ticks (0: the effect's lifetime).
    void LaunchAreaEffects(int effectId, int period);
    // A fading image of the unit's creator where the unit stands.
    void SpawnHalluPc();

    uint32_t creatorGid = 0;
    uint32_t repeatCounter = kRearmedCounter;
    uint32_t unitId = 0;
    std::unique_ptr<C3dActor> model;
    // The looping effect, by serial (it belongs to the world's object list).
    uint64_t loopEffect = 0;
    int32_t triggerEffectId = -1;
    uint8_t launchedOnce = 0;
    int32_t range = 0;

protected:
    void OnEntry(const SkillUnitEntry& entry);
    void OnKindChange(int kind);
    void OnReveal();
    void OnBalloonText(const char* text);
    void OnHitRelay(const SkillHitRecord& record);
    // The per-tick behaviours of the kinds.
    void StepLoopingEffect(int effectId, int kind);
    void StepPeriodicEffect(int effectId, uint32_t lead, const char* wave, int kind);
    // A sound at the unit's offset from the player is PlayWaveAtActor.
    // A sound at the listener (per-tick sounds).
    void PlayWaveHere(const char* name);
    CEffect* LaunchManagerEffect(uint32_t owner, int effectId, const float at[3], int parameter, bool reuse);

private:
    // The model's resource, referenced while the model lives, and the world
    // whose scene tree holds it.
    C3dModelRes* modelRes_ = nullptr;
    CWorld* modelWorld_ = nullptr;
};
