/*
 * Recycles effect particles of four classes through one free list per class and caps the bytes in
 * use across them. A launch helper goes through a shared template to the manager, which checks the
 * budget and passes the request to the pool at that index. The template then stamps the pool index
 * on the particle, and FreeParticle later uses it to find the way back. CreateInstance has to
 * succeed first, since without a manager the helpers return null.
 */
#include "effect/object/CEffectMemoryMgr.h"

#include "effect/object/CEZ2STRParticle.h"
#include "effect/object/CMultiTexParticle.h"
#include "effect/object/CSpriteParticle.h"
#include "platform/MessageBox.h"

#include <new>

namespace {

CEffectMemoryMgr* g_effectMemoryMgr = nullptr;

}  // namespace

// The free list of one particle class, first freed first reused.
template <class T>
class CEffectMemoryPool : public IEffectMemoryPool {
public:
    // Only waiting particles are owned here. Those still handed out stay with their holders, and
    // FreeParticle deletes them once the manager is gone.
    ~CEffectMemoryPool() override {
        for (T* particle : freeList_) delete particle;
    }

    CParticle* Allocate() override {
        if (freeList_.empty()) {
            // The arguments are placeholders: NewPoolParticle overwrites position and render flags
            // for new and reused particles alike.
            T* made = new (std::nothrow) T(0.0f, 0.0f, 0.0f, -1);
            if (made) ++out_;
            return made;
        }
        T* particle = freeList_.front();
        freeList_.pop_front();
        // Cleared on the way out, or the next Free would take the particle for a waiting one and
        // ignore it.
        particle->inPool = 0;
        particle->Reset();
        ++out_;
        return particle;
    }

    void Free(CParticle* particle) override {
        // The flag makes a repeated free cost one byte test instead of a
        // search of the list.
        if (!particle || particle->inPool) return;
        T* object = dynamic_cast<T*>(particle);
        if (!object) return;
        object->inPool = 1;
        freeList_.push_back(object);
        // The count is unsigned, so going below zero would wrap to a huge LiveBytes and make the
        // manager refuse every request.
        if (out_ > 0) --out_;
    }

    std::size_t FreeCount() const override { return freeList_.size(); }
    // Counts the object itself, not heap memory its members own. The 128 inline layer states of a
    // CEZ2STRParticle do count, at 116 bytes each 14,848 bytes per particle.
    std::size_t LiveBytes() const override { return out_ * sizeof(T); }
    std::size_t ObjectBytes() const override { return sizeof(T); }

private:
    std::deque<T*> freeList_;
    std::size_t out_ = 0;
};

bool CEffectMemoryMgr::CreateInstance() {
    // False here leaves the running manager in place, so a false result does not mean that none
    // exists.
    if (g_effectMemoryMgr) return false;
    auto* mgr = new (std::nothrow) CEffectMemoryMgr;
    if (!mgr) return false;
    // The order must match the pool index enum, because entry k becomes pools[k] and
    // NewPoolParticle casts by that index without a check.
    IEffectMemoryPool* (*const makers[kPoolCount])() = {
        [] { return static_cast<IEffectMemoryPool*>(new (std::nothrow) CEffectMemoryPool<CParticle>); },
        [] { return static_cast<IEffectMemoryPool*>(new (std::nothrow) CEffectMemoryPool<CSpriteParticle>); },
        [] { return static_cast<IEffectMemoryPool*>(new (std::nothrow) CEffectMemoryPool<CEZ2STRParticle>); },
        [] { return static_cast<IEffectMemoryPool*>(new (std::nothrow) CEffectMemoryPool<CMultiTexParticle>); },
    };
    bool made = true;
    for (int32_t k = 0; k < kPoolCount && made; ++k) {
        if (mgr->pools.size() != static_cast<std::size_t>(k)) {
            tal::platform::ShowMessageBox("CEffectMemoryMgr error", "Input sequence is incorrect.",
                                          tal::platform::MB_OK);
            made = false;
            break;
        }
        IEffectMemoryPool* pool = makers[k]();
        made = pool != nullptr;
        if (made) mgr->pools.push_back(pool);
    }
    mgr->ok = made && mgr->pools.size() == kPoolCount;
    g_effectMemoryMgr = mgr;
    if (mgr->ok) return true;
    // The destructor also frees the pools made before the failure.
    delete mgr;
    g_effectMemoryMgr = nullptr;
    return false;
}

