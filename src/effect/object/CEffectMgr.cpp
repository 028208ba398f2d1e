#include "effect/object/CEffectMgr.h"

#include "actor/CGameActor.h"
#include "effect/object/CAllocator.h"
#include "effect/object/CEffectMgrHost.h"
#include "script/LuaCall.h"
#include "script/MainLuaMgr.h"
#include "world/EffectHost.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace {

CEffectMgr* g_effectMgr = nullptr;
CEffectMgrHost* g_effectMgrHost = nullptr;

constexpr int32_t kMgrLevelAuraId = 200;
constexpr int32_t kMgrKeptEffectIds[] = {974, 1025, 1039, 1073, 1412};

bool MgrIsKeptEffectId(int32_t effectId) {
    return std::find(std::begin(kMgrKeptEffectIds), std::end(kMgrKeptEffectIds), effectId) != std::end(kMgrKeptEffectIds);
}

}  // namespace

bool CEffectMgr::CreateInstance() {
    if (g_effectMgr) return false;
    auto* manager = new (std::nothrow) CEffectMgr;
    if (!manager) return false;
    if (!manager->isReady) {
        delete manager;
        return false;
    }
    g_effectMgr = manager;
    g_effectMgrHost = new CEffectMgrHost(*manager);
    tal::SetEffectHost(g_effectMgrHost);
    return true;
}

void CEffectMgr::DestroyInstance() {
    if (!g_effectMgr) return;
    // Only our own host steps aside: a host installed over it stays.
    if (&tal::GetEffectHost() == g_effectMgrHost) tal::SetEffectHost(nullptr);
    delete g_effectMgrHost;
    g_effectMgrHost = nullptr;
    delete g_effectMgr;
    g_effectMgr = nullptr;
}

CEffectMgr* CEffectMgr::GetInstance() { return g_effectMgr; }

CEffectMgr::CEffectMgr() { isReady = RegisterEffectKinds() ? 1 : 0; }

CEffectMgr::~CEffectMgr() { ReleaseAll(); }

bool CEffectMgr::RegisterAllocator(int32_t effectId, CAllocator* allocator) {
    if (!allocator) return false;
    return registry.emplace(effectId, allocator).second;
}

// ---- Launching and looking up ---------------------------------------------------

bool CEffectMgr::CanLaunch(int32_t ownerId, int32_t effectId) {
    if (effectId < 0 || effectId > kMaxEffectId) return false;
    // The owner's level aura excludes its two companions.
    return !((effectId == 978 || effectId == 979) && FindOwnerEffect(ownerId, kMgrLevelAuraId));
}

CEffect* CEffectMgr::LaunchEffect(int32_t ownerId, int32_t effectId, float x, float y, float z, int32_t targetId,
                                  int32_t param, bool reuse) {
    if (!CanLaunch(ownerId, effectId)) return nullptr;
    // Free-standing effects are never handed out again.
    if (ownerId != 0)
        if (CEffect* existing = FindOwnerEffect(ownerId, effectId))
            if (existing->reuseExisting || reuse) return existing;
    if (CEffect::LiveCount() >= kMaxLiveEffects) return nullptr;
    if (ownerId != 0) EndOldestBeyondRepeats(ownerId, effectId);

    CEffect* effect = CreateEffect(effectId);
    if (!effect) return nullptr;
    effect->SetOwner(ownerId);
    effect->SetTarget(targetId);
    effect->position[0] = x;
    effect->position[1] = y;
    effect->position[2] = z;
    effect->effectId = effectId;
    if (param != -1) effect->param = param;
    effect->Init();
    effect->LaunchSound();
    AddEffect(ownerId, effect);

    bool forceRender = false;
    CallLuaFunction(GetMainLuaMgr(), "IsForceRenderEffect", "d>b", effectId, &forceRender);
    effect->forceRender = forceRender ? 1 : 0;
    return effect;
}

