#pragma once
// The one owner of all effect objects: the factories by effect id, the live
// effects listed under their owner id, the per-tick step, the per-frame
// drawing and deletion at safe points (effects that end during a frame are
// destroyed after the frame was drawn, since its primitives may point into
// them). Main thread only.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <unordered_set>
#include <vector>

#include "effect/object/CEffect.h"

class CAllocator;
class CGameActor;

class CEffectMgr {
public:
    static constexpr int32_t kMaxEffectId = 60000;
    // Effects alive at once, at most: a few kilobytes of packets could
    // otherwise start them without end. An effect without its particles
    // (which the pools bound) is small; a crowd's auras take a few thousand.
    static constexpr std::size_t kMaxLiveEffects = 16384;

    // False when the manager exists already or a registration failed.
    static bool CreateInstance();
    static void DestroyInstance();
    // Null before CreateInstance and after DestroyInstance.
    static CEffectMgr* GetInstance();

    // Builds the registry.
    CEffectMgr();
    virtual ~CEffectMgr();
    CEffectMgr(const CEffectMgr&) = delete;
    CEffectMgr& operator=(const CEffectMgr&) = delete;

    // Init does only this, and the constructor does it already.
    bool RegisterEffectKinds();
    // False, and no change, when the id has a factory already (the allocator
    // then stays the caller's).
    bool RegisterAllocator(int32_t effectId, CAllocator* allocator);

    // ---- Launching and looking up ------------------------------------------------
    CEffect* LaunchEffect(int32_t ownerId, int32_t effectId, float x, float y, float z, int32_t targetId,
                          int32_t param, bool reuse);
    bool CanLaunch(int32_t ownerId, int32_t effectId);
    bool IsRegistered(int32_t effectId) const;
    CEffect* FindOwnerEffect(int32_t ownerId, int32_t effectId);
    bool HasOwnerEffect(int32_t ownerId, int32_t effectId);
    // The kept effect of that id at that launch-order index; null past the end.
    CEffect* find(int32_t effectId, uint32_t index);
    void LaunchLightningOnActor(CGameActor* actor, bool on, int32_t suppress);
    // After a map's effect sources were launched: its effect-tool tables.
    void LoadEffectToolInfo(int32_t which);

    // ---- Stopping and deleting ---------------------------------------------------
    // Always null. Also known as EndOwnerEffect.
    CEffect* StopOwnerEffect(int32_t ownerId, int32_t effectId);
    // Both always take the effect out of its owner's list (inside a pass
    // the node is emptied and dropped when the pass ends); the flag is kept
    // for the callers' sake.
    void DeleteEffect(CEffect* effect, bool removeFromOwner);
    void QueueDelete(CEffect* effect, bool removeFromOwner);
    void RemoveOwnerEffects(int32_t ownerId);
    void ClearOwnerless();
    void ClearAll();
    void ReleaseAll();
    // For each queued effect in queue order: release its particles, delete it.
    void FlushDeleted();

    // ---- Per tick and per frame -------------------------------------------------
    void ProcessAll();
    void RenderAll();

    void AddEffect(int32_t ownerId, CEffect* effect);
    void AddKeptEffect(CEffect* effect);
    CEffect* CreateEffect(int32_t effectId);
    void ClearKeptEffects();

    std::size_t QueuedCount() const { return deleteQueue.size(); }
    bool IsReady() const { return isReady != 0; }

    uint8_t isReady = 0;
    std::map<int32_t, CAllocator*> registry;
    std::map<int32_t, std::list<CEffect*>> ownerEffects;
    std::list<CEffect*> deleteQueue;
    std::map<int32_t, std::vector<CEffect*>> keptEffects;

private:
    // Out of its owner's list; a pass in progress only empties the node.
    void UnlinkFromOwner(CEffect* effect);
    // Ends the owner's oldest effect of the id once it runs
    // tal::kMaxSameIdLaunches of it.
    void EndOldestBeyondRepeats(int32_t ownerId, int32_t effectId);
    // Releases and deletes what is queued now, in queue order.
    void DestroyQueued();
    // After a pass: emptied nodes out, owners without effects out.
    void DropEmptiedNodes();

    // Whether the effect waits in deleteQueue; the empty queue of most
    // ticks answers without hashing.
    bool IsQueued(const CEffect* effect) const { return !queuedEffects_.empty() && queuedEffects_.count(effect); }

    // What deleteQueue holds, for the one-queuing test.
    std::unordered_set<const CEffect*> queuedEffects_;
    // A pass emptied a node or met an empty list: DropEmptiedNodes sweeps.
    bool emptiedNodes_ = false;
    bool walking_ = false;
    // While ClearAll or RemoveOwnerEffects walk the owner map, no entry goes.
    bool clearing_ = false;
};
