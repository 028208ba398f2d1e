#include "effect/prim/CEffectPrim.h"

#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindTable.h"

#include <new>

CEffectPrim::CEffectPrim() {
    matrix = kIdentityMatrix;
    rotation = kIdentityMatrix;
    for (PrimSegment& segment : segments) segment.matrix = kIdentityMatrix;
}

CEffectPrim::~CEffectPrim() {
    if (owner) owner->SendMsg(this, CTalEffectBase::kMsgChildGone, 0, 0, 0);
    delete[] textures;
}

void* CEffectPrim::operator new(std::size_t size) { return ::operator new(size); }

void CEffectPrim::operator delete(void* block) noexcept { ::operator delete(block); }

void CEffectPrim::Init(CTalEffectBase* owner_, int kind_, float dx, float dy, float dz) {
    owner = owner_;
    offset += Vector3(dx, dy, dz);
    kind = kind_;
    if (owner) {
        origin = Vector3(owner->pos[0], owner->pos[1], owner->pos[2]);
        pos[0] = origin.x;
        pos[1] = origin.y;
        pos[2] = origin.z;
    }
    stage = 0;
}

bool CEffectPrim::StepsWithoutTicks() const {
    return (kind == 0 && Mode() >= kModeStatusIcon) || (kind == 16 && Mode() == kModeEveryFrame);
}

bool CEffectPrim::OnProcess() {
    if (!owner) return false;
    const PrimKindSteps* steps = PrimKindTable::Find(kind);
    if (steps && steps->process && !steps->process(*this)) return false;
    ++counter;
    return counter <= lifeTime;
}

void CEffectPrim::Render(const Matrix& view) {
    if (!visible || !PassesEffectFilter()) return;
    const PrimKindSteps* steps = PrimKindTable::Find(kind);
    if (steps && steps->render) steps->render(*this, view);
}

int64_t CEffectPrim::SendMsg(CGameObject*, int64_t msg, int64_t, int64_t, int64_t, int64_t) {
    if (msg == CTalEffectBase::kMsgDetach) owner = nullptr;
    return 0;
}
