#include "effect/prim/CEffectPrim.h"

#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBudget.h"
#include "effect/prim/PrimKindTable.h"
#include "foundation/Log.h"
#include "foundation/Sanitizers.h"
#include "world/CWorld.h"

#include <cstdint>
#include <limits>
#include <new>
#include <unordered_set>
#include <vector>

#ifdef TAL_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define TAL_PRIM_POOL_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define TAL_PRIM_POOL_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define TAL_PRIM_POOL_POISON(block, size) ((void)(block), (void)(size))
#define TAL_PRIM_POOL_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace {

// Kind 83 is kept as a report of an illegal kind.
constexpr int kLifeIllegalKind = 83;

// Freed primitives kept for the next launches: a burst of effects reuses
// them instead of fresh pages from the system, and at most this many
// (about 5.6 MB of address space, mostly untouched face records) wait.
constexpr size_t kLifePoolKeep = 64;

// Never destroyed: a primitive deleted during the program's exit still finds it.
std::vector<void*>& LifePoolBlocks() {
    static auto* blocks = new std::vector<void*>();
    return *blocks;
}

bool LifeIsIllegalKind(int kind) { return kind < 0 || kind >= CEffectPrim::kKindCount || kind == kLifeIllegalKind; }

std::unordered_set<int>& LifeReportedKinds() {
    static std::unordered_set<int> reported;
    return reported;
}

void LifeReportIllegalKind(int kind) {
    if (LifeReportedKinds().insert(kind).second) tal::Logf("Illegal Effect PrimitiveId %d", kind);
}

}  // namespace

Vector3 CEffectPrim::OwnerPos() const {
    if (!owner) return Pos();
    return {owner->pos[0], owner->pos[1], owner->pos[2]};
}

PrimFace::PrimFace() {
    RPFace::vertices = vertices;
    vertexCount = 3;
}

PrimFace::PrimFace(const PrimFace& other) : RPFace(other) {
    for (int i = 0; i < 3; ++i) vertices[i] = other.vertices[i];
    RPFace::vertices = vertices;
}

PrimFace& PrimFace::operator=(const PrimFace& other) {
    RPFace::operator=(other);
    for (int i = 0; i < 3; ++i) vertices[i] = other.vertices[i];
    RPFace::vertices = vertices;
    return *this;
}

void PrimFaceStore::Prepare(size_t index) {
    // An index past the records is a caller's fault; it gets the last one
    // rather than memory beyond the primitive.
    if (index >= kCount) index = kCount - 1;
    PrimFace* slots = Slots();
    for (; ready_ <= index; ++ready_) new (&slots[ready_]) PrimFace();
}

CEffectPrim::CEffectPrim() {
    tal::prim::OnPrimMade(*this);
    matrix = kIdentityMatrix;
    rotation = kIdentityMatrix;
    for (PrimSegment& segment : segments) segment.matrix = kIdentityMatrix;
}

CEffectPrim::~CEffectPrim() {
    if (owner) owner->SendMsg(this, CTalEffectBase::kMsgChildGone, 0, 0, 0);
    delete[] textures;
    tal::prim::OnPrimGone(*this);
}

void* CEffectPrim::operator new(std::size_t size) {
    std::vector<void*>& blocks = LifePoolBlocks();
    if (size != sizeof(CEffectPrim) || blocks.empty()) return ::operator new(size);
    void* block = blocks.back();
    blocks.pop_back();
    TAL_PRIM_POOL_UNPOISON(block, sizeof(CEffectPrim));
    return block;
}

void CEffectPrim::operator delete(void* block) noexcept {
    if (!block) return;
    std::vector<void*>& blocks = LifePoolBlocks();
    if (blocks.size() >= kLifePoolKeep) {
        ::operator delete(block);
        return;
    }
    if (blocks.capacity() < kLifePoolKeep) blocks.reserve(kLifePoolKeep);
    TAL_PRIM_POOL_POISON(block, sizeof(CEffectPrim));
    blocks.push_back(block);
}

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

void CEffectPrim::ForgetReportedIllegalKinds() { LifeReportedKinds().clear(); }

bool CEffectPrim::StepsWithoutTicks() const {
    return (kind == 0 && Mode() >= kModeStatusIcon) || (kind == 16 && Mode() == kModeEveryFrame);
}

bool CEffectPrim::OnProcess() {
    if (!owner) return false;
    const PrimKindSteps* steps = LifeIsIllegalKind(kind) ? nullptr : PrimKindTable::Find(kind);
    if (steps && steps->prePath == PrimPrePath::kFollowOwner) {
        pos[0] = owner->pos[0];
        pos[1] = owner->pos[1];
        pos[2] = owner->pos[2];
    }
    // Only a status icon with a countdown and an every-frame kind 16 step
    // in a frame without ticks; a tick handled there counts like any other.
    if (CWorld::InTicklessStep() && !StepsWithoutTicks()) return true;
    if (!steps) {
        LifeReportIllegalKind(kind);
    } else if (steps->process && !steps->process(*this)) {
        return false;
    }
    if (counter == std::numeric_limits<int32_t>::max()) return false;
    ++counter;
    return counter <= lifeTime;
}

void CEffectPrim::Render(const Matrix& view) {
    if (!visible || !PassesEffectFilter() || LifeIsIllegalKind(kind)) return;
    const PrimKindSteps* steps = PrimKindTable::Find(kind);
    stripEdge_.valid = false;
    if (steps && steps->render) steps->render(*this, view);
    stripEdge_.valid = false;
}

int64_t CEffectPrim::SendMsg(CGameObject*, int64_t msg, int64_t, int64_t, int64_t, int64_t) {
    if (msg != CTalEffectBase::kMsgDetach) return 0;
    // It leaves the owner's list now: later it could not tell the owner, which
    // would keep a freed pointer. An ending owner has emptied its list already.
    if (owner) owner->SendMsg(this, CTalEffectBase::kMsgChildGone, 0, 0, 0);
    owner = nullptr;
    return 0;
}

#undef TAL_PRIM_POOL_POISON
#undef TAL_PRIM_POOL_UNPOISON