void CEffectMemoryMgr::DestroyInstance() {
    delete g_effectMemoryMgr;
    g_effectMemoryMgr = nullptr;
}

CEffectMemoryMgr* CEffectMemoryMgr::GetInstance() { return g_effectMemoryMgr; }

CEffectMemoryMgr::~CEffectMemoryMgr() {
    for (IEffectMemoryPool* pool : pools) delete pool;
    pools.clear();
}

CParticle* CEffectMemoryMgr::Allocate(int32_t poolIndex) {
    if (poolIndex < 0 || static_cast<std::size_t>(poolIndex) >= pools.size()) return nullptr;
    IEffectMemoryPool* pool = pools[static_cast<std::size_t>(poolIndex)];
    // The test applies to reused particles too, since waiting ones are not in LiveBytes. Landing
    // exactly on the limit of 25,165,824 bytes is still allowed.
    if (LiveBytes() + pool->ObjectBytes() > kMaxLiveBytes) return nullptr;
    return pool->Allocate();
}

std::size_t CEffectMemoryMgr::LiveBytes() const {
    std::size_t bytes = 0;
    for (const IEffectMemoryPool* pool : pools) bytes += pool->LiveBytes();
    return bytes;
}


void CEffectMemoryMgr::Free(int32_t poolIndex, CParticle* particle) {
    // A particle with a bad index is left untouched, neither pooled nor deleted.
    if (poolIndex < 0 || static_cast<std::size_t>(poolIndex) >= pools.size()) return;
    pools[static_cast<std::size_t>(poolIndex)]->Free(particle);
}

std::size_t CEffectMemoryMgr::FreeCount(int32_t poolIndex) const {
    if (poolIndex < 0 || static_cast<std::size_t>(poolIndex) >= pools.size()) return 0;
    return pools[static_cast<std::size_t>(poolIndex)]->FreeCount();
}

namespace {

// A particle of the pool's class with the request's values, or null.
template <class T>
T* NewPoolParticle(int32_t poolIndex, float x, float y, float z, int32_t renderFlags) {
    CEffectMemoryMgr* mgr = g_effectMemoryMgr;
    CParticle* particle = mgr ? mgr->Allocate(poolIndex) : nullptr;
    if (!particle) return nullptr;
    particle->poolIndex = poolIndex;
    particle->position[0] = x;
    particle->position[1] = y;
    particle->position[2] = z;
    particle->renderFlags = renderFlags;
    // Unchecked cast, valid only while each caller pairs T with the index of its own pool.
    return static_cast<T*>(particle);
}

}  // namespace

CParticle* NewParticle(float x, float y, float z, int32_t renderFlags) {
    return NewPoolParticle<CParticle>(CEffectMemoryMgr::kParticlePool, x, y, z, renderFlags);
}

CSpriteParticle* NewSpriteParticle(float x, float y, float z, int32_t renderFlags) {
    return NewPoolParticle<CSpriteParticle>(CEffectMemoryMgr::kSpritePool, x, y, z, renderFlags);
}

CEZ2STRParticle* NewEZ2STRParticle(float x, float y, float z, int32_t renderFlags) {
    return NewPoolParticle<CEZ2STRParticle>(CEffectMemoryMgr::kStrPool, x, y, z, renderFlags);
}

CMultiTexParticle* NewMultiTexParticle(float x, float y, float z, int32_t renderFlags) {
    return NewPoolParticle<CMultiTexParticle>(CEffectMemoryMgr::kMultiTexPool, x, y, z, renderFlags);
}

void FreeParticle(CParticle* particle) {
    if (!particle) return;
    // Shut-down destroys the pools before the effect manager, whose last
    // effects give their particles back afterwards: nothing can hand them
    // out again, so they go.
    if (!g_effectMemoryMgr) {
        delete particle;
        return;
    }
    g_effectMemoryMgr->Free(particle->poolIndex, particle);
}