void CEffectMgr::EndOldestBeyondRepeats(int32_t ownerId, int32_t effectId) {
    auto entry = ownerEffects.find(ownerId);
    if (entry == ownerEffects.end()) return;
    CEffect* oldest = nullptr;
    size_t running = 0;
    for (CEffect* effect : entry->second) {
        if (!effect || effect->effectId != effectId || IsQueued(effect)) continue;
        if (running++ == 0) oldest = effect;
    }
    if (running >= tal::kMaxSameIdLaunches) QueueDelete(oldest, true);
}

bool CEffectMgr::IsRegistered(int32_t effectId) const { return registry.count(effectId) != 0; }

CEffect* CEffectMgr::FindOwnerEffect(int32_t ownerId, int32_t effectId) {
    auto entry = ownerEffects.find(ownerId);
    if (entry == ownerEffects.end()) return nullptr;
    // Nodes of effects stopped during a walk stay until it ends, emptied;
    // an effect queued without leaving its list is no longer anyone's.
    for (CEffect* effect : entry->second)
        if (effect && effect->effectId == effectId && !IsQueued(effect)) return effect;
    return nullptr;
}

bool CEffectMgr::HasOwnerEffect(int32_t ownerId, int32_t effectId) { return FindOwnerEffect(ownerId, effectId); }

CEffect* CEffectMgr::find(int32_t effectId, uint32_t index) {
    auto kept = keptEffects.find(effectId);
    if (kept == keptEffects.end() || index >= kept->second.size()) return nullptr;
    return kept->second[index];
}

void CEffectMgr::LaunchLightningOnActor(CGameActor* actor, bool on, int32_t suppress) {
    if (!actor || suppress != 0) return;
    actor->ClearAuraEffects();
    if (!on) return;
    CEffect* effect = LaunchEffect(static_cast<int32_t>(actor->gid), kMgrLevelAuraId, actor->pos[0], actor->pos[1],
                                   actor->pos[2], 0, -1, false);
    if (!effect) return;
    effect->SetTextureName("effect\\번개3.bmp");
    effect->SetColor(80, 80, 255);
}

// ---- Stopping and deleting -----------------------------------------------------

CEffect* CEffectMgr::StopOwnerEffect(int32_t ownerId, int32_t effectId) {
    if (CEffect* effect = FindOwnerEffect(ownerId, effectId)) QueueDelete(effect, true);
    return nullptr;
}

void CEffectMgr::DeleteEffect(CEffect* effect, bool removeFromOwner) { QueueDelete(effect, removeFromOwner); }

void CEffectMgr::QueueDelete(CEffect* effect, bool) {
    if (!effect) return;
    // Whoever asks, the effect leaves its owner's list: a node left behind
    // would outlive the flush that frees the effect.
    UnlinkFromOwner(effect);
    // A second stop of one effect must not delete it twice.
    if (!queuedEffects_.insert(effect).second) return;
    deleteQueue.push_back(effect);
    // The effect-tool hooks must never reach an effect that is going.
    for (auto& [id, kept] : keptEffects) std::erase(kept, effect);
}

void CEffectMgr::UnlinkFromOwner(CEffect* effect) {
    auto entry = ownerEffects.find(effect->ownerId);
    if (entry == ownerEffects.end()) return;
    std::list<CEffect*>& list = entry->second;
    // While a pass walks the lists their nodes stay, emptied, until it ends.
    if (walking_) {
        std::replace(list.begin(), list.end(), effect, static_cast<CEffect*>(nullptr));
        emptiedNodes_ = true;
        return;
    }
    list.remove(effect);
    if (list.empty() && !clearing_) ownerEffects.erase(entry);
}

void CEffectMgr::RemoveOwnerEffects(int32_t ownerId) {
    auto entry = ownerEffects.find(ownerId);
    if (entry == ownerEffects.end()) return;
    // Queuing unlinks: the list is walked from a copy.
    const std::vector<CEffect*> effects(entry->second.begin(), entry->second.end());
    const bool wasClearing = clearing_;
    clearing_ = true;
    for (CEffect* effect : effects) QueueDelete(effect, false);
    clearing_ = wasClearing;
    if (walking_) return;
    if (!clearing_) ownerEffects.erase(ownerId);
}

