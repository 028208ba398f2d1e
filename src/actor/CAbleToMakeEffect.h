#pragma once
// An object that carries visual effects: the skill-effect objects attached
// to it (kept by serial, so a missed notice can never leave a dangling
// pointer), their launching and the effect-list messages.
#include "actor/CRenderObject.h"

#include <array>
#include <cstdint>
#include <list>

class CAbleToMakeEffect : public CRenderObject {
public:
    // The effect ids a launch accepts.
    static constexpr int kMaxEffectId = 60000;

    // An attached effect: its object's serial and its effect id.
    struct Attached {
        uint64_t serial = 0;
        int32_t effectId = 0;
    };

    CAbleToMakeEffect();
    explicit CAbleToMakeEffect(NoPlaceholder none) : CRenderObject(none) {}
    // Every attached effect is told (message 24) that its owner goes.
    ~CAbleToMakeEffect() override;

    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    CAbleToMakeEffect* AsEffectMaker() override { return this; }

    // Launches an effect at an offset turned by the angle (degrees); the new
    // effect object, or null for an id outside 0..60000, a refused id 166 or
    // when no effect could be made.
    CGameObject* LaunchEffect(int effectId, float dx = 0.0f, float dy = 0.0f, float dz = 0.0f, float angle = 0.0f);
    // The begin-spell rings (effect 911) at the object.
    void LaunchEffect911();
    bool IsAttached(const CGameObject* effect) const;
    bool HasEffect(int effectId) const;
    // Detaches every attached effect of that id through message 109. Sent
    // without a sender: from the owner, a registered id only stops the
    // manager's copy and the attached one would stay. Bounded, as an
    // effect that will not detach must not hang the caller.
    void RemoveAttachedEffects(int effectId);
    static constexpr int kRemoveRepeats = 64;
    // The attached effect object of an entry; null when it is gone.
    CGameObject* Resolve(uint64_t serial) const;

    // Effects attached at once, at most: a server repeating launches must not
    // pile objects up without end.
    static constexpr size_t kMaxAttachedEffects = 512;
    // A lifetime of at least this many ticks (over 26 minutes) never ends in
    // play: such an id runs once per object.
    static constexpr int kEndlessLifeTime = 99999;
    // The attached live effect of that id, oldest first; null without one.
    CGameObject* FindAttached(int effectId) const;

    // Skill effects colouring the object now, and its colour (alpha, red,
    // green, blue) from before the first of them: the last to end puts it back.
    int32_t tintHolders = 0;
    std::array<uint8_t, 4> tintBase{};

    int32_t reservedWord1 = -1;
    int32_t reservedWord2 = 0;
    int32_t effect127Launched = 0;
    std::list<Attached> effects;
    uint64_t heldEffectA = 0;
    uint64_t heldEffectB = 0;

    // Effect 837 spins its owner; instant variable 1 counts the spins
    // running, 0 keeps the facing from before the first (thousandths of a degree).
    static constexpr int kRollingCutterId = 837;
    static constexpr int kSpinCountVar = 1;
    static constexpr int kSpinFacingVar = 0;

protected:
    void CountRollingCutterSpin();
    // Tells the effect its owner detaches and drops its entry.
    void DetachEffect(std::list<Attached>::iterator at);
    // Detaches the oldest running launch of the id once there are
    // tal::kMaxSameIdLaunches of it.
    void ReplaceOldestBeyondRepeats(int effectId);
    // Launches id at offset 0 and keeps its serial in held; false when none was made.
    bool LaunchHeld(int effectId, uint64_t& held);
};

// The ids of the last eight launches, newest first (the crash report shows them).
const std::array<int32_t, 8>& GetEffectLaunchHistory();
