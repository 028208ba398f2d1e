#pragma once
// The effect manager. For now only its deferred deletion: effects removed
// during a frame are destroyed after the frame has been drawn, since the
// frame's primitives may point into them. The effect objects fill in the rest.
#include <cstddef>
#include <list>

// The base of the effect kinds; the effect objects fill in the rest.
class CEffect {
public:
    virtual ~CEffect() = default;
    // Gives every particle back to its pool.
    virtual void ReleaseParticles() {}
};

class CEffectMgr {
public:
    // False when the manager exists already.
    static bool CreateInstance();
    static void DestroyInstance();
    // Null before CreateInstance and after DestroyInstance.
    static CEffectMgr* GetInstance();

    CEffectMgr() = default;
    virtual ~CEffectMgr();
    CEffectMgr(const CEffectMgr&) = delete;
    CEffectMgr& operator=(const CEffectMgr&) = delete;

    // Queues the effect for deletion (nothing for null). The owner lists
    // come with the effect objects; removeFromOwner has nothing to remove yet.
    void QueueDelete(CEffect* effect, bool removeFromOwner);
    void DeleteEffect(CEffect* effect, bool removeFromOwner) { QueueDelete(effect, removeFromOwner); }
    // For each queued effect in queue order: release its particles, delete it.
    void FlushDeleted();

    std::size_t QueuedCount() const { return deleteQueue_.size(); }

private:
    std::list<CEffect*> deleteQueue_;
};
