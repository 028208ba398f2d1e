#pragma once
// What an effect primitive reads of the skill effect that owns it: the child
// list it launches primitives into, its position and projected screen point,
// its frame counter and lifetime, its target point, the colour and blend
// overrides, and the forced-render flag. The skill effect derives from it.
// Main thread only.
#include "3dlib/Vector3.h"
#include "actor/CRenderObject.h"
#include "foundation/NodePoolAllocator.h"

#include <cstddef>
#include <cstdint>
#include <list>

class CEffectPrim;

class CTalEffectBase : public CRenderObject {
public:
    // Messages of the effect protocol.
    static constexpr int64_t kMsgTarget = 14;
    static constexpr int64_t kMsgDetach = 24;
    static constexpr int64_t kMsgChildGone = 25;
    static constexpr int64_t kMsgTargetPoint = 44;
    // Message 44 sets the target point only with these two parameters.
    static constexpr int64_t kTargetPointKey = 0xFFFF;
    static constexpr int64_t kTargetPointCode = 1058;
    static constexpr int32_t kTargetPointParameter = 20;

    CTalEffectBase();
    // Detaches every child primitive (message 24): they end at their next tick.
    ~CTalEffectBase() override;

    // A new primitive of the kind, offset by (dx, dy, dz), in the child list
    // and the current world's object list; null without a world and when the
    // world's primitive budget has no room for this effect (PrimBudget.h).
    CEffectPrim* LaunchEffectPrim(int kind, float dx, float dy, float dz);
    // For the world's primitive budget: the oldest child leaves the world
    // now (or, while the world steps, once the step is over).
    void GiveUpOldestPrim();

    // 25 with p1 0: the sender primitive leaves the child list. 14: p1 points
    // to the target point (3 floats). 44 with p1 0xFFFF, p2 1058: p3 points to
    // the target point, and the parameter becomes 20.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;

    // Its nodes come from the thread's free list: effects start and end by
    // the hundred, each launching primitives.
    using ChildList = std::list<CEffectPrim*, tal::NodePoolAllocator<CEffectPrim*>>;
    const ChildList& Children() const { return children_; }

    // Beams (and effect 232's filter) name an actor in the target point's y.
    // A float keeps ids only up to 2^24 exactly, so the launcher hands the id
    // over here and the effect keeps it beside the float.
    void SetSecondActor(uint32_t id);
    // The second actor's id; 0 (none) when the y holds no valid id:
    // negative, NaN, or beyond the 32-bit ids.
    uint32_t SecondActorId() const;

    // The screen point the effect keeps projected (screen-space kinds).
    float screenPointX = 0.0f, screenPointY = 0.0f;
    // The effect id it was launched with.
    int32_t effectId = 0;
    int32_t frameCounter = 0;
    int32_t lifeTime = 100;
    Vector3 targetPoint;
    int32_t parameter = 0;
    // Set by a primitive that came down on the ground.
    int32_t landed = 0;
    // -1: not overridden.
    int32_t primRedOverride = -1, primGreenOverride = -1, primBlueOverride = -1;
    int32_t primDestBlendOverride = -1;
    // Drawn even when the effect filter hides other players' effects.
    bool forceRender = false;
    // The actor the effect belongs to (0: none); the effect filter reads it.
    uint32_t masterGid = 0;
    // The primitive budget's records: its place in its list and the change
    // count at which it last refused this effect.
    size_t budgetIndex = 0;
    uint64_t budgetRefusedAt = 0;

protected:
    // Empties the child list and hands its entries over in launch order, so
    // a child that answers a stop message finds nothing left to unlink.
    ChildList TakeChildren() {
        ChildList taken;
        taken.swap(children_);
        return taken;
    }

private:
    ChildList children_;
    uint32_t secondActorId_ = 0;
};