void CEffectMgr::ClearOwnerless() {
    RemoveOwnerEffects(0);
    ClearKeptEffects();
}

void CEffectMgr::ClearAll() {
    clearing_ = true;
    for (auto& [ownerId, effects] : ownerEffects) RemoveOwnerEffects(ownerId);
    clearing_ = false;
    // From inside a pass the effect being stepped must outlive its call:
    // everything waits for the frame's flush then.
    if (walking_) {
        ClearKeptEffects();
        return;
    }
    ownerEffects.clear();
    RemoveOwnerEffects(0);
    ClearKeptEffects();
    // At once, and until nothing is left: a release may queue further effects.
    while (!deleteQueue.empty()) DestroyQueued();
}

void CEffectMgr::ReleaseAll() {
    for (auto& [effectId, allocator] : registry) delete allocator;
    registry.clear();
    ClearAll();
}

void CEffectMgr::FlushDeleted() {
    // Only what was queued so far: what the releases queue waits for the next flush.
    DestroyQueued();
}

void CEffectMgr::DestroyQueued() {
    std::list<CEffect*> queue;
    queue.swap(deleteQueue);
    for (CEffect* effect : queue) {
        queuedEffects_.erase(effect);
        effect->ReleaseParticles();
        delete effect;
    }
}

// ---- Per tick and per frame ------------------------------------------------------

void CEffectMgr::ProcessAll() {
    walking_ = true;
    for (auto& [ownerId, effects] : ownerEffects) {
        if (effects.empty()) emptiedNodes_ = true;
        // Every alive test of an owner before any of its updates.
        for (CEffect*& effect : effects)
            if (effect && (IsQueued(effect) || effect->DeleteIfFinished())) {
                effect = nullptr;
                emptiedNodes_ = true;
            }
        // Effects launched for this owner from inside an update join this pass.
        for (auto it = effects.begin(); it != effects.end(); ++it)
            if (CEffect* effect = *it; effect && !IsQueued(effect)) effect->Update(ownerId);
    }
    walking_ = false;
    DropEmptiedNodes();
}

void CEffectMgr::DropEmptiedNodes() {
    // Most passes end no effect: then there is nothing to sweep.
    if (!emptiedNodes_) return;
    emptiedNodes_ = false;
    // An owner whose last effect ended leaves the map: monsters come and go
    // under fresh ids, and the passes walk every entry.
    for (auto entry = ownerEffects.begin(); entry != ownerEffects.end();) {
        entry->second.remove(nullptr);
        entry = entry->second.empty() ? ownerEffects.erase(entry) : std::next(entry);
    }
}

void CEffectMgr::RenderAll() {
    walking_ = true;
    for (auto& [ownerId, effects] : ownerEffects) {
        if (effects.empty()) emptiedNodes_ = true;
        for (CEffect* effect : effects)
            if (effect && !IsQueued(effect)) effect->RenderIfVisible();
    }
    walking_ = false;
    DropEmptiedNodes();
}

void CEffectMgr::AddEffect(int32_t ownerId, CEffect* effect) {
    if (!effect) return;
    ownerEffects[ownerId].push_back(effect);
    AddKeptEffect(effect);
}

void CEffectMgr::AddKeptEffect(CEffect* effect) {
    if (effect && MgrIsKeptEffectId(effect->effectId)) keptEffects[effect->effectId].push_back(effect);
}

CEffect* CEffectMgr::CreateEffect(int32_t effectId) {
    auto entry = registry.find(effectId);
    return entry == registry.end() ? nullptr : entry->second->New();
}

void CEffectMgr::ClearKeptEffects() { keptEffects.clear(); }
