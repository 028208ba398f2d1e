#include "effect/prim/CTalEffectBase.h"

#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimBudget.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cstdint>

CTalEffectBase::CTalEffectBase() { tal::prim::OnEffectMade(*this); }

CTalEffectBase::~CTalEffectBase() {
    tal::prim::OnEffectGone(*this);
    ChildList children;
    children.swap(children_);
    for (CEffectPrim* child : children) child->SendMsg(this, kMsgDetach);
}

CEffectPrim* CTalEffectBase::LaunchEffectPrim(int kind, float dx, float dy, float dz) {
    // Without a world nothing would step or delete it.
    CWorld* world = tal::CurrentWorld();
    if (!world || !tal::prim::MakeRoomFor(*this)) return nullptr;
    auto* prim = new CEffectPrim;
    prim->Init(this, kind, dx, dy, dz);
    children_.push_back(prim);
    world->AddObject(prim);
    return prim;
}

void CTalEffectBase::GiveUpOldestPrim() {
    if (children_.empty()) return;
    CEffectPrim* prim = children_.front();
    // As the primitive's own end would tell it: the effect forgets every hold on it.
    SendMsg(prim, kMsgChildGone, 0);
    if (!children_.empty() && children_.front() == prim) children_.pop_front();
    prim->owner = nullptr;
    tal::prim::OnPrimEnded(*prim);
    if (CWorld* world = tal::CurrentWorld()) world->RemoveObject(prim);
}

void CTalEffectBase::SetSecondActor(uint32_t id) {
    secondActorId_ = id;
    targetPoint.y = static_cast<float>(id);
}

uint32_t CTalEffectBase::SecondActorId() const {
    const float y = targetPoint.y;
    // The exact id while the float still is its rounding; a target point
    // written since names whatever its y holds.
    if (secondActorId_ != 0 && static_cast<float>(secondActorId_) == y) return secondActorId_;
    constexpr float kBaseIdEnd = 4294967296.0f;
    if (!(y >= 0.0f && y < kBaseIdEnd)) return 0;
    return static_cast<uint32_t>(y);
}

namespace {

// The target-point messages carry the address of three floats.
void BaseReadPoint(int64_t address, Vector3& out) {
    const auto* point = reinterpret_cast<const float*>(static_cast<intptr_t>(address));
    if (point) out = Vector3(point[0], point[1], point[2]);
}

}  // namespace

int64_t CTalEffectBase::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t) {
    switch (msg) {
    case kMsgChildGone:
        // Primitives mostly end in launch order: the search stops at the first.
        if (p1 == 0)
            if (auto it = std::find(children_.begin(), children_.end(), sender); it != children_.end())
                children_.erase(it);
        break;
    case kMsgTarget:
        BaseReadPoint(p1, targetPoint);
        break;
    case kMsgTargetPoint:
        if (p1 == kTargetPointKey && p2 == kTargetPointCode && p3 != 0) {
            BaseReadPoint(p3, targetPoint);
            parameter = kTargetPointParameter;
        }
        break;
    default:
        break;
    }
    return 0;
}
