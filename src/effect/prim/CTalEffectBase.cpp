#include "effect/prim/CTalEffectBase.h"

#include "effect/prim/CEffectPrim.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

CTalEffectBase::~CTalEffectBase() {
    std::list<CEffectPrim*> children;
    children.swap(children_);
    for (CEffectPrim* child : children) child->SendMsg(this, kMsgDetach);
}

CEffectPrim* CTalEffectBase::LaunchEffectPrim(int kind, float dx, float dy, float dz) {
    // Without a world nothing would step or delete it.
    CWorld* world = tal::CurrentWorld();
    if (!world) return nullptr;
    auto* prim = new CEffectPrim;
    prim->Init(this, kind, dx, dy, dz);
    children_.push_back(prim);
    world->AddObject(prim);
    return prim;
}

int64_t CTalEffectBase::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t) {
    if (msg == kMsgChildGone && p1 == 0) children_.remove(static_cast<CEffectPrim*>(sender));
    return 0;
}
